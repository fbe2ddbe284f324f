#pragma once
// The bank's balance file as the stand-in writes it, and the stand-in's answer
// to a balance request ("GES"): one balance file ("GRS") in the inbox with an
// account per requested link. The made-up values are fixed by the request
// alone, so that a test can predict them: the balance of a PIS is
// SaldoPrevistoCentavos(pis), its bank account number is the PIS itself, and
// the employer's bank number is its registration number.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "standin/unRespostasBanco.h"

// One worker account of a balance file (record 2).
struct TContaSaldoBanco {
    qint64 NumeroEmpresaTirva = 0;
    qint64 NumeroEmpregadoTirva = 0;
    QString Nome;                 // as the bank has it
    QDate Admissao;
    qint64 SaldoCentavos = 0;
    int Categoria = 1;
    int TipoInscricao = 1;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int SituacaoPIS = 1;
    int SituacaoConta = 0;
    int AnoCompetencia = 0;
    int MesCompetencia = 0;
};

// One employer of a balance file (record 1, its accounts, record 8).
struct TEmpresaSaldoBanco {
    qint64 NumeroEmpresaTirva = 0;
    QString Nome;
    QDate DataCredito;
    QDate DataContabil;
    int TipoInscricao = 1;
    qint64 Inscricao = 0;
    int Situacao = 0;
    QList<TContaSaldoBanco> Contas;
};

// The whole balance file (records 0 and 9 around its employers).
struct TArquivoSaldoBanco {
    int TipoInscricao = 1;
    qint64 Inscricao = 0;
    QString Nome;
    QDate DataGravacao;
    QString Identificador;  // the control number of the answered request
    QList<TEmpresaSaldoBanco> Empresas;
};

namespace RespostaSaldo {

// The lines of a balance file, 160 characters each, with their sequence
// numbers and both trailers computed from the content.
QStringList Escrever(const TArquivoSaldoBanco& arquivo);

// The made-up balance of a PIS, in centavos.
qint64 SaldoPrevistoCentavos(qint64 pis);

// The balance file that answers a request's lines (67-character records of
// the request file). Employers get opcoes.Situacao; one other than 0 sends
// no account. The worker name is the registered one when a database
// connection is installed, blank otherwise.
TArquivoSaldoBanco Responder(const QStringList& linhasSolicitacao, const TOpcoesResposta& opcoes,
                             const QDate& dataGravacao);

// The answerer of "GES" for RespostasBanco: reads the sent request from the
// outbox and puts the balance file in the inbox as "GRS".
QList<TRespostaBanco> ResponderSolicitacao(TComponenteLocal& componente, const TArquivoEnviado& enviado,
                                           const TOpcoesResposta& opcoes);

}  // namespace RespostaSaldo
