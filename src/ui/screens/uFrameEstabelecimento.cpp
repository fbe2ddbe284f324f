#include "uFrameEstabelecimento.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unNegocio.h"
#include "persistence/unTDBUtils.h"
#include "registry/unEstabelecimento.h"
#include "uControlesEdicao.h"

namespace {

TEdicao* NovoTexto(QWidget* pai, const QString& nome, int tamanho)
{
    auto* campo = new TEdicao(pai);
    campo->setObjectName(nome);
    campo->setMaxLength(tamanho);
    return campo;
}

}  // namespace

TFrameEstabelecimento::TFrameEstabelecimento(const QString& tituloAba, const QString& nomeAba, QWidget* pai)
    : TFramePadrao(pai)
{
    m_aba = AdicionarAba(tituloAba, nomeAba);

    cbTipo = new QComboBox(m_aba);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    cbTipo->setCurrentIndex(-1);
    edNumero = new TMaskEdicao(m_aba);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    edNumero->DefinirMascara(MascaraCNPJ);
    edRazaoSocial = NovoTexto(m_aba, QStringLiteral("edRazaoSocial"), 40);
    edLogradouro = NovoTexto(m_aba, QStringLiteral("edLogradouro"), 50);
    edBairro = NovoTexto(m_aba, QStringLiteral("edBairro"), 20);
    edCidade = NovoTexto(m_aba, QStringLiteral("edCidade"), 20);
    cbUF = new TComboBoxPesqRef(m_aba);
    cbUF->setObjectName(QStringLiteral("cbUF"));
    cbUF->DefinirTamanhoMaximo(2);
    edCEP = new TMaskEdicao(m_aba);
    edCEP->setObjectName(QStringLiteral("edCEP"));
    edCEP->DefinirMascara(MascaraCEP);
    edDDD = NovoTexto(m_aba, QStringLiteral("edDDD"), 4);
    edTelefone = NovoTexto(m_aba, QStringLiteral("edTelefone"), 8);
    SomenteNumeros(edDDD);
    SomenteNumeros(edTelefone);
    // Short codes get short fields.
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    cbTipo->setMaximumWidth(digito * 12 + 40);
    edNumero->setMaximumWidth(digito * 20 + 16);
    cbUF->setMaximumWidth(digito * 4 + 40);
    edCEP->setMaximumWidth(digito * 11 + 16);
    edDDD->setMaximumWidth(digito * 6 + 16);
    edTelefone->setMaximumWidth(digito * 10 + 16);

    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { AplicarMascaraTipo(); });
    // A type chosen, by mouse or keyboard, moves on to its number; so does a UF.
    LigarProximoCampoCombo(cbTipo);
    LigarProximoCampoCombo(cbUF);
    DefinirOrientacao(edRazaoSocial, OrientacaoTexto);
    for (TEdicao* campo : {edLogradouro, edBairro, edCidade})
        DefinirOrientacao(campo, OrientacaoTexto);
    for (TCampoTexto* campo : std::initializer_list<TCampoTexto*>{edNumero, edRazaoSocial, edLogradouro, edBairro,
                                                                   edCidade, edCEP, edDDD, edTelefone})
        LigarProximoCampo(campo);
    for (QWidget* campo : std::initializer_list<QWidget*>{edNumero, edCEP, edDDD})
        campo->installEventFilter(this);
}

int TFrameEstabelecimento::TipoEscolhido() const
{
    return cbTipo->currentIndex() + 1;
}

void TFrameEstabelecimento::EscolherTipo(int tipo)
{
    cbTipo->setCurrentIndex(tipo == 1 || tipo == 2 ? tipo - 1 : -1);
    AplicarMascaraTipo();
}

qint64 TFrameEstabelecimento::NumeroDigitado() const
{
    return Utilitarios().StrParaInteiro64(edNumero->Texto());
}

void TFrameEstabelecimento::AplicarMascaraTipo()
{
    const int tipo = TipoEscolhido();
    if (tipo == 0)
        return;
    const QString mascara = tipo == 2 ? MascaraCEI : MascaraCNPJ;
    if (edNumero->Mascara() == mascara)
        return;
    edNumero->clear();
    edNumero->DefinirMascara(mascara);
}

void TFrameEstabelecimento::PreencherUF()
{
    const QString atual = cbUF->Texto();
    cbUF->clear();
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO ORDER BY 1"));
    for (dados->First(); !dados->Eof(); dados->Next())
        cbUF->addItem(dados->FieldByName(QStringLiteral("SG_UF")).AsString().trimmed());
    cbUF->SelecionarTexto(atual);
}

void TFrameEstabelecimento::SairNumero()
{
    const qint64 numero = NumeroDigitado();
    if (numero > 0)
        edNumero->DefinirTexto(Utilitarios().ZerosEsquerda(QString::number(numero), TipoEscolhido() == 2 ? 12 : 14));
}

void TFrameEstabelecimento::SairCEP()
{
    const qint64 cep = Utilitarios().StrParaInteiro64(edCEP->Texto());
    if (cep > 0)
        edCEP->DefinirTexto(Utilitarios().ZerosEsquerda(QString::number(cep), 8));
}

void TFrameEstabelecimento::SairDDD()
{
    edDDD->setText(Utilitarios().ZerosEsquerda(QString::number(Utilitarios().StrParaInteiro(edDDD->text())), 4));
}

bool TFrameEstabelecimento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // Leaving for another window (a message box) is not leaving the field.
        // Nor is pressing "&Cancelar", which drops what was typed anyway.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        const bool cancelando = QApplication::focusWidget() == static_cast<QWidget*>(BotaoCancelar());
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !cancelando) {
            if (objeto == edNumero)
                SairNumero();
            else if (objeto == edCEP)
                SairCEP();
            else if (objeto == edDDD)
                SairDDD();
        }
    }
    return TFramePadrao::eventFilter(objeto, evento);
}

void TFrameEstabelecimento::ExibirEstabelecimento(TEstabelecimento& estabelecimento)
{
    TUtilitarios& u = Utilitarios();
    EscolherTipo(estabelecimento.TipoInscricao);
    edNumero->DefinirTexto(estabelecimento.InscricaoFormatada());
    edRazaoSocial->setText(estabelecimento.RazaoSocial);
    const TEndereco& endereco = estabelecimento.ObterEndereco();
    edLogradouro->setText(endereco.Logradouro);
    edBairro->setText(endereco.Bairro);
    edCidade->setText(endereco.Localidade);
    const qint64 cep = u.StrParaInteiro64(endereco.CEP);
    edCEP->DefinirTexto(cep > 0 ? u.ZerosEsquerda(QString::number(cep), 8) : QString());
    cbUF->SelecionarTexto(endereco.UF);
    // The area code as leaving the field writes it.
    const int ddd = u.StrParaInteiro(estabelecimento.DDD.trimmed());
    edDDD->setText(ddd > 0 ? u.ZerosEsquerda(QString::number(ddd), 4) : QString());
    // The number as it was typed and kept: the business object hands it at
    // the column's full width, and a zero in front is not the clerk's.
    const qint64 telefone = u.StrParaInteiro64(estabelecimento.Telefone.trimmed());
    edTelefone->setText(telefone > 0 ? QString::number(telefone) : QString());
}

void TFrameEstabelecimento::PreencherEstabelecimento(TEstabelecimento& estabelecimento) const
{
    estabelecimento.TipoInscricao = static_cast<quint8>(TipoEscolhido());
    estabelecimento.Inscricao = edNumero->Texto();
    estabelecimento.RazaoSocial = edRazaoSocial->text();
    TEndereco& endereco = estabelecimento.ObterEndereco();
    endereco.Logradouro = edLogradouro->text();
    endereco.Bairro = edBairro->text();
    endereco.Localidade = edCidade->text();
    endereco.CEP = edCEP->Texto();
    endereco.UF = cbUF->Texto().trimmed().toUpper();
    estabelecimento.DDD = edDDD->text();
    estabelecimento.Telefone = edTelefone->text();
}

QGroupBox* TFrameEstabelecimento::NovoGrupoInscricao()
{
    return NovoGrupo(QStringLiteral(" Inscrição "), {{QStringLiteral("Tipo:"), {cbTipo}},
                                                    {QStringLiteral("Número:"), {edNumero}},
                                                    {QStringLiteral("Razão Social:"), {edRazaoSocial}}});
}

bool TFrameEstabelecimento::ConferirRegras(const QList<RegraCampo>& regras, bool focar)
{
    for (const auto& [regra, campo] : regras) {
        const QString numero = regra();
        if (!numero.isEmpty()) {
            MostrarErro(numero, focar ? campo : nullptr);
            return false;
        }
    }
    return true;
}

QString TFrameEstabelecimento::Falha(const TNegocio& objeto, bool valido)
{
    return valido ? QString() : objeto.CodigoMensagem;
}

QGroupBox* TFrameEstabelecimento::NovoGrupo(const QString& titulo, const QList<LinhaGrupo>& linhas)
{
    auto* grupo = new QGroupBox(titulo, m_aba);
    auto* formulario = new QFormLayout(grupo);
    for (const LinhaGrupo& linha : linhas) {
        if (linha.Campos.size() == 1) {
            formulario->addRow(linha.Legenda, linha.Campos.first());
            continue;
        }
        auto* lado = new QHBoxLayout;
        for (QWidget* campo : linha.Campos)
            lado->addWidget(campo);
        lado->addStretch(1);
        formulario->addRow(linha.Legenda, lado);
    }
    return grupo;
}

void TFrameEstabelecimento::OrdemTab(const QList<QWidget*>& campos)
{
    for (int i = 1; i < campos.size(); ++i)
        QWidget::setTabOrder(campos.at(i - 1), campos.at(i));
}
