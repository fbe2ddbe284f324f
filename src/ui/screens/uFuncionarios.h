#pragma once
// "Cadastro de Trabalhador": one worker with one employment link of the
// employer selected in the tree: registration data, dates and movement,
// notice, withdrawal, termination remunerations, collective agreement,
// alimony, rescission balance, bank account, service taker and consigned
// loans. Its messages carry the prefix "40".

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/unDatas.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"
#include "uFramePadrao.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TComboBoxPesqRef;
class TDataEdicao;
class TEdicao;
class TEdicaoMoeda;
class TMaskEdicao;
class TSortStringGrid;

// What the fields hold that decides which of them can be edited.
struct TSituacaoTrabalhador {
    int Categoria = 0;
    TDateTime Admissao = DataNula;
    TDateTime Desligamento = DataNula;
    int TipoAviso = 0;             // 0 when none is chosen
    QString Movimentacao;
    QString Saque;
    bool ConsignadoSim = false;
    // The consignee-institution table is empty and the user was told so
    // ("0508"): the flag stays "Não".
    bool SemInstituicoes = false;
    bool ContasComSaldo = false;   // the link has accounts with a positive balance
    QString OrigemSaldo;           // "C" loaded from the bank, "N" or "E" typed
    bool ComDissidio = false;      // a collective-agreement date or value is given
    int TipoTomador = 0;           // 0 none, 1 CNPJ, 2 CEI
};

// Which fields can be edited (the rest are disabled).
struct THabilitacaoTrabalhador {
    bool CBO = true;
    bool CTPS = true;              // work card and its series
    bool TipoAviso = true;
    bool Dissidio = true;          // agreement date and value
    bool Opcao = true;
    bool RemuneracaoAnterior = true;
    bool ValorAviso = true;
    bool InicioAviso = true;
    bool Consignado = true;        // the "Sim"/"Não" flag
    bool Emprestimos = true;       // the loan inputs, buttons and grid
    bool SelecionarContas = false; // "..."
    bool SaldoDigitado = true;
    bool NumeroTomador = true;
    bool operator==(const THabilitacaoTrabalhador&) const = default;
};

class TfrmFuncionarios : public TFramePadrao {
    Q_OBJECT
public:
    // Without an object the frame makes its own on the shared connection.
    explicit TfrmFuncionarios(std::unique_ptr<TTrabalhador> trabalhador = {}, QWidget* pai = nullptr);
    ~TfrmFuncionarios() override;

    TTrabalhador& Trabalhador() const { return *m_trabalhador; }

    // ---- Rules of the fields, without widgets ---------------------------------------
    static THabilitacaoTrabalhador CalcularHabilitacao(const TSituacaoTrabalhador& situacao);
    // "Sim" is possible from 14/07/2016 on, for category 1, outside the
    // movements I3, I5 and I6 and with withdrawal 01 or 02.
    static bool ConsignadoPossivel(const TSituacaoTrabalhador& situacao);
    // The code of a list item: the text before " - " (the whole text without one).
    static QString CodigoItem(const QString& item);

    // ---- Operations used by the main window ---------------------------------------------
    // The category, education, occupation, movement, withdrawal and institution
    // lists: filled on the first call only, or again when asked.
    void PrepararListas();
    void PreencherListas();
    // The institution list alone, read again (after the table was updated).
    void PreencherInstituicoes();
    // The frame's own commands for the node shown: "Alterar", "Excluir" and
    // "&Ocorrência Saldo" (the last also needs the occurrence report).
    void HabilitarComandos(bool alterar, bool excluir, bool ocorrencia);
    // Loads the link with its worker and termination information and shows it.
    bool CarregarVinculo(const TChaveVinculo& chave);
    // Shows the objects' current values in the fields.
    void Exibir();
    // A new worker with a new link under that employer.
    void IniciarInclusao(int tipoInscricao, qint64 inscricao);
    void IniciarAlteracao() override;
    void Bloquear(bool habilitado) override;
    bool Validar() override;
    void Salvar() override;
    void Cancelar() override;
    void Excluir() override;
    // Deletes the link shown (and the worker when it has no other), after the question.
    void ExcluirSelecao();

    // ---- Reactions while editing -----------------------------------------------------
    // Leaving "PIS/PASEP": a worker already registered brings his data.
    void SairPIS();
    // "..." of the balance informed by the bank; true when a sum was chosen.
    bool SelecionarContas();
    // "&Ocorrência Saldo".
    void OcorrenciaSaldo();
    // "&Incluir" and "E&xcluir" of the consigned loans.
    void IncluirConsignado();
    void ExcluirConsignado();

    // The fields as they stand, for the enabling rules.
    TSituacaoTrabalhador Situacao() const;
    bool VinculoCarregado() const { return m_carregado; }

    // ---- Screens of other parts of the system --------------------------------------------
    // The account selection of the rescission balance: the sum chosen, or
    // nothing when closed without a choice. Without it "..." stays disabled.
    std::function<std::optional<double>(const TChaveVinculo&)> EscolherContasSaldo;
    // Prints the link's balance occurrences; false when there were none.
    // Without it "&Ocorrência Saldo" stays disabled.
    std::function<bool(const TChaveVinculo&)> ImprimirOcorrenciasSaldo;

    // ---- Fields --------------------------------------------------------------------------
    QLabel* lblEmpresa = nullptr;
    TMaskEdicao* edPIS = nullptr;
    QComboBox* cbCategoria = nullptr;
    TEdicao* edNome = nullptr;
    QComboBox* cbSexo = nullptr;
    QComboBox* cbGrauInstrucao = nullptr;
    TMaskEdicao* edCPF = nullptr;
    TComboBoxPesqRef* cbCBO = nullptr;
    TEdicao* edCTPS = nullptr;
    TEdicao* edSerie = nullptr;
    TDataEdicao* edNascimento = nullptr;
    TDataEdicao* edAdmissao = nullptr;
    TDataEdicao* edOpcao = nullptr;
    TDataEdicao* edDataMovimentacao = nullptr;
    TComboBoxPesqRef* cbMovimentacao = nullptr;
    TDataEdicao* edInicioAviso = nullptr;
    QComboBox* cbTipoAviso = nullptr;
    TEdicao* edHoras = nullptr;
    QComboBox* cbSaque = nullptr;
    QComboBox* cbConsignado = nullptr;
    TEdicao* edDDDCelular = nullptr;
    TEdicao* edCelular = nullptr;
    TDataEdicao* edDataDissidio = nullptr;
    TEdicaoMoeda* edValorDissidio = nullptr;
    TEdicaoMoeda* edRemuneracaoAnterior = nullptr;
    TEdicaoMoeda* edRemuneracaoRescisao = nullptr;
    TEdicaoMoeda* edValorAviso = nullptr;
    QComboBox* cbPensao = nullptr;
    QLabel* lblValorPensao = nullptr;
    TEdicaoMoeda* edValorPensao = nullptr;
    TEdicaoMoeda* edSaldoTirva = nullptr;
    QToolButton* btnContas = nullptr;
    TEdicaoMoeda* edSaldoEmpresa = nullptr;
    TEdicao* edBanco = nullptr;
    TEdicao* edAgencia = nullptr;
    TEdicao* edConta = nullptr;
    QComboBox* cbTipoTomador = nullptr;
    TMaskEdicao* edTomador = nullptr;
    TComboBoxPesqRef* cbInstituicao = nullptr;
    TEdicao* edContrato = nullptr;
    TDataEdicao* edDataContrato = nullptr;
    QPushButton* btnIncluirConsignado = nullptr;
    QPushButton* btnExcluirConsignado = nullptr;
    TSortStringGrid* grdConsignados = nullptr;
    QComboBox* cbReposicao = nullptr;  // vacancy replacement: kept hidden and empty
    QPushButton* btnOcorrencia = nullptr;

    static inline const QString MascaraPIS = QStringLiteral("999.99999.99-9;0; ");
    static inline const QString MascaraCPF = QStringLiteral("999.999.999-99;0; ");
    static inline const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
    static inline const QString MascaraCEI = QStringLiteral("999999999999;0; ");
    static inline const QString CboDomestico = QStringLiteral("005121");

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarCampos();
    void CriarAbaCadastrais();
    void CriarAbasDatas();  // dates, movement, notice and the others
    void CriarAbaFinanceiros();
    void CriarAbaConsignado();
    void CriarAbaReposicao();
    // Moving on when full, upper case, and the reactions of the fields.
    void LigarCampos();
    // Fields -> objects, and the checks in the screen's order.
    void PreencherObjetos();
    bool ValidarCampos();
    // Selects the list item whose code is the one given (none when absent).
    static void SelecionarCodigo(QComboBox* lista, const QString& codigo);
    static int NumeroItem(const QComboBox* lista);
    TDateTime DataCampo(const TDataEdicao* campo) const;

    // The enabling rules applied to the fields; while editing, the values
    // they force (an occupation, a cleared work card...) are written first.
    void Reagir();
    void ForcarValores(const TSituacaoTrabalhador& situacao);
    void AplicarHabilitacao();
    void AplicarComandos();
    void AplicarMascaraTomador();
    void AtualizarLegendaPensao();
    void EscolherConsignado();
    void LimparEmprestimos();
    void LerContas();

    bool SaldoDoBanco() const;
    double SaldoInformado() const;
    bool SaldoDifereDasContas();
    bool PossuiComplementos();
    // The save of a new link / an existing one, each in one transaction.
    void SalvarInclusao();
    void SalvarAlteracao();
    void VoltarANavegacao();
    void DesbloquearJanela();
    void IncluirNaArvore();
    int NoDoVinculo() const;
    void CamposChave(bool habilitados);

    std::unique_ptr<TTrabalhador> m_trabalhador;
    bool m_listasPreenchidas = false;
    bool m_carregado = false;       // a stored link is shown
    bool m_exibindo = false;        // fields are being written by the frame
    bool m_reagindo = false;
    bool m_contasComSaldo = false;
    QString m_origemSaldo = QStringLiteral("N");  // of the link shown, as stored
    bool m_temInstituicoes = true;
    bool m_semInstituicoesAvisado = false;
    bool m_podeAlterar = true;
    bool m_podeExcluir = true;
    bool m_podeOcorrencia = true;
    TChaveVinculo m_chave;          // the link shown
};
