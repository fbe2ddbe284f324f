#pragma once
// Workers (SFGTBG03_EMPREGADO, keyed by PIS): loading, saving a worker with
// one of its links, and the worker rules.

#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocio.h"
#include "persistence/unSqlLiteral.h"

class TVinculo;
struct TChaveVinculo;

class TTrabalhador : public TNegocio {
public:
    TTrabalhador();
    explicit TTrabalhador(TDBUtils* conexao);
    ~TTrabalhador() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // ---- Loading (a database error leaves "0144" and returns false) ------
    bool CarregarPorVinculo(const TChaveVinculo& chave);
    bool CarregarPorPIS(qint64 pis);
    bool CarregarPorNome(const QString& inicio);  // names starting with the text
    bool CarregarPorParteDoNome(const QString& parte);  // names holding the text anywhere
    // The workers of one employer with their termination information.
    bool CarregarPorEmpresa(int tipoInscricao, qint64 inscricao);
    // The name of a PIS within the loaded rows; empty when absent.
    QString NomeTrabalhador(const QString& pis);

    // The worker's link: created on first use, loaded from the current row's
    // link when there is one, empty otherwise (a new link being typed).
    TVinculo& Vinculo();

    // ---- Storage (a database error leaves "0144" and raises) ---------------
    // Saves the worker with a new link; false with "0208" when the link exists.
    bool Incluir();
    // Saves the worker and, unless somenteTrabalhador, its link. When the
    // link was loaded by CarregarPorVinculo and another desk has saved it
    // since, raises EConflitoEdicao and writes nothing.
    void Alterar(bool somenteTrabalhador = false);
    // Version of the link's row when CarregarPorVinculo read it (0: not read).
    qint64 VersaoVinculoLida = 0;
    // Only the worker row, updated when it exists (comCTPS: with the work
    // card), for callers that store many links inside their own transaction.
    void GravarSomenteTrabalhador(bool existe, bool comCTPS);

    // ---- Rules (true when valid; otherwise CodigoMensagem holds the code) ---
    bool ValidarPIS();
    bool ValidarGrauInstrucao();
    bool ValidarNome();
    // What the name rule (0093) asks for, in the clerk's words: the worker
    // screen shows it below the message, the inconsistency listings after it.
    static QString RegraNome();
    bool ValidarCTPS(int categoria, bool completo);
    bool ValidarSerieCTPS(int categoria, bool completo);
    bool ValidarCelular();
    bool ValidarSexo();
    bool ValidarNascimento();
    bool ValidarCPF();

    // ---- Fields ------------------------------------------------------------
    QString PIS;             // 11 digits
    QString GrauInstrucao;
    QString Nome;
    QString CTPS;
    QString SerieCTPS;
    int Sexo = 0;
    TDateTime DataNascimento = DataNula;
    QString CPF;             // empty when none
    QString DDDCelular;
    QString TelCelular;

private:
    // Workers whose name matches the LIKE pattern (from the literal functions), one row per link.
    bool CarregarPorPadraoDoNome(const QString& padraoLike);
    Sql::TColunas Colunas(bool comCTPS) const;
    void GravarTrabalhador(bool existe, bool comCTPS);

    std::unique_ptr<TVinculo> m_vinculo;
};
