#pragma once
// What the three consultation windows read and delete: the guides (headers
// with their totals, details, the guides of a PIS), the loaded balances and
// the identification-key occurrence files. Deletions run all or nothing and
// answer false on a database error, which leaves everything as it was.

#include <QList>
#include <QString>
#include <memory>

#include "business/unNegocioVinculo.h"
#include "persistence/unTResultSet.h"

namespace ConsultaGuias {

enum class TModo { Todas, Processadas, Informativas };

// One row per guide header: CO_BARRAS, NU_TIPO_INSCRICAO_GUIA,
// NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_QUITACAO, DT_RECOLHIMENTO, VALOR_TOTAL;
// only the guides holding a PIS when one is given.
std::unique_ptr<TResultSet> Guias(TModo modo, qint64 pis = 0);
// The details of a guide: NU_PIS_GUIA, NO_EMPREGADO, DT_ADMISSAO_GUIA,
// NU_CATEGORIA_GUIA, CO_BARRAS, VALOR_TOTAL, by name.
std::unique_ptr<TResultSet> Detalhes(const QString& chave);
// The guides holding a PIS (one row per detail).
std::unique_ptr<TResultSet> GuiasDoPis(TModo modo, qint64 pis);

struct TGuiaSelecionada {
    QString Chave;
    int Tipo = 0;
    qint64 Inscricao = 0;
};
// Deletes the guides (details, then header) and brings back to state 2 the
// links of their employers that were in state 3 and no longer have a paid
// and processed guide. Answers the links brought back; nothing on failure.
bool Excluir(const QList<TGuiaSelecionada>& guias, QList<TChaveVinculo>* devolvidos = nullptr);

}  // namespace ConsultaGuias

namespace ConsultaSaldo {

// The outcome of deleting an employer's balances.
enum class TResultadoExclusao { Excluido, ExcluidoEmParte, Falhou };

// Deletes an employer's balances: its name changes, its accounts (sparing
// those of closed links), and refreshes every link's rescission balance.
TResultadoExclusao ExcluirEmpresa(int tipo, qint64 inscricao, double* saldoRestante = nullptr);
// Deletes one account by its full key: the link and the bank's worker number.
// False when the link is closed (movement state 2 or 3) or on a database error;
// `fechado` tells which.
bool ExcluirConta(const TChaveVinculo& vinculo, qint64 numeroEmpregadoTirva, int situacaoPis, bool* fechado = nullptr);

}  // namespace ConsultaSaldo

namespace ConsultaChave {

// The files (SFGTBG19_RESPONSAVEL_HMLGO), newest first.
std::unique_ptr<TResultSet> Arquivos();
std::unique_ptr<TResultSet> Empresas(int arquivo);
// An employer's workers with their keys, or the bank's reason where there is none.
std::unique_ptr<TResultSet> Trabalhadores(int arquivo, int linhaEmpresa);
// The lines of the employers of a file that hold a worker of that PIS, in file order.
QList<int> EmpresasDoPis(int arquivo, qint64 pis);
// Deletes whole files (their employers and workers go with them).
bool ExcluirArquivos(const QList<int>& arquivos);
// Deletes employer rows of a file with their workers.
bool ExcluirEmpresas(int arquivo, const QList<int>& linhasEmpresa);

}  // namespace ConsultaChave
