#include "uLocalizaPadrao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "uControlesEdicao.h"

QHBoxLayout* BotoesLocalizar(QWidget* dono, QPushButton*& localizar, QPushButton*& fechar)
{
    localizar = new QPushButton(QStringLiteral("&Localizar"), dono);
    localizar->setObjectName(QStringLiteral("btnLocalizar"));
    localizar->setDefault(true);
    localizar->setEnabled(false);
    fechar = new QPushButton(QStringLiteral("&Fechar"), dono);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(localizar);
    botoes->addWidget(fechar);
    return botoes;
}

// ---- The base dialog ---------------------------------------------------------------------

TfrmLocalizaPadrao::TfrmLocalizaPadrao(const QString& titulo, QWidget* pai) : QDialog(pai)
{
    setWindowTitle(titulo);
    m_campos = new QFormLayout;

    auto* botoes = BotoesLocalizar(this, btnLocalizar, btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_campos);
    layout->addStretch(1);
    layout->addLayout(botoes);
    setMinimumWidth(420);

    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmLocalizaPadrao::Localizar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TfrmLocalizaPadrao::AdicionarNumero(const QString& legenda, const QString& nome, int tamanho)
{
    auto* campo = new QLineEdit(this);
    campo->setObjectName(nome);
    campo->setMaxLength(tamanho);
    InstalarFiltroTeclas(campo, TFiltroTeclas::SomenteNumeros);
    m_campos->addRow(legenda, campo);
    FocarSePrimeiro(campo);
    m_numeros.append(campo);
    connect(campo, &QLineEdit::textEdited, this, [this, campo] { AoDigitar(campo); });
    return campo;
}

QLineEdit* TfrmLocalizaPadrao::AdicionarTexto(const QString& legenda, const QString& nome, int tamanho)
{
    auto* campo = new QLineEdit(this);
    campo->setObjectName(nome);
    if (tamanho > 0)
        campo->setMaxLength(tamanho);
    m_campos->addRow(legenda, campo);
    FocarSePrimeiro(campo);
    m_textos.append(campo);
    connect(campo, &QLineEdit::textEdited, this, [this, campo] { AoDigitar(campo); });
    return campo;
}

TMaskEdicao* TfrmLocalizaPadrao::AdicionarMascara(const QString& legenda, const QString& nome, const QString& mascara)
{
    auto* campo = new TMaskEdicao(this);
    campo->setObjectName(nome);
    campo->DefinirMascara(mascara);
    m_campos->addRow(legenda, campo);
    FocarSePrimeiro(campo);
    m_textos.append(campo);
    connect(campo, &QLineEdit::textEdited, this, [this, campo] { AoDigitar(campo); });
    return campo;
}

void TfrmLocalizaPadrao::FocarSePrimeiro(QLineEdit* campo)
{
    // The dialog opens ready for typing in its first field.
    if (m_numeros.isEmpty() && m_textos.isEmpty())
        campo->setFocus();
}

void TfrmLocalizaPadrao::DefinirAltura(int altura)
{
    setFixedHeight(qMax(altura, sizeHint().height()));
}

bool TfrmLocalizaPadrao::Preenchido(const QLineEdit* campo) const
{
    return !campo->text().trimmed().isEmpty();
}

void TfrmLocalizaPadrao::AoDigitar(QLineEdit* campo)
{
    // One kind of key at a time: a number typed drops the names, and the other way round.
    const bool numero = m_numeros.contains(campo);
    if (Preenchido(campo)) {
        for (QLineEdit* outro : numero ? m_textos : m_numeros)
            outro->clear();
    }
    AtualizarBotao();
}

void TfrmLocalizaPadrao::AtualizarBotao()
{
    bool algum = false;
    for (const QList<QLineEdit*>* lista : {&m_numeros, &m_textos}) {
        for (const QLineEdit* campo : *lista)
            algum = algum || Preenchido(campo);
    }
    btnLocalizar->setEnabled(algum);
}

void TfrmLocalizaPadrao::Localizar()
{
    AtualizarBotao();
    if (!btnLocalizar->isEnabled())
        return;
    m_chave = MontarChave();
    accept();
}

// ---- Localizar Empresa -------------------------------------------------------------------------

TfrmLocalizaEmpresa::TfrmLocalizaEmpresa(int variante, QWidget* pai)
    : TfrmLocalizaPadrao(QStringLiteral("Localizar Empresa"), pai)
{
    setObjectName(QStringLiteral("frmLocalizaEmpresa"));
    edInscricao = AdicionarNumero(QStringLiteral("Inscrição:"), QStringLiteral("edInscricao"), 14);
    if (variante >= 2)
        edRazao = AdicionarTexto(QStringLiteral("Razão Social:"), QStringLiteral("edRazao"), 70);
    if (variante >= 3)
        edPis = AdicionarNumero(QStringLiteral("PIS/PASEP:"), QStringLiteral("edPis"), 11);
    DefinirAltura(variante >= 3 ? 187 : variante == 2 ? 146 : 107);
}

QString TfrmLocalizaEmpresa::MontarChave() const
{
    return ChaveMarcada::ChaveEmpresa(edInscricao->text(), edRazao ? edRazao->text() : QString(),
                                      edPis ? edPis->text() : QString());
}

// ---- Localizar Trabalhador ---------------------------------------------------------------------

TfrmLocalizaTrabalhador::TfrmLocalizaTrabalhador(QWidget* pai)
    : TfrmLocalizaPadrao(QStringLiteral("Localizar Trabalhador"), pai)
{
    setObjectName(QStringLiteral("frmLocalizaTrabalhador"));
    edPis = AdicionarNumero(QStringLiteral("PIS/PASEP:"), QStringLiteral("edPis"), 11);
    edNome = AdicionarTexto(QStringLiteral("Nome:"), QStringLiteral("edNome"), 70);
    DefinirAltura(146);
}

QString TfrmLocalizaTrabalhador::MontarChave() const
{
    return ChaveMarcada::ChaveTrabalhador(edPis->text(), edNome->text());
}

// ---- Localizar Protocolo -----------------------------------------------------------------------

TfrmLocalizaProtocolo::TfrmLocalizaProtocolo(int variante, QWidget* pai)
    : TfrmLocalizaPadrao(QStringLiteral("Localizar Protocolo"), pai)
{
    setObjectName(QStringLiteral("frmLocalizaProtocolo"));
    edProtocolo = AdicionarMascara(QStringLiteral("Protocolo:"), QStringLiteral("edProtocolo"), MascaraProtocolo);
    edInscricao = AdicionarNumero(QStringLiteral("Inscrição:"), QStringLiteral("edInscricao"), 14);
    if (variante == 2)
        edPis = AdicionarNumero(QStringLiteral("PIS/PASEP:"), QStringLiteral("edPis"), 11);
    DefinirAltura(variante == 2 ? 186 : 146);
}

bool TfrmLocalizaProtocolo::Preenchido(const QLineEdit* campo) const
{
    if (campo == edProtocolo)
        return !ChaveMarcada::ChaveProtocolo(edProtocolo->text(), QString(), QString()).isEmpty();
    return TfrmLocalizaPadrao::Preenchido(campo);
}

QString TfrmLocalizaProtocolo::MontarChave() const
{
    return ChaveMarcada::ChaveProtocolo(edProtocolo->text(), edInscricao->text(), edPis ? edPis->text() : QString());
}

// ---- Shown modally ----------------------------------------------------------------------------

namespace {

QString Perguntar(TfrmLocalizaPadrao& dialogo)
{
    return dialogo.exec() == QDialog::Accepted ? dialogo.Chave() : QString();
}

}  // namespace

QString LocalizarEmpresaChave(int variante, QWidget* pai)
{
    TfrmLocalizaEmpresa dialogo(variante, pai);
    return Perguntar(dialogo);
}

ChaveMarcada::TChaveSaldo LocalizarSaldoChave(QWidget* pai)
{
    return ChaveMarcada::LerChaveSaldo(LocalizarEmpresaChave(3, pai));
}

QString LocalizarProtocoloChave(int variante, const QString& texto, QWidget* pai)
{
    TfrmLocalizaProtocolo dialogo(variante, pai);
    if (!texto.isEmpty()) {
        dialogo.edProtocolo->DefinirTexto(texto);
        dialogo.AtualizarBotao();
    }
    return Perguntar(dialogo);
}

QString LocalizarTrabalhadorChave(QWidget* pai)
{
    TfrmLocalizaTrabalhador dialogo(pai);
    return Perguntar(dialogo);
}

QString PerguntarChaveLocalizacao(QWidget* pai, const QStringList& campos)
{
    if (campos.contains(ChaveMarcada::Nome))
        return LocalizarTrabalhadorChave(pai);
    const int variante = campos.contains(ChaveMarcada::Pis) ? 3 : campos.contains(ChaveMarcada::Razao) ? 2 : 1;
    return LocalizarEmpresaChave(variante, pai);
}
