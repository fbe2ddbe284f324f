#pragma once
// Employment links (SFGTBG04_VINCULO_EMPREGATICIO) with their consigned loans
// (SFGTBG22_EMPREGADO_CNSGTRA) and vacancy-replacement data
// (SFGTBG30_REPOSICAO_VAGA): loading, deleting, the rescission-balance refresh,
// the link rules and the validation run over a set of links.

#include <QList>
#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"
#include "persistence/unSqlLiteral.h"

class TTrabalhador;
class TEmpresa;
class TRescisao;

// One row of the consigned-loan grid.
struct TConsignado {
    QString Instituicao;
    QString Contrato;
    TDateTime Data = DataNula;
};

// Optional narrowing of the participating links; zero / null fields are ignored.
struct TFiltroVinculo {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataNula;
};

// The responsible party named in the inconsistencies of a validation run.
struct TResponsavelValidacao {
    QString Tipo;
    QString Inscricao;
    QString Nome;
};

class TVinculo : public TNegocioVinculo {
public:
    TVinculo();
    explicit TVinculo(TDBUtils* conexao);
    ~TVinculo() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // ---- Loading (a database error leaves "0144" and returns false) ------
    bool CarregarPorChave(const TChaveVinculo& chave);
    bool CarregarParticipantes(const TFiltroVinculo& filtro = {});
    bool CarregarTodos();
    bool CarregarConsignados();  // fills Consignados for the current key
    // Single values of a link: its movement code and its agreement value.
    static QString CodigoMovimentacaoDe(const TChaveVinculo& chave, TDBUtils* conexao = nullptr);
    static double ValorDissidioDe(const TChaveVinculo& chave, TDBUtils* conexao = nullptr);

    // ---- Owned objects, created and loaded from the key on first use -------
    // A link created by a worker answers with that worker (the one being edited).
    TTrabalhador& Trabalhador();
    void DefinirTrabalhador(TTrabalhador* dono) { m_dono = dono; }
    TEmpresa& Empresa();
    // The termination information: the stored row of the key, or what is being typed.
    TRescisao& Rescisao();
    // An employer and termination information the caller owns and fills (a
    // file being imported): the rules then read them instead of the stored
    // rows. They outlive Limpar, as the worker above does.
    void DefinirEmpresa(TEmpresa* empresa) { m_empresaExterna = empresa; }
    void DefinirRescisao(TRescisao* rescisao) { m_rescisaoExterna = rescisao; }

    // ---- Storage (a database error leaves "0144" and raises) ---------------
    // Deletes the link from every table that belongs to it, then the worker
    // when no link of the PIS is left; all or nothing.
    void Excluir();
    static void ExcluirVinculosEmpresa(int tipoInscricao, qint64 inscricao, TDBUtils* conexao = nullptr);
    // Statements used by the worker's save.
    QString SqlInsercao() const;
    QString SqlAlteracao() const;
    Sql::TColunas Colunas() const;
    Sql::TColunas ColunasChave() const;
    void GravarConsignados();
    void GravarReposicao();
    // Inserts (new link) or updates the link's termination information from Rescisao().
    void GravarRescisao(bool nova);

    // ---- Rescission balance from the loaded accounts -----------------------
    // This link: the sum of its accounts with PIS situation 1, origin 'C' when
    // it has a loaded balance, interest 0.
    void AtualizarSaldoRescisorio();
    // The same for any link key; a database error raises.
    static void AtualizarSaldoRescisorioDe(const TChaveVinculo& chave, TDBUtils* conexao = nullptr);
    // Every open link (states 0 and 1) that has loaded accounts; a typed balance
    // of a link without accounts and the links already closed stay as they are.
    static void AtualizarSaldosRescisorios(TDBUtils* conexao = nullptr);

    // ---- Rules (true when valid; otherwise CodigoMensagem holds the code) ---
    bool ValidarCategoria(bool completo);
    bool ValidarTipoTomador();
    bool ValidarInscricaoTomador();
    bool ValidarCBO();
    bool ValidarMovimentacao();
    // outrasAdmissoes: during a payroll import, the admission dates of the
    // file's other records of the same PIS; otherwise the stored links are used.
    bool ValidarAdmissao(bool completo, const QList<TDateTime>* outrasAdmissoes = nullptr);
    bool ValidarOpcao();
    // comComplementosGravados: also refuse a stored complement after the
    // termination month (0441); an import that replaces the link's complements
    // checks its own instead.
    bool ValidarDataMovimentacao(bool comReforma = true, bool comComplementosGravados = true);
    bool ValidarReforma();  // 0509, 0510, 0511 (detail in DetalheMensagem)
    bool ValidarAviso();
    bool ValidarInicioAviso();
    bool ValidarHoras();
    bool ValidarReposicao();
    bool ValidarSaque();
    bool ValidarBanco();
    bool ValidarAgencia();
    bool ValidarConta();
    bool ValidarEmail();
    bool ValidarConsignados();

    // The checks of the validation run for the current link, stopping at the
    // first failure; the failing object's code is left in CodigoMensagem.
    bool ValidarVinculo();
    // Validates every link of the loaded set, records each failure as an
    // inconsistency of kind 3 when asked, and writes each link's validation
    // flag (a failing participating link leaves the movement). Returns the
    // last code found; HouveInconsistencia tells whether any link failed.
    QString ValidarVinculos(bool gravarInconsistencias, const TResponsavelValidacao* responsavel = nullptr);
    bool HouveInconsistencia = false;
    // Takes every link flagged as failing out of the movement at once.
    static void RetirarInconsistentesDoMovimento(TDBUtils* conexao = nullptr);

    // ---- Fields (the key is the base's) ---------------------------------------
    int EstadoMovimento = 0;
    int TipoTomador = 0;
    qint64 InscricaoTomador = 0;
    int HorasSemanais = 0;
    int AvisoPrevio = 0;             // 1 worked, 2 indemnified, 3 absence/waiver
    QString ReposicaoVagas;          // 'S'/'N' in memory; stored as 'N'
    QString CBO;
    QString CodigoMovimentacao;
    QString DescricaoMovimentacao;   // read only
    QString CodigoSaque;
    TDateTime DataOpcao = DataNula;
    TDateTime DataMovimentacao = DataNula;
    TDateTime InicioAviso = DataNula;
    QString Validacao;               // 'S' when the last run found an error
    QString Banco;                   // three digits when loaded, empty for none
    QString Agencia;
    QString Conta;
    QString Consignado;              // 'S'/'N'
    QString VagaPNE;
    QString CBOReposicao;
    QString AppTirva;
    QString DDDRecrutador;
    QString TelRecrutador;
    QString Email;
    QString DetalheMensagem;
    QList<TConsignado> Consignados;

    // The notice type as shown: "2 - Indenizado".
    QString AvisoPrevioTexto() const;

private:
    QString SqlConsulta() const;
    double ValorDissidio();
    bool ExisteNaTabela(const QString& sql);
    void GravarFlagValidacao(bool falhou);
    void GravarInconsistencia(const QString& codigo, const TResponsavelValidacao& responsavel);
    // The termination-information checks that close the validation run.
    bool ValidarRescisao();

    TTrabalhador* m_dono = nullptr;
    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TRescisao> m_rescisao;
    TEmpresa* m_empresaExterna = nullptr;
    TRescisao* m_rescisaoExterna = nullptr;
};
