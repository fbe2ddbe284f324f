#include "uAdicionarCompetencia.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "uControlesEdicao.h"

namespace {

// The first year a complement may have (the rules refuse 1966 and earlier).
constexpr int PrimeiroAno = 1967;

}  // namespace

TfrmAdicionarCompetencia::TfrmAdicionarCompetencia(const TChaveVinculo& chave, int numero, const QString& prefixo,
                                                   QWidget* pai)
    : QDialog(pai), m_chave(chave), m_numero(numero), m_prefixo(prefixo)
{
    setObjectName(QStringLiteral("frmAdicionarCompetencia"));
    setWindowTitle(Titulo(QStringLiteral("Adicionar Competência")));

    // The month is chosen or typed ("3" and "03" are both March).
    cbMes = new TComboBoxPesqRef(this);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    cbMes->DefinirTamanhoMaximo(2);
    cbMes->setMinimumContentsLength(3);
    InstalarFiltroTeclas(cbMes, TFiltroTeclas::SomenteNumeros);
    for (int mes = 1; mes <= 12; ++mes)
        cbMes->addItem(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
    cbMes->Limpar();

    // The year is typed or chosen, most recent first.
    cbAno = new TComboBoxPesqRef(this);
    cbAno->setObjectName(QStringLiteral("cbAno"));
    cbAno->DefinirTamanhoMaximo(4);
    cbAno->setMinimumContentsLength(5);
    InstalarFiltroTeclas(cbAno, TFiltroTeclas::SomenteNumeros);
    for (int ano = QDate::currentDate().year(); ano >= PrimeiroAno; --ano)
        cbAno->addItem(QString::number(ano));
    cbAno->Limpar();

    edRemuneracao = new TEdicaoMoeda(this);
    edRemuneracao->setObjectName(QStringLiteral("edRemuneracao"));

    auto* competencia = new QHBoxLayout;
    competencia->addWidget(cbMes);
    competencia->addWidget(cbAno, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Competência (Mês/Ano):"), competencia);
    campos->addRow(QStringLiteral("Remuneração:"), edRemuneracao);

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    setTabOrder(cbMes, cbAno);
    setTabOrder(cbAno, edRemuneracao);
    setTabOrder(edRemuneracao, btnSalvar);

    // A month or year typed whole moves on, while its key is handled.
    for (TComboBoxPesqRef* lista : {cbMes, cbAno})
        connect(TEscolhaLista::De(lista), &TEscolhaLista::Concluida, this, [this, lista] {
            if (lista->hasFocus())
                focusNextChild();
        });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmAdicionarCompetencia::Titulo(const QString& acao) const
{
    // The kind of complement the competence goes to: the tab it came from.
    const DadosComplementares::TTipoComplemento* tipo = DadosComplementares::Tipo(m_numero);
    return tipo ? acao + QStringLiteral(" - ") + tipo->Aba : acao;
}

void TfrmAdicionarCompetencia::DefinirAlteracao(const DadosComplementares::TLinhaComplemento& linha)
{
    m_alteracao = true;
    setWindowTitle(Titulo(QStringLiteral("Alterar Competência")));
    cbMes->setEditText(QStringLiteral("%1").arg(linha.Mes, 2, 10, QLatin1Char('0')));
    cbAno->setEditText(QString::number(linha.Ano));
    cbMes->setEnabled(false);
    cbAno->setEnabled(false);
    edRemuneracao->DefinirValor(linha.Remuneracao);
    edRemuneracao->setFocus();
    edRemuneracao->selectAll();
}

QString TfrmAdicionarCompetencia::Mes() const
{
    return cbMes->currentText().trimmed();
}

QString TfrmAdicionarCompetencia::Ano() const
{
    return cbAno->currentText().trimmed();
}

QString TfrmAdicionarCompetencia::Competencia() const
{
    bool numero = false;
    const int mes = Mes().toInt(&numero);
    return (numero ? QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) : Mes()) + QLatin1Char('/') + Ano();
}

double TfrmAdicionarCompetencia::Remuneracao() const
{
    return edRemuneracao->Valor();
}

void TfrmAdicionarCompetencia::MostrarErro(const QString& numero, QWidget* campo)
{
    Utilitarios().ShowMessage(m_prefixo + numero, TTipoMensagem::Erro, TBotoes{TBotao::OK}, TBotao::OK);
    if (campo && campo->isEnabled())
        campo->setFocus(Qt::OtherFocusReason);
}

bool TfrmAdicionarCompetencia::Salvar()
{
    const QString codigo = m_alteracao ? (Remuneracao() > 0 ? QString() : QStringLiteral("0274"))
                                       : DadosComplementares::ValidarCompetencia(m_chave, m_numero, Mes(), Ano(),
                                                                                 Remuneracao());
    if (!codigo.isEmpty()) {
        QWidget* campo = cbAno;
        if (codigo == QLatin1String("0278"))
            campo = cbMes;
        else if (codigo == QLatin1String("0274"))
            campo = edRemuneracao;
        MostrarErro(codigo, campo);
        return false;
    }
    accept();
    return true;
}
