#include "uConsultaGuias.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unUtilitarios.h"
#include "reports/unDadosGuia.h"
#include "reports/unDadosListagens.h"
#include "uCursorEspera.h"
#include "uREL_Padrao_Recolhimento.h"
#include "uRelGuiaTotalizadora.h"
#include "uSortStringGrid.h"

namespace {

enum ColunaGuia { GuiaIcone, GuiaInscricao, GuiaRazao, GuiaVencimento, GuiaValor, GuiaChave, GuiaTipo };
enum ColunaTrab { TrabPis, TrabNome, TrabAdmissao, TrabCategoria, TrabValor, TrabChave };

QString Data(const TCampo& campo)
{
    const TDateTime data = campo.AsDateTime();
    return data > 0 ? Utilitarios().DataParaTexto(data) : QString();
}

QString Valor(double valor)
{
    return Utilitarios().FormatarMoeda(valor);
}

}  // namespace

TfrmConsultaGuiasTotal::TfrmConsultaGuiasTotal(ConsultaGuias::TModo modo, QWidget* pai, qint64 pisSelecao)
    : TfrmConsultaBase(QStringLiteral("Consulta de Guias"), QStringLiteral("GR"), pai),
      m_modo(modo),
      m_pisSelecao(pisSelecao)
{
    setObjectName(pisSelecao > 0 ? QStringLiteral("frmSelecaoConsultaGuias") : QStringLiteral("frmConsultaGuiasTotal"));
    if (pisSelecao > 0)
        setWindowTitle(QStringLiteral("Seleção de Consulta de Guias"));
    else if (modo == ConsultaGuias::TModo::Processadas)
        setWindowTitle(windowTitle() + QStringLiteral(" - Guias Processadas "));
    else if (modo == ConsultaGuias::TModo::Informativas)
        setWindowTitle(windowTitle() + QStringLiteral(" - Guias Validadas "));
    TPaginaConsulta* guias = NovaPagina(QStringLiteral("Empresa"),
                                        {QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                         QStringLiteral("Vencimento"), QStringLiteral("Valor"), QString(), QString()},
                                        {GuiaChave, GuiaTipo});
    guias->Grade->DefinirEstilo(GuiaVencimento, TEstiloOrdenacao::DataHora);
    guias->Grade->DefinirEstilo(GuiaValor, TEstiloOrdenacao::Numerica);
    TPaginaConsulta* trabalhadores =
        NovaPagina(QStringLiteral("Trabalhador"),
                   {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QString(),
                    QStringLiteral("Valor"), QString()},
                   {TrabCategoria, TrabChave}, {QStringLiteral("Inscrição"), QStringLiteral("Razão Social")});
    trabalhadores->Grade->DefinirEstilo(TrabAdmissao, TEstiloOrdenacao::DataHora);
    trabalhadores->Grade->DefinirEstilo(TrabValor, TEstiloOrdenacao::Numerica);
    connect(guias->Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsultaGuiasTotal::AoClicarGuias);
    connect(trabalhadores->Grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmConsultaGuiasTotal::AoClicarTrabalhadores);
    if (pisSelecao > 0)
        ModoSelecao();
}

int TfrmConsultaGuiasTotal::Carregar()
{
    CursorEspera espera;
    auto dados = ConsultaGuias::Guias(m_modo, m_pisSelecao);
    QList<QStringList> linhas;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const int tipo = dados->FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_GUIA")).AsInteger();
        const QString numero = dados->FieldByName(QStringLiteral("NU_INSCRICAO_GUIA")).AsString().trimmed();
        linhas << QStringList{dados->FieldByName(QStringLiteral("DT_QUITACAO")).AsDateTime() > 0 ? QStringLiteral("S")
                                                                                                : QStringLiteral("N"),
                              tipo == 1 ? Utilitarios().FormatarCNPJ(numero) : numero,
                              dados->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed(),
                              Data(dados->FieldByName(QStringLiteral("DT_RECOLHIMENTO"))),
                              Valor(dados->FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat()),
                              dados->FieldByName(QStringLiteral("CO_BARRAS")).AsString().trimmed(),
                              QString::number(tipo)};
    }
    TPaginaConsulta* guias = Pagina(0);
    guias->Preencher(linhas);
    for (int l = 0; l < guias->Linhas(); ++l) {
        QTableWidgetItem* icone = guias->Grade->item(l, GuiaIcone);
        const bool processada = icone->text() == QLatin1String("S");
        MostrarIcone(icone, processada ? 26 : 25,
                     processada ? QStringLiteral("Guia Processada") : QStringLiteral("Guia Validada"));
        guias->Grade->item(l, GuiaValor)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        guias->Grade->item(l, GuiaVencimento)->setTextAlignment(Qt::AlignCenter);
    }
    if (!m_carregada) {
        // The first load sorts by kind, inscription and name; later ones keep the user's sort.
        guias->Grade->Ordenar({GuiaTipo, GuiaInscricao, GuiaRazao}, true);
        m_carregada = true;
    } else {
        guias->ReaplicarOrdem();
    }
    if (guias->Linhas() > 0)
        guias->SelecionarLinha(0);
    m_guiaDetalhada.clear();
    AtualizarComandos();
    return guias->Linhas();
}

void TfrmConsultaGuiasTotal::AoClicarGuias(int coluna)
{
    const TSortStringGrid* grade = Pagina(0)->Grade;
    const QString sentido = grade->OrdemCrescente() ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (coluna == GuiaInscricao)
        m_ordemGuias = QStringLiteral("NU_INSCRICAO_GUIA ") + sentido;
    else if (coluna == GuiaRazao)
        m_ordemGuias = QStringLiteral("NO_RAZAO_SOCIAL ") + sentido;
}

void TfrmConsultaGuiasTotal::AoClicarTrabalhadores(int coluna)
{
    const TSortStringGrid* grade = Pagina(1)->Grade;
    const QString sentido = grade->OrdemCrescente() ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (coluna == TrabPis)
        m_ordemTrabalhadores = QStringLiteral("NU_PIS_GUIA ") + sentido;
    else if (coluna == TrabNome)
        m_ordemTrabalhadores = QStringLiteral("NO_EMPREGADO ") + sentido;
    else if (coluna == TrabAdmissao)
        m_ordemTrabalhadores = QStringLiteral("DT_ADMISSAO_GUIA ") + sentido;
}

bool TfrmConsultaGuiasTotal::PodeEntrar(int pagina)
{
    if (pagina != 1)
        return true;
    if (Pagina(0)->Selecionadas().size() != 1) {
        Informar(QStringLiteral("0229"));
        return false;
    }
    return CarregarDetalhes();
}

void TfrmConsultaGuiasTotal::AoEntrar(int)
{
}

bool TfrmConsultaGuiasTotal::CarregarDetalhes()
{
    TPaginaConsulta* guias = Pagina(0);
    const int linha = guias->Atual();
    const QString chave = guias->Celula(GuiaChave, linha);
    TPaginaConsulta* trabalhadores = Pagina(1);
    trabalhadores->Identificacao[0]->setText(guias->Celula(GuiaInscricao, linha));
    trabalhadores->Identificacao[1]->setText(guias->Celula(GuiaRazao, linha));
    if (chave == m_guiaDetalhada && trabalhadores->Linhas() > 0)
        return true;
    CursorEspera espera;
    auto dados = ConsultaGuias::Detalhes(chave);
    QList<QStringList> linhas;
    for (dados->First(); !dados->Eof(); dados->Next())
        linhas << QStringList{Listagem::Pis(dados->FieldByName(QStringLiteral("NU_PIS_GUIA")).AsString()),
                              dados->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().trimmed(),
                              Data(dados->FieldByName(QStringLiteral("DT_ADMISSAO_GUIA"))),
                              QString::number(dados->FieldByName(QStringLiteral("NU_CATEGORIA_GUIA")).AsInteger()),
                              Valor(dados->FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat()),
                              dados->FieldByName(QStringLiteral("CO_BARRAS")).AsString().trimmed()};
    trabalhadores->Preencher(linhas);
    for (int l = 0; l < trabalhadores->Linhas(); ++l)
        trabalhadores->Grade->item(l, TrabValor)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_guiaDetalhada = chave;
    // A guide without details stays on its list.
    return !linhas.isEmpty();
}

void TfrmConsultaGuiasTotal::SelecionarGuia(const QString& chave)
{
    TPaginaConsulta* guias = Pagina(0);
    guias->SelecionarPrimeira([&](int l) { return guias->Celula(GuiaChave, l) == chave; });
}

bool TfrmConsultaGuiasTotal::SelecionarPis(const QString& pis)
{
    TPaginaConsulta* trabalhadores = Pagina(1);
    const QString procurado = Listagem::Pis(pis);
    return trabalhadores->SelecionarPrimeira([&](int l) { return trabalhadores->Celula(TrabPis, l) == procurado; });
}

void TfrmConsultaGuiasTotal::Localizar()
{
    const bool paginaGuias = Abas()->currentIndex() == 0;
    QString campo;
    QString valor;
    if (!LerChave(paginaGuias ? QStringList{QStringLiteral("INSCRICAO"), QStringLiteral("RAZAO"), QStringLiteral("PIS/PASEP")}
                              : QStringList{QStringLiteral("PIS/PASEP"), QStringLiteral("NOME")},
                  campo, valor))
        return;
    TPaginaConsulta* pagina = Pagina(Abas()->currentIndex());
    auto procurar = [&](int coluna, const std::function<bool(const QString&)>& igual) {
        return pagina->SelecionarPrimeira([&](int l) { return igual(pagina->Celula(coluna, l)); });
    };
    bool achou = false;
    if (paginaGuias && campo == QLatin1String("INSCRICAO")) {
        const QString cnpj = Utilitarios().FormatarCNPJ(valor);
        achou = procurar(GuiaInscricao, [&](const QString& t) { return t == cnpj; })
                || procurar(GuiaInscricao, [&](const QString& t) { return t == valor; });
    } else if (paginaGuias && campo == QLatin1String("RAZAO")) {
        achou = procurar(GuiaRazao, [&](const QString& t) { return t.contains(valor, Qt::CaseInsensitive); });
    } else if (paginaGuias && campo == QLatin1String("PIS/PASEP")) {
        auto dados = ConsultaGuias::GuiasDoPis(m_modo, valor.toLongLong());
        QStringList chaves;
        for (dados->First(); !dados->Eof(); dados->Next()) {
            const QString chave = dados->FieldByName(QStringLiteral("CO_BARRAS")).AsString().trimmed();
            if (!chaves.contains(chave))
                chaves << chave;
        }
        QString escolhida = chaves.size() == 1 ? chaves.first() : QString();
        if (chaves.size() > 1) {
            TfrmConsultaGuiasTotal selecao(m_modo, this, valor.toLongLong());
            if (selecao.Carregar() > 0 && selecao.exec() == QDialog::Accepted)
                escolhida = selecao.ChaveEscolhida();
            if (escolhida.isEmpty())
                return;
        }
        if (!escolhida.isEmpty()) {
            SelecionarGuia(escolhida);
            Abas()->setCurrentIndex(1);
            achou = Abas()->currentIndex() == 1 && SelecionarPis(valor);
        }
    } else if (!paginaGuias && campo == QLatin1String("PIS/PASEP")) {
        achou = SelecionarPis(valor);
    } else if (!paginaGuias && campo == QLatin1String("NOME")) {
        achou = procurar(TrabNome, [&](const QString& t) { return t.contains(valor, Qt::CaseInsensitive); });
    }
    if (!achou)
        Informar(QStringLiteral("0092"));
}

void TfrmConsultaGuiasTotal::Excluir()
{
    TPaginaConsulta* guias = Pagina(0);
    if (Abas()->currentIndex() != 0 || guias->Linhas() == 0)
        return;
    if (!Confirmar(QStringLiteral("0430")))
        return;
    const QList<int> linhas = guias->Selecionadas();
    QList<ConsultaGuias::TGuiaSelecionada> selecao;
    for (int l : linhas)
        selecao << ConsultaGuias::TGuiaSelecionada{guias->Celula(GuiaChave, l), guias->Celula(GuiaTipo, l).toInt(),
                                                   Utilitarios().SomenteDigitos(guias->Celula(GuiaInscricao, l)).toLongLong()};
    {
        CursorEspera espera;
        // A database error leaves the list as it was.
        if (!ConsultaGuias::Excluir(selecao))
            return;
    }
    Carregar();
    if (linhas.size() == 1 && guias->Linhas() > 0)
        guias->SelecionarLinha(std::min(linhas.first(), guias->Linhas() - 1));
    if (guias->Linhas() == 0)
        guias->SelecionarTodas->setChecked(false);
}

void TfrmConsultaGuiasTotal::Imprimir()
{
    if (Abas()->currentIndex() == 0) {
        TPaginaConsulta* guias = Pagina(0);
        TListaDadoEmpresa lista;
        for (int l : guias->Selecionadas()) {
            TDadoEmpresa dado;
            dado.Chave = Utilitarios().SomenteDigitos(guias->Celula(GuiaChave, l));
            dado.Total = Utilitarios().SomenteDigitos(guias->Celula(GuiaValor, l)).toLongLong() / 100.0;
            dado.Trabalhadores = ConsultaGuias::Detalhes(dado.Chave)->RecordCount();
            lista << dado;
        }
        if (lista.isEmpty())
            return;
        TRelGuiaTotalizadora relatorio;
        relatorio.ImprimirGuias(lista, m_ordemGuias, this);
        return;
    }
    TPaginaConsulta* trabalhadores = Pagina(1);
    if (trabalhadores->Linhas() == 0)
        return;
    TREL_Padrao_Recolhimento comprovante;
    if (trabalhadores->SelecionarTodas->isChecked()) {
        comprovante.ImprimirComprovante(m_guiaDetalhada, nullptr, nullptr, m_ordemTrabalhadores, this);
        return;
    }
    QStringList chaves;
    for (int l : trabalhadores->Selecionadas()) {
        const QDate admissao = QDate::fromString(trabalhadores->Celula(TrabAdmissao, l), QStringLiteral("dd/MM/yyyy"));
        const qint64 pis = Utilitarios().SomenteDigitos(trabalhadores->Celula(TrabPis, l)).toLongLong();
        chaves << QString::number(pis) + admissao.toString(QStringLiteral("yyyy-MM-dd"))
                      + trabalhadores->Celula(TrabCategoria, l);
    }
    comprovante.ImprimirComprovante(m_guiaDetalhada, &chaves, nullptr, m_ordemTrabalhadores, this);
}

void TfrmConsultaGuiasTotal::Selecionar()
{
    TPaginaConsulta* guias = Pagina(0);
    if (guias->Atual() < 0)
        return;
    m_escolhida = guias->Celula(GuiaChave, guias->Atual());
    accept();
}

// ---- The filter -------------------------------------------------------------------------------

TfrmSelecaoGuias::TfrmSelecaoGuias(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSelecaoGuias"));
    setWindowTitle(QStringLiteral("Filtro de Pesquisa de Guia"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    auto* opcoes = new QVBoxLayout(grupo);
    rbProcessadas = new QRadioButton(QStringLiteral("Guias Processadas na TIRVA"), grupo);
    rbInformativas = new QRadioButton(QStringLiteral("Guias de Recolhimento para pagamento"), grupo);
    rbTodas = new QRadioButton(QStringLiteral("Todas Guias"), grupo);
    rbProcessadas->setObjectName(QStringLiteral("rbProcessadas"));
    rbInformativas->setObjectName(QStringLiteral("rbInformativas"));
    rbTodas->setObjectName(QStringLiteral("rbTodas"));
    rbTodas->setChecked(true);
    opcoes->addWidget(rbProcessadas);
    opcoes->addWidget(rbInformativas);
    opcoes->addWidget(rbTodas);
    layout->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto* consultar = new QPushButton(QStringLiteral("&Consultar"), this);
    consultar->setObjectName(QStringLiteral("btnConsultar"));
    consultar->setDefault(true);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(consultar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(consultar, &QPushButton::clicked, this, &TfrmSelecaoGuias::Consultar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The keyboard starts on the option chosen, where the arrows move from.
    rbTodas->setFocus();
}

void TfrmSelecaoGuias::Consultar()
{
    if (!rbProcessadas->isChecked() && !rbInformativas->isChecked() && !rbTodas->isChecked()) {
        Utilitarios().ShowMessage(QStringLiteral("GR0264"), TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
        return;
    }
    const ConsultaGuias::TModo modo = rbProcessadas->isChecked()    ? ConsultaGuias::TModo::Processadas
                                      : rbInformativas->isChecked() ? ConsultaGuias::TModo::Informativas
                                                                    : ConsultaGuias::TModo::Todas;
    setEnabled(false);
    // The consultation takes the filter's place: one window for the clerk to close.
    TfrmConsultaGuiasTotal consulta(modo, parentWidget());
    if (consulta.Carregar() == 0) {
        Utilitarios().ShowMessage(QStringLiteral("GR0087"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                  TBotao::OK);
        setEnabled(true);
        return;
    }
    hide();
    consulta.exec();
    setEnabled(true);
    accept();
}
