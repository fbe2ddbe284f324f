#pragma once
// What the listings read and the values they derive: one query per listing
// (detached result sets; a database error reaches the caller), and the
// texts that a listing composes from its rows (registrations written by
// kind, occurrence lines of a balance account, completed messages, masks).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"
#include "persistence/unTResultSet.h"

namespace Listagem {

// ---- Texts ---------------------------------------------------------------------------------
// Kind 1 through the CNPJ pattern, kind 2 as 12 digits, any other as stored.
QString InscricaoPorTipo(int tipo, const QString& numero);
// "999.99999.99-9"; empty for an empty or zero PIS.
QString Pis(const QString& numero);
// "(0011)32345678": the area code with four digits, then the number; empty
// when both are blank.
QString Telefone(const QString& ddd, const QString& numero);
// "01.234-567": a CEP of up to eight digits; empty when blank.
QString Cep(const QString& cep);
// An order text as callers build it from column names: kept only when made
// of names, dots, commas, spaces and ASC/DESC, so no other text reaches a query.
QString OrdemSegura(const QString& ordem);
// The payment window of an edict date: the 10th of its month and the 9th of
// the month after (January of the next year after December).
QPair<QDate, QDate> JanelaPagamento(TDateTime edital);
// The message of a load inconsistency, "NNN - text", with its placeholders
// filled as the load listing does (201: the payment window; 372: the month
// read from the content and the edict date; 93: what the name rule asks for).
QString MensagemCarga(int numero, const QString& descricao, const QString& conteudo, TDateTime edital);
// The message of a closing inconsistency (201: the window appended in brackets).
QString MensagemFechamento(int numero, const QString& descricao, TDateTime edital);
// "0233" ... "0237": the occurrence codes of a balance account.
QStringList OcorrenciasConta(int situacaoPis, int situacaoConta, const QString& nomeSaldo, const QString& nomeCadastro);
// Each "MOTIVO:" (any case) becomes a line break followed by "MOTIVO".
QString QuebrarMotivo(const QString& texto);
// An identification key: 22 characters through "0-00000000000-00000000-00",
// any other through "00-00000000000-00000000-00".
QString ChaveIdentificacao(const QString& chave);
// "00000000000 0 00000000000 0 ...": the digitable line in its blocks.
QString LinhaDigitavelEmBlocos(const QString& linha);

// The text of a system message (DE_MENSAGEM), empty when the number has none.
QString TextoMensagem(int numero);

// ---- Queries -------------------------------------------------------------------------------
// Workers with their links and employers, ordered by the order text.
std::unique_ptr<TResultSet> Trabalhadores(const QString& ordem);
// The order of the worker listing: the employer selection's order (its
// columns on the employer table), then always the employer's registration, so
// that each employer's workers stay together even when two employers share a
// name, then the chosen worker column.
QString OrdemTrabalhadores(const QString& ordemEmpresas, const QString& colunaTrabalhador);
// Confirmed registration changes with employer and registered name.
std::unique_ptr<TResultSet> AlteracoesCadastrais();
// Balance accounts with occurrences, of the links not closed; of one link when given.
std::unique_ptr<TResultSet> OcorrenciasSaldo(const TChaveVinculo* vinculo);
// Files sent (types 3, 9 and 7): employers and workers of the protocols of
// the type. `empresas` absent: every employer; present and empty: none.
std::unique_ptr<TResultSet> ArquivosEnviados(int tipoArquivo, const QString& protocolo, const QString& ordem,
                                             const std::optional<QList<qint64>>& empresas);
// Resend requests (type 6): the employers of the protocols.
std::unique_ptr<TResultSet> SolicitacoesReenvio(int tipoArquivo, const QString& protocolo, const QString& ordem,
                                                const std::optional<QList<qint64>>& empresas);

// The rows of an identification-key occurrence file to print.
struct TSelecaoEmpresa {
    QString Arquivo;   // NU_IDENTIFICADOR_ARQUIVO
    int LinhaEmpresa = 0;
};
struct TSelecaoTrabalhador {
    QString Arquivo;
    int LinhaEmpresa = 0;
    int LinhaTrabalhador = 0;
};
std::unique_ptr<TResultSet> OcorrenciasChave(const QList<TSelecaoEmpresa>& empresas,
                                             const QList<TSelecaoTrabalhador>& trabalhadores, bool arquivoInteiro,
                                             const QString& ordem);

}  // namespace Listagem
