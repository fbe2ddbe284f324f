#include "uEmpresas.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"
#include "uControlesEdicao.h"
#include "uCursorEspera.h"

TfrmEmpresas::TfrmEmpresas(std::unique_ptr<TEmpresa> empresa, QWidget* pai)
    : TFrameEstabelecimento(QStringLiteral("Empresa"), QStringLiteral("tabEmpresa"), pai),
      m_empresa(empresa ? std::move(empresa) : std::make_unique<TEmpresa>())
{
    setObjectName(QStringLiteral("frmEmpresas"));
    DefinirTitulo(QStringLiteral("Cadastro de Empresa"));
    Prefixo = QStringLiteral("10");

    cbCNAE = new TComboBoxPesqRef(Aba());
    cbCNAE->setObjectName(QStringLiteral("cbCNAE"));
    cbCNAE->DefinirTamanhoMaximo(7);
    SomenteNumeros(cbCNAE);
    cbFPAS = new TComboBoxPesqRef(Aba());
    cbFPAS->setObjectName(QStringLiteral("cbFPAS"));
    cbFPAS->DefinirTamanhoMaximo(3);
    SomenteNumeros(cbFPAS);
    cbSimples = new QComboBox(Aba());
    cbSimples->setObjectName(QStringLiteral("cbSimples"));
    cbSimples->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbSimples->setMinimumContentsLength(30);
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    cbCNAE->setMaximumWidth(digito * 9 + 40);
    cbFPAS->setMaximumWidth(digito * 5 + 40);
    LigarProximoCampoCombo(cbCNAE);
    LigarProximoCampoCombo(cbFPAS);

    auto* layout = new QVBoxLayout(Aba());
    layout->addWidget(NovoGrupoInscricao());
    layout->addWidget(NovoGrupo(QStringLiteral(" Endereço "), {{QStringLiteral("Logradouro:"), {edLogradouro}},
                                                              {QStringLiteral("Bairro:"), {edBairro}},
                                                              {QStringLiteral("Cidade:"), {edCidade}},
                                                              {QStringLiteral("CEP:"), {edCEP}},
                                                              {QStringLiteral("UF:"), {cbUF}},
                                                              {QStringLiteral("Telefone:"), {edDDD, edTelefone}}}));
    auto* codigos = new QHBoxLayout;
    codigos->addWidget(NovoGrupo(QStringLiteral(" CNAE "), {{QStringLiteral("Código:"), {cbCNAE}}}));
    codigos->addWidget(NovoGrupo(QStringLiteral(" FPAS "), {{QStringLiteral("Código:"), {cbFPAS}}}));
    layout->addLayout(codigos);
    layout->addWidget(NovoGrupo(QStringLiteral(" SIMPLES "), {{QStringLiteral("Opção:"), {cbSimples}}}));
    layout->addStretch(1);
    OrdemTab({cbTipo, edNumero, edRazaoSocial, edLogradouro, edBairro, edCidade, edCEP, cbUF, edDDD, edTelefone,
              cbCNAE, cbFPAS, cbSimples});

    m_novoTrabalhador = AdicionarBotao(QStringLiteral("&Novo Trabalhador"), QStringLiteral("btnNovoTrabalhador"));
    m_novoTrabalhador->setDefault(true);
    connect(m_novoTrabalhador, &QPushButton::clicked, this, [this] { Hospede().IniciarNovoTrabalhador(); });
    // Choosing the last list moves on to saving.
    connect(TEscolhaLista::De(cbSimples), &TEscolhaLista::Concluida, this, [this] {
        if (BotaoSalvar()->isVisible())
            BotaoSalvar()->setFocus(Qt::OtherFocusReason);
    });
    MostrarItensInteiros(cbSimples);
}

TfrmEmpresas::~TfrmEmpresas() = default;

// ---- Lists -------------------------------------------------------------------------

int TfrmEmpresas::NumeroOpcao(const QString& item)
{
    const int separador = item.indexOf(QStringLiteral(" - "));
    return separador > 0 ? Utilitarios().StrParaInteiro(item.left(separador)) : 0;
}

void TfrmEmpresas::PrepararListas()
{
    if (!m_listasPreenchidas)
        PreencherListas();
}

void TfrmEmpresas::PreencherListas()
{
    TDBUtils& banco = *Sistema::Conexao;
    PreencherUF();

    cbCNAE->clear();
    auto cnae = banco.OpenQuery(QStringLiteral("SELECT NU_IBGE FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 ORDER BY 1"));
    QStringList codigos;
    for (cnae->First(); !cnae->Eof(); cnae->Next())
        codigos << QString::number(cnae->FieldByName(QStringLiteral("NU_IBGE")).AsInt64()).rightJustified(7, QLatin1Char('0'));
    cbCNAE->addItems(codigos);
    cbCNAE->Limpar();

    cbFPAS->clear();
    auto fpas = banco.OpenQuery(QStringLiteral("SELECT NU_INSS FROM SFGTBT01_FPAS ORDER BY 1"));
    for (fpas->First(); !fpas->Eof(); fpas->Next())
        cbFPAS->addItem(fpas->FieldByName(QStringLiteral("NU_INSS")).AsString().trimmed());
    cbFPAS->Limpar();

    cbSimples->clear();
    auto simples =
        banco.OpenQuery(QStringLiteral("SELECT NU_SIMPLES, DE_SIMPLES FROM SFGTBT02_TIPO_OPCAO_SIMPLES ORDER BY 1"));
    for (simples->First(); !simples->Eof(); simples->Next())
        cbSimples->addItem(simples->FieldByName(QStringLiteral("NU_SIMPLES")).AsString().trimmed()
                           + QStringLiteral(" - ")
                           + simples->FieldByName(QStringLiteral("DE_SIMPLES")).AsString().trimmed());
    cbSimples->setCurrentIndex(-1);
    MostrarItensInteiros(cbSimples);
    m_listasPreenchidas = true;
}

void TfrmEmpresas::SelecionarSimples(int simples)
{
    int indice = -1;
    for (int i = 0; i < cbSimples->count() && indice < 0; ++i) {
        if (simples > 0 && NumeroOpcao(cbSimples->itemText(i)) == simples)
            indice = i;
    }
    cbSimples->setCurrentIndex(indice);
}

// ---- Showing and starting an edit -----------------------------------------------------

void TfrmEmpresas::Exibir()
{
    Prefixo = QStringLiteral("10");
    TEmpresa& e = *m_empresa;
    ExibirEstabelecimento(e);
    // A CNAE that is not a number is no CNAE: the list stays without selection.
    const qint64 cnae = Utilitarios().StrParaInteiro64(e.CNAE);
    cbCNAE->SelecionarTexto(cnae > 0 ? QString::number(cnae).rightJustified(7, QLatin1Char('0')) : QString());
    // The FPAS list holds the codes as the table has them, without zeros in
    // front: so is the code shown (the object gives it at three digits).
    const qint64 fpas = Utilitarios().StrParaInteiro64(e.FPAS.trimmed());
    cbFPAS->SelecionarTexto(fpas > 0 ? QString::number(fpas) : QString());
    SelecionarSimples(e.Simples);
}

void TfrmEmpresas::IniciarInclusao()
{
    Sistema::ModoEdicao = 0;
    Prefixo = QStringLiteral("10");
    m_empresa->Limpar();
    m_empresa->Inicializar();
    Bloquear(false);
    m_novoTrabalhador->setVisible(false);
    m_novoTrabalhador->setEnabled(false);
    cbTipo->setEnabled(true);
    edNumero->setEnabled(true);
    PreencherListas();
    LimparCampos();
    Hospede().MostrarFrame(this);
    FocarCampo(cbTipo);
}

void TfrmEmpresas::IniciarAlteracao()
{
    Hospede().HabilitarBotoes(false);
    Hospede().MostrarFrame(this);
    Prefixo = QStringLiteral("10");
    TFrameEstabelecimento::IniciarAlteracao();
    m_novoTrabalhador->setVisible(false);
    m_novoTrabalhador->setEnabled(false);
    // The key of an employer never changes.
    cbTipo->setEnabled(false);
    edNumero->setEnabled(false);
    AplicarMascaraTipo();
    FocarCampo(edRazaoSocial);
}

// ---- The typed registration ---------------------------------------------------------

void TfrmEmpresas::SairNumero()
{
    TFrameEstabelecimento::SairNumero();
    if (Sistema::ModoEdicao == 0)
        VerificarInscricao(true);
}

bool TfrmEmpresas::VerificarInscricao(bool preencher)
{
    const int tipo = TipoEscolhido();
    const qint64 numero = NumeroDigitado();
    if (tipo == 0 || numero <= 0)
        return true;
    TResponsavel achado;
    if (!achado.AbrirPorChave(tipo, numero) || achado.QuantidadeRegistros() == 0)
        return true;

    if (achado.Estado == QLatin1String("R")) {
        // The save will make the responsible party an employer as well.
        Sistema::ModoEdicao = 0;
        if (preencher) {
            TEmpresa& e = *m_empresa;
            e.TipoInscricao = achado.TipoInscricao;
            e.Inscricao = achado.Inscricao;
            e.RazaoSocial = achado.RazaoSocial;
            e.Telefone = achado.Telefone;
            e.DDD = achado.DDD;
            const TEndereco& origem = achado.ObterEndereco();
            TEndereco& destino = e.ObterEndereco();
            destino.Logradouro = origem.Logradouro;
            destino.Bairro = origem.Bairro;
            destino.Localidade = origem.Localidade;
            destino.CEP = origem.CEP;
            destino.UF = origem.UF;
            e.CNAE.clear();
            e.FPAS.clear();
            e.Simples = 0;
            Exibir();
        }
        return true;
    }
    if (achado.Estado == QLatin1String("E") || achado.Estado == QLatin1String("A")) {
        MostrarErro(QStringLiteral("0207"));
        edNumero->clear();
        FocarCampo(edNumero);
        // Leaving the field goes on after this check: take the focus back then.
        QTimer::singleShot(0, edNumero, [this] { FocarCampo(edNumero); });
        return false;
    }
    return true;
}

// ---- Validation and saving ------------------------------------------------------------

bool TfrmEmpresas::Validar()
{
    TEmpresa& e = *m_empresa;
    PreencherEstabelecimento(e);
    e.CNAE = cbCNAE->Texto().trimmed();
    e.FPAS = cbFPAS->Texto().trimmed();
    e.Simples = static_cast<qint16>(cbSimples->currentIndex() < 0 ? 0 : NumeroOpcao(cbSimples->currentText()));
    TEndereco& end = e.ObterEndereco();
    const qint64 numero = Utilitarios().StrParaInteiro64(e.Inscricao);

    const bool navegando = Sistema::ModoEdicao == 2;
    const bool inclusao = Sistema::ModoEdicao == 0;
    const QList<RegraCampo> regras = {
        {[&] { return Falha(e, e.ValidarTipoInscricao()); }, inclusao ? cbTipo : nullptr},
        {[&] { return Falha(e, e.ValidarInscricao()); }, inclusao ? edNumero : nullptr},
        {[&] { return Falha(e, e.ValidarRazaoSocial()); }, edRazaoSocial},
        {[&] { return Falha(end, end.ValidarLogradouro()); }, edLogradouro},
        {[&] { return Falha(end, end.ValidarBairro()); }, edBairro},
        {[&] { return Falha(end, end.ValidarCEP()); }, edCEP},
        {[&] { return Falha(end, end.ValidarLocalidade()); }, edCidade},
        {[&] { return Falha(end, end.ValidarUF()); }, cbUF},
        {[&] { return Falha(e, e.ValidarDDD()); }, edDDD},
        {[&] { return Falha(e, e.ValidarTelefone()); }, edTelefone},
        {[&] { return e.CNAE.isEmpty() ? QString(QStringLiteral("0019")) : QString(); }, cbCNAE},
        {[&] { return Falha(e, e.ValidarCNAE()); }, cbCNAE},
        {[&] { return e.FPAS.isEmpty() ? QString(QStringLiteral("0070")) : QString(); }, cbFPAS},
        {[&] { return Falha(e, e.ValidarFPAS()); }, cbFPAS},
        {[&] { return cbSimples->currentIndex() < 0 ? QString(QStringLiteral("0125")) : QString(); }, cbSimples},
        {[&] { return Falha(e, e.ValidarSimples()); }, cbSimples},
        {[&] {
             const bool domestico = e.FPAS != QLatin1String("868")
                                    && e.ContarVinculosCategoria(e.TipoInscricao, 6, true, numero) > 0;
             return domestico ? QString(QStringLiteral("0429")) : QString();
         },
         cbFPAS},
    };
    return ConferirRegras(regras, !navegando);
}

void TfrmEmpresas::Salvar()
{
    const bool inclusao = Sistema::ModoEdicao == 0;
    if (inclusao && !VerificarInscricao(false))
        return;
    if (!Validar())
        return;
    if (Confirmar(QStringLiteral("0035"), TBotao::Sim) != TBotao::Sim)
        return;

    TEmpresa& e = *m_empresa;
    bool gravou = false;
    {
        CursorEspera espera;
        gravou = TudoOuNada(*Sistema::Conexao, [&] { return inclusao ? e.IncluirEmpresa() : e.AlterarEmpresa(); });
    }
    if (!gravou) {
        // Nothing was kept: the frame stays in its edit with the user's input.
        const QString numero = e.CodigoMensagem.isEmpty() ? CodigoErroBanco : e.CodigoMensagem;
        MostrarErro(numero, numero == QLatin1String("0207") ? cbTipo : nullptr);
        return;
    }

    TFrameEstabelecimento::Salvar();
    VoltarANavegacao();
    if (inclusao) {
        IncluirNaArvore();
        Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Inclusao);
    } else {
        Arvore().RenomearNo(e.RazaoSocial, e.Estado.left(1), NoNaArvore());
        Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Alteracao);
    }
    DesbloquearJanela();
}

void TfrmEmpresas::IncluirNaArvore()
{
    TEmpresa& e = *m_empresa;
    // When the registration was the responsible party's, its row is now both.
    TResponsavel responsavel;
    try {
        responsavel.CarregarResponsavel();
    } catch (const std::exception&) {
        // the tree then shows a plain employer until it is built again
    }
    const bool tambemResponsavel = responsavel.Estado == QLatin1String("A")
                                   && responsavel.TipoInscricao == e.TipoInscricao
                                   && responsavel.InscricaoFormatada() == e.InscricaoFormatada();
    e.Estado = tambemResponsavel ? QStringLiteral("A") : QStringLiteral("E");

    EntradaArvore valores;
    valores.TipoInscricao = e.TipoInscricao;
    valores.Inscricao = Utilitarios().StrParaInteiro64(e.Inscricao);
    const int raiz = Arvore().NoRaiz();
    const int no = Arvore().IncluirNo(valores, IconeArvore::Empresa, raiz, e.Estado, e.RazaoSocial);
    if (tambemResponsavel) {
        Arvore().DefinirEstadoResponsavel(QStringLiteral("A"));
        Arvore().RenomearNo(e.RazaoSocial, QStringLiteral("A"), raiz);
    }
    Arvore().Reordenar();
    // The tree shows what the frame shows: the new employer.
    Hospede().SelecionarNo(no, true);
}

int TfrmEmpresas::NoNaArvore() const
{
    const TEmpresa& e = *m_empresa;
    const qint64 numero = Utilitarios().StrParaInteiro64(e.Inscricao);
    const int raiz = Arvore().NoRaiz();
    for (int i = 0; i < Arvore().QuantidadeEntradas() && raiz != 0; ++i) {
        const EntradaArvore* entrada = Arvore().Entrada(i);
        const bool empregador = entrada->Tipo == QLatin1String("E") || entrada->Tipo == QLatin1String("A");
        if (empregador && entrada->Pai == raiz && entrada->TipoInscricao == e.TipoInscricao
            && entrada->Inscricao == numero)
            return entrada->No;
    }
    return 0;
}

void TfrmEmpresas::Cancelar()
{
    TFrameEstabelecimento::Cancelar();
    VoltarANavegacao();
    DesbloquearJanela();
    Hospede().AtualizarMenus();
}

void TfrmEmpresas::VoltarANavegacao()
{
    cbTipo->setEnabled(true);
    edNumero->setEnabled(true);
    m_novoTrabalhador->setVisible(true);
    m_novoTrabalhador->setEnabled(true);
}

void TfrmEmpresas::DesbloquearJanela()
{
    Hospede().HabilitarNovaEmpresa(true);
    Hospede().HabilitarBotoes(true);
    Hospede().Bloquear(true, true);
}

// ---- Deletion ---------------------------------------------------------------------------

void TfrmEmpresas::Excluir()
{
    ExcluirSelecao();
}

QString TfrmEmpresas::PerguntaExclusao() const
{
    const TEmpresa& e = *m_empresa;
    auto dados = Sistema::Conexao->OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS TOTAL, "
                       "SUM(CASE WHEN IC_ESTADO_MOVIMENTO IN (2, 3) THEN 1 ELSE 0 END) AS ENCERRADOS "
                       "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
            .arg(Sql::Inteiro(e.TipoInscricao), Sql::Inteiro(Utilitarios().StrParaInteiro64(e.Inscricao))));
    if (dados->FieldByName(QStringLiteral("ENCERRADOS")).AsInteger() > 0)
        return QStringLiteral("0446");
    if (dados->FieldByName(QStringLiteral("TOTAL")).AsInteger() > 0)
        return QStringLiteral("0002");
    return QStringLiteral("0036");
}

void TfrmEmpresas::ExcluirSelecao()
{
    Prefixo = QStringLiteral("10");
    const int no = NoNaArvore();
    if (Confirmar(PerguntaExclusao(), TBotao::Nao) == TBotao::Sim) {
        // The responsible party's own employer row goes back to responsible only.
        const bool liberaResponsavel = m_empresa->Estado == QLatin1String("A");
        if (TudoOuNada(*Sistema::Conexao, [&] { return m_empresa->ExcluirEmpresa(); })) {
            if (liberaResponsavel)
                Arvore().DefinirEstadoResponsavel(QStringLiteral("R"));
            if (no != 0)
                Arvore().ExcluirNo(no);
            Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Exclusao);
            Hospede().MostrarSelecao();
        } else {
            MostrarErro(CodigoErroBanco);
        }
    }
    Hospede().Bloquear(true, true);
}
