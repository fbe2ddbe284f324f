#pragma once
// Opening a file the user or the bank hands us. Only a regular file is read:
// a FIFO would block the run for ever, a device would never end, a folder
// has no content. The check is made on the opened descriptor (opened without
// waiting), so a name swapped between a look and the open cannot fool it.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Entrada {

enum class TRecusa {
    Nenhuma,
    NaoEncontrado,  // missing, or cannot be opened
    NaoRegular,     // a folder, FIFO, device or socket
    Grande,         // larger than the limit given
    Leitura,        // the read itself failed
};

struct TResultado {
    TRecusa Recusa = TRecusa::Nenhuma;
    qint64 Tamanho = 0;  // bytes of the file, when it was opened
    QString Erro;        // what to tell the user, naming the file

    bool Ok() const { return Recusa == TRecusa::Nenhuma; }
};

// Opens `caminho` for reading into `arquivo` when it is a regular file no
// larger than `limite` bytes (0: no limit).
TResultado Abrir(QFile& arquivo, const QString& caminho, qint64 limite = 0);

// The whole content of a regular file no larger than `limite` bytes.
TResultado Ler(const QString& caminho, qint64 limite, QByteArray& conteudo);
// The rest of a file opened by Abrir, stopping past `limite` bytes.
TResultado LerAberto(QFile& arquivo, qint64 limite, QByteArray& conteudo);

// The text of a refusal for the user, naming the file.
QString Texto(TRecusa recusa, const QString& caminho, qint64 tamanho = 0, qint64 limite = 0);

}  // namespace Entrada
