#pragma once
// Every test program keeps the user's own data folder out of its way: the
// tools it runs choose their data folder as an installed program does, and
// would otherwise write into the real ~/.local/share/RUVO. The engine's lock
// files go where the tools put theirs.

#include <QFile>
#include <QTemporaryDir>

#include "base/unPastaDados.h"

class TDadosUsuarioTeste {
public:
    TDadosUsuarioTeste()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_pasta.path()));
        PastaDados::PrepararTravasMotor();
    }

private:
    QTemporaryDir m_pasta;
};
