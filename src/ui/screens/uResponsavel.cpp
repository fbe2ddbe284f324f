#include "uResponsavel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "persistence/unTransacao.h"
#include "registry/unTResponsavel.h"
#include "uControlesEdicao.h"

namespace {

// The e-mail field takes only what an address may hold.
bool CaractereEmail(QChar c)
{
    return CaractereAceito(TFiltroTeclas::SomenteAlfaNumerico, c) || c == QLatin1Char('-')
           || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('@');
}

}  // namespace

TfrmResponsavel::TfrmResponsavel(std::unique_ptr<TResponsavel> responsavel, QWidget* pai)
    : TFrameEstabelecimento(QStringLiteral("Responsável"), QStringLiteral("tabResponsavel"), pai),
      m_responsavel(responsavel ? std::move(responsavel) : std::make_unique<TResponsavel>())
{
    setObjectName(QStringLiteral("frmResponsavel"));
    DefinirTitulo(QStringLiteral("Cadastro de Responsável"));
    Prefixo = QStringLiteral("00");

    edContato = new TEdicao(Aba());
    edContato->setObjectName(QStringLiteral("edContato"));
    edContato->setMaxLength(20);
    edEmail = new TEdicao(Aba());
    edEmail->setObjectName(QStringLiteral("edEmail"));
    edEmail->setMaxLength(60);
    InstalarFiltroTeclas(edEmail, CaractereEmail);
    DefinirOrientacao(edContato, QStringLiteral("Use somente letras sem acento (A a Z) e espaços, sem dois espaços "
                                                "seguidos e sem a mesma letra três vezes seguidas."));
    LigarProximoCampo(edContato);
    LigarProximoCampo(edEmail);

    auto* layout = new QVBoxLayout(Aba());
    layout->addWidget(NovoGrupoInscricao());
    layout->addWidget(NovoGrupo(QStringLiteral(" Endereço "), {{QStringLiteral("Logradouro:"), {edLogradouro}},
                                                              {QStringLiteral("Bairro:"), {edBairro}},
                                                              {QStringLiteral("Cidade:"), {edCidade}},
                                                              {QStringLiteral("UF:"), {cbUF}},
                                                              {QStringLiteral("CEP:"), {edCEP}}}));
    layout->addWidget(NovoGrupo(QStringLiteral(" Contato na Empresa  "),
                                {{QStringLiteral("Nome:"), {edContato}},
                                 {QStringLiteral("Telefone:"), {edDDD, edTelefone}},
                                 {QStringLiteral("E-mail:"), {edEmail}}}));
    layout->addStretch(1);
    OrdemTab({cbTipo, edNumero, edRazaoSocial, edLogradouro, edBairro, edCidade, cbUF, edCEP, edContato, edDDD,
              edTelefone, edEmail});

    DefinirExclusaoDisponivel(false);
    m_novaEmpresa = AdicionarBotao(QStringLiteral("&Nova Empresa"), QStringLiteral("btnNovaEmpresa"));
    m_novaEmpresa->setDefault(true);
    connect(m_novaEmpresa, &QPushButton::clicked, this, [this] {
        m_novaEmpresa->setEnabled(false);
        Hospede().HabilitarBotoes(false);
        Hospede().IniciarNovaEmpresa();
    });
}

TfrmResponsavel::~TfrmResponsavel() = default;

void TfrmResponsavel::Exibir()
{
    Prefixo = QStringLiteral("00");
    cbTipo->setEnabled(true);
    edNumero->setEnabled(true);
    TResponsavel& r = *m_responsavel;
    if (r.TipoInscricao == 0)
        return;
    ExibirEstabelecimento(r);
    edContato->setText(r.NomeContato);
    edEmail->setText(r.Email);
}

void TfrmResponsavel::IniciarAlteracao()
{
    Prefixo = QStringLiteral("00");
    TFrameEstabelecimento::IniciarAlteracao();
    m_novaEmpresa->setVisible(false);
    Hospede().HabilitarBotoes(false);
    FocarCampo(cbTipo);
}

void TfrmResponsavel::SairNumero()
{
    TFrameEstabelecimento::SairNumero();
    const int tipo = TipoEscolhido();
    const qint64 numero = NumeroDigitado();
    if (tipo == 0 || numero <= 0)
        return;
    // A registration already on file brings its data into the fields.
    if (m_responsavel->AbrirPorChave(tipo, numero) && m_responsavel->QuantidadeRegistros() > 0)
        Exibir();
}

bool TfrmResponsavel::Validar()
{
    TResponsavel& r = *m_responsavel;
    PreencherEstabelecimento(r);
    r.NomeContato = edContato->text();
    r.Email = edEmail->text();
    TEndereco& e = r.ObterEndereco();

    const QList<RegraCampo> regras = {
        {[&] { return Falha(r, r.ValidarTipoInscricao()); }, cbTipo},
        {[&] { return Falha(r, r.ValidarInscricao()); }, edNumero},
        {[&] { return Falha(r, r.ValidarRazaoSocial()); }, edRazaoSocial},
        {[&] { return Falha(r, r.ValidarContato()); }, edContato},
        {[&] { return Falha(r, r.ValidarDDD()); }, edDDD},
        {[&] { return Falha(r, r.ValidarTelefone()); }, edTelefone},
        {[&] { return Falha(r, r.ValidarEmail()); }, edEmail},
        {[&] { return Falha(e, e.ValidarLogradouro()); }, edLogradouro},
        {[&] { return Falha(e, e.ValidarBairro()); }, edBairro},
        {[&] { return Falha(e, e.ValidarCEP()); }, edCEP},
        {[&] { return Falha(e, e.ValidarLocalidade()); }, edCidade},
        {[&] { return Falha(e, e.ValidarUF()); }, cbUF},
    };
    return ConferirRegras(regras);
}

bool TfrmResponsavel::Gravar()
{
    const bool inclusao = Sistema::ModoEdicao == 0;
    return TudoOuNada(*Sistema::Conexao, [&] { return inclusao ? m_responsavel->IncluirResponsavel() : m_responsavel->GravarResponsavel(); });
}

void TfrmResponsavel::Salvar()
{
    if (!Validar())
        return;
    if (Confirmar(QStringLiteral("0035"), TBotao::Sim) != TBotao::Sim)
        return;
    const bool inclusao = Sistema::ModoEdicao == 0;
    if (!Gravar()) {
        // Nothing was kept: the user's input stays for another try.
        MostrarErro(CodigoErroBanco);
        return;
    }
    TResponsavel& r = *m_responsavel;
    if (inclusao) {
        EntradaArvore valores;
        valores.TipoInscricao = r.TipoInscricao;
        valores.Inscricao = Utilitarios().StrParaInteiro64(r.Inscricao);
        const int no = Arvore().IncluirNo(valores, IconeArvore::Responsavel, 0, QStringLiteral("R"), r.RazaoSocial);
        Arvore().Reordenar();
        Hospede().SelecionarNo(no, true);
    } else {
        r.CarregarResponsavel();
        Arvore().DefinirResponsavel(r.TipoInscricao, r.InscricaoFormatada().toLongLong(), r.Estado);
        Arvore().RenomearNo(r.RazaoSocial, r.Estado.left(1), Arvore().NoRaiz());
        Utilitarios().ShowSaveResult(Prefixo, TResultadoGravacao::Alteracao);
    }
    TFrameEstabelecimento::Salvar();
    VoltarANavegacao();
}

void TfrmResponsavel::Cancelar()
{
    TFrameEstabelecimento::Cancelar();
    VoltarANavegacao();
    Hospede().AtualizarMenus();
}

void TfrmResponsavel::VoltarANavegacao()
{
    m_novaEmpresa->setVisible(true);
    m_novaEmpresa->setEnabled(true);
    Hospede().HabilitarBotoes(true);
    Hospede().HabilitarBotaoExcluir(false);
}
