#pragma once
// The files-sent window's search beyond the rows in view: the sent rows of a
// company (by its registration) or of a worker (by PIS), each with its
// protocol and file type, so the window can open the protocol that holds them.

#include <QList>
#include <QString>

#include "base/unDatas.h"

class TDBUtils;

namespace LocalizarEnvio {

struct TEnvioLocalizado {
    QString TipoArquivo;   // DE_ARQUIVO of the file type
    int NumeroArquivo = 0;
    QString Protocolo;     // CO_PROTOCOLO as stored (no dots)
    TDateTime Envio = DataNula;
    qint64 Inscricao = 0;  // the company's registration
};

// One entry per protocol (the first company row when a worker was sent
// under two), ordered by file type, send time and protocol; only the file
// types the window lists (3, 6, 7, 9).
QList<TEnvioLocalizado> PorInscricao(TDBUtils& conexao, qint64 inscricao);
QList<TEnvioLocalizado> PorPIS(TDBUtils& conexao, qint64 pis);

}  // namespace LocalizarEnvio
