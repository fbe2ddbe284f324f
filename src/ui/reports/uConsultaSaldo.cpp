#include "uConsultaSaldo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>

#include "base/unUtilitarios.h"
#include "registry/unEmpresa.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "reports/unConsultas.h"
#include "reports/unDadosListagens.h"
#include "uCursorEspera.h"
#include "uRelSaldo.h"
#include "uSortStringGrid.h"

namespace {

enum ColunaEmpresa { EmpInscricao, EmpRazao, EmpSaldo, EmpTipo };
enum ColunaConta { CtaPis, CtaNome, CtaAdmissao, CtaCategoria, CtaJuros, CtaSaldo, CtaTipo, CtaInscricao, CtaNumeroTirva, CtaSituacaoPis, CtaCategoriaBruta };

QString Saldo(double valor)
{
    return valor == 0 ? QString() : Utilitarios().FormatarMoeda(valor);
}

}  // namespace

TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(QWidget* pai) : TfrmConsultaSaldoCarregadoIS(0, pai) {}

TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(qint64 pisSelecao, QWidget* pai)
    : TfrmConsultaBase(QStringLiteral("Consulta Saldo Rescisório"), QStringLiteral("SR"), pai), m_pisSelecao(pisSelecao)
{
    setObjectName(QStringLiteral("frmConsultaSaldoCarregadoIS"));
    TPaginaConsulta* empresas = NovaPagina(QStringLiteral("Empresa"),
                                           {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                            QStringLiteral("Saldo Empresa"), QString()},
                                           {EmpTipo});
    empresas->Grade->DefinirEstilo(EmpSaldo, TEstiloOrdenacao::Numerica);
    TPaginaConsulta* contas = NovaPagina(
        QStringLiteral("Trabalhador"),
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Categoria"),
         QStringLiteral("Dt. Créd. Juros"), QStringLiteral("Saldo Rescisório"), QString(), QString(), QString(), QString(),
         QString()},
        {CtaTipo, CtaInscricao, CtaNumeroTirva, CtaSituacaoPis, CtaCategoriaBruta},
        {QStringLiteral("Inscrição"), QStringLiteral("Razão Social")});
    contas->Grade->DefinirEstilo(CtaAdmissao, TEstiloOrdenacao::DataHora);
    contas->Grade->DefinirEstilo(CtaJuros, TEstiloOrdenacao::DataHora);
    contas->Grade->DefinirEstilo(CtaSaldo, TEstiloOrdenacao::Numerica);
}

int TfrmConsultaSaldoCarregadoIS::Carregar()
{
    CursorEspera espera;
    TEmpresa empresas;
    empresas.ListarComSaldo(0, m_pisSelecao == 0, QStringLiteral("EMP.NO_RAZAO_SOCIAL"), m_pisSelecao, 0);
    QList<QStringList> linhas;
    for (empresas.Primeiro(); !empresas.FimDados(); empresas.Proximo()) {
        empresas.CarregarAtual();
        linhas << QStringList{Listagem::InscricaoPorTipo(empresas.TipoInscricao, empresas.Inscricao),
                              empresas.RazaoSocial.toUpper(), Saldo(empresas.SaldoEmpresa),
                              QString::number(empresas.TipoInscricao)};
    }
    TPaginaConsulta* pagina = Pagina(0);
    pagina->Preencher(linhas);
    for (int l = 0; l < pagina->Linhas(); ++l)
        if (QTableWidgetItem* item = pagina->Grade->item(l, EmpSaldo))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_empresaCarregada.clear();
    AtualizarComandos();
    return pagina->Linhas();
}

QString TfrmConsultaSaldoCarregadoIS::OrdemContas() const
{
    const TSortStringGrid* grade = Pagina(1)->Grade;
    QString coluna;
    switch (grade->ColunaOrdenada()) {
    case CtaPis: coluna = QStringLiteral("NU_PIS"); break;
    case CtaNome: coluna = QStringLiteral("NO_EMPREGADO"); break;
    case CtaAdmissao: coluna = QStringLiteral("DT_ADMISSAO_VINCULO"); break;
    case CtaSaldo: coluna = QStringLiteral("VR_SALDO_RESCISORIO"); break;
    default: return QStringLiteral("NO_EMPREGADO ASC");
    }
    return coluna + (grade->OrdemCrescente() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

bool TfrmConsultaSaldoCarregadoIS::PodeEntrar(int pagina)
{
    if (pagina != 1)
        return true;
    if (Pagina(0)->Linhas() == 0)
        return false;
    return CarregarContas();
}

bool TfrmConsultaSaldoCarregadoIS::CarregarContas(bool forcar)
{
    TPaginaConsulta* empresas = Pagina(0);
    const int linha = empresas->Atual();
    if (linha < 0)
        return false;
    const int tipo = empresas->Celula(EmpTipo, linha).toInt();
    const QString numero = Utilitarios().SomenteDigitos(empresas->Celula(EmpInscricao, linha));
    TPaginaConsulta* contas = Pagina(1);
    contas->Identificacao[0]->setText(empresas->Celula(EmpInscricao, linha));
    contas->Identificacao[1]->setText(empresas->Celula(EmpRazao, linha));
    const QString chave = QString::number(tipo) + numero;
    if (!forcar && chave == m_empresaCarregada)
        return true;
    CursorEspera espera;
    TContaSaldoTrabalhador conta;
    QList<QStringList> linhas;
    if (conta.CarregarEmpresa(tipo, numero.toLongLong()))
        for (conta.Primeiro(); !conta.FimDados(); conta.Proximo()) {
            conta.CarregarAtual();
            const TUtilitarios& u = Utilitarios();
            linhas << QStringList{Listagem::Pis(QString::number(conta.PIS)), conta.NomeEmpregado,
                                  u.DataParaTexto(conta.Admissao),
                                  QString::number(conta.Categoria).rightJustified(2, QLatin1Char('0')),
                                  conta.DataCreditoJuros > 0 ? u.DataParaTexto(conta.DataCreditoJuros) : QString(),
                                  Saldo(conta.SaldoRescisorio), QString::number(tipo), numero,
                                  QString::number(conta.NumeroEmpregadoTirva), QString::number(conta.SituacaoPIS),
                                  QString::number(conta.Categoria)};
        }
    contas->Preencher(linhas);
    for (int l = 0; l < contas->Linhas(); ++l)
        if (QTableWidgetItem* item = contas->Grade->item(l, CtaSaldo))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_empresaCarregada = chave;
    return true;
}

void TfrmConsultaSaldoCarregadoIS::Localizar()
{
    QString campo;
    QString valor;
    if (Abas()->currentIndex() != 0
        || !LerChave({QStringLiteral("INSCRICAO"), QStringLiteral("RAZAO"), QStringLiteral("PIS/PASEP")}, campo, valor))
        return;
    TPaginaConsulta* empresas = Pagina(0);
    bool achou = false;
    if (campo == QLatin1String("INSCRICAO")) {
        achou = empresas->SelecionarPrimeira([&](int l) {
            return Utilitarios().SomenteDigitos(empresas->Celula(EmpInscricao, l)).toLongLong() == valor.toLongLong();
        });
    } else if (campo == QLatin1String("RAZAO")) {
        achou = empresas->SelecionarPrimeira(
            [&](int l) { return empresas->Celula(EmpRazao, l).contains(valor, Qt::CaseInsensitive); });
    } else {
        // The employers holding accounts of that PIS; with several the clerk picks one.
        const qint64 pis = Utilitarios().SomenteDigitos(valor).toLongLong();
        QList<QPair<int, qint64>> donos;
        TContaSaldoTrabalhador conta;
        if (conta.CarregarPIS(pis))
            for (conta.Primeiro(); !conta.FimDados(); conta.Proximo()) {
                conta.CarregarAtual();
                const QPair<int, qint64> dono(conta.TipoInscricao, conta.Inscricao);
                if (!donos.contains(dono))
                    donos << dono;
            }
        if (donos.size() > 1) {
            TfrmSelecaoConsultaSaldo selecao(pis, this);
            if (selecao.Carregar() > 0 && selecao.exec() != QDialog::Accepted)
                return;
            donos = {{selecao.TipoEscolhido(), selecao.InscricaoEscolhida()}};
        }
        achou = donos.size() == 1 && MostrarConta(donos.first().first, donos.first().second, pis);
    }
    if (!achou)
        Informar(QStringLiteral("0092"));
}

bool TfrmConsultaSaldoCarregadoIS::MostrarConta(int tipo, qint64 inscricao, qint64 pis)
{
    TPaginaConsulta* empresas = Pagina(0);
    const bool achou = empresas->SelecionarPrimeira([&](int l) {
        return empresas->Celula(EmpTipo, l).toInt() == tipo
               && Utilitarios().SomenteDigitos(empresas->Celula(EmpInscricao, l)).toLongLong() == inscricao;
    });
    if (!achou)
        return false;
    Abas()->setCurrentIndex(1);
    if (Abas()->currentIndex() != 1)
        return false;
    TPaginaConsulta* contas = Pagina(1);
    const QString procurado = Listagem::Pis(QString::number(pis));
    return contas->SelecionarPrimeira([&](int l) { return contas->Celula(CtaPis, l) == procurado; });
}

void TfrmConsultaSaldoCarregadoIS::Excluir()
{
    if (!Confirmar(QStringLiteral("0036")))
        return;
    if (Abas()->currentIndex() == 0)
        ExcluirEmpresa();
    else
        ExcluirConta();
}

void TfrmConsultaSaldoCarregadoIS::ExcluirEmpresa()
{
    TPaginaConsulta* empresas = Pagina(0);
    const int linha = empresas->Atual();
    if (linha < 0)
        return;
    double resto = 0;
    ConsultaSaldo::TResultadoExclusao resultado;
    {
        CursorEspera espera;
        resultado = ConsultaSaldo::ExcluirEmpresa(empresas->Celula(EmpTipo, linha).toInt(),
                                                  Utilitarios().SomenteDigitos(empresas->Celula(EmpInscricao, linha)).toLongLong(),
                                                  &resto);
    }
    switch (resultado) {
    case ConsultaSaldo::TResultadoExclusao::Excluido:
        empresas->Grade->removeRow(linha);
        if (empresas->Linhas() > 0)
            empresas->SelecionarLinha(std::min(linha, empresas->Linhas() - 1));
        m_empresaCarregada.clear();
        Informar(QStringLiteral("0068"));
        break;
    case ConsultaSaldo::TResultadoExclusao::ExcluidoEmParte:
        empresas->Grade->DefinirCelula(EmpSaldo, linha, Saldo(resto));
        m_empresaCarregada.clear();
        Informar(QStringLiteral("0362"));
        break;
    case ConsultaSaldo::TResultadoExclusao::Falhou:
        Informar(QStringLiteral("0381"));
        break;
    }
    AtualizarComandos();
}

void TfrmConsultaSaldoCarregadoIS::ExcluirConta()
{
    TPaginaConsulta* contas = Pagina(1);
    const int linha = contas->Atual();
    if (linha < 0)
        return;
    const TChaveVinculo vinculo{contas->Celula(CtaTipo, linha).toInt(), contas->Celula(CtaInscricao, linha).toLongLong(),
                                Utilitarios().SomenteDigitos(contas->Celula(CtaPis, linha)).toLongLong(),
                                contas->Celula(CtaCategoriaBruta, linha).toInt(),
                                Datas::DeQDate(QDate::fromString(contas->Celula(CtaAdmissao, linha), QStringLiteral("dd/MM/yyyy")))};
    bool fechado = false;
    const bool excluida = ConsultaSaldo::ExcluirConta(vinculo, contas->Celula(CtaNumeroTirva, linha).toLongLong(),
                                                      contas->Celula(CtaSituacaoPis, linha).toInt(), &fechado);
    if (fechado) {
        Informar(QStringLiteral("0231"));
        return;
    }
    if (!excluida)
        return;  // rolled back; the grid keeps its rows
    contas->Grade->removeRow(linha);
    Informar(QStringLiteral("0068"));
    if (contas->Linhas() == 0) {
        Carregar();
        Abas()->setCurrentIndex(0);
    } else {
        contas->SelecionarLinha(std::min(linha, contas->Linhas() - 1));
        Carregar();
    }
}

void TfrmConsultaSaldoCarregadoIS::Imprimir()
{
    if (Abas()->currentIndex() == 0) {
        TPaginaConsulta* empresas = Pagina(0);
        const int linha = empresas->Atual();
        if (linha < 0)
            return;
        CarregarContas();
        TRelSaldoEmpresa relatorio;
        relatorio.Imprimir(empresas->Celula(EmpTipo, linha), Utilitarios().SomenteDigitos(empresas->Celula(EmpInscricao, linha)),
                           OrdemContas(), this);
        return;
    }
    TPaginaConsulta* contas = Pagina(1);
    const int linha = contas->Atual();
    if (linha < 0)
        return;
    TContaSaldoTrabalhador conta;
    conta.CarregarEmpresa(contas->Celula(CtaTipo, linha).toInt(), contas->Celula(CtaInscricao, linha).toLongLong());
    TDadosSaldoTrabalhador dados;
    for (conta.Primeiro(); !conta.FimDados(); conta.Proximo()) {
        conta.CarregarAtual();
        if (conta.NumeroEmpregadoTirva == contas->Celula(CtaNumeroTirva, linha).toLongLong()
            && Listagem::Pis(QString::number(conta.PIS)) == contas->Celula(CtaPis, linha)) {
            dados.NumeroEmpresa = QString::number(conta.NumeroEmpresaTirva);
            dados.Saldo = QString::number(conta.SaldoRescisorio, 'f', 2);
            break;
        }
    }
    dados.InscricaoEmpresa = contas->Celula(CtaInscricao, linha);
    dados.NomeEmpresa = contas->Identificacao[1]->text();
    dados.NumeroTrabalhador = contas->Celula(CtaNumeroTirva, linha);
    dados.Categoria = contas->Celula(CtaCategoria, linha);
    dados.Admissao = contas->Celula(CtaAdmissao, linha);
    dados.NomeTrabalhador = contas->Celula(CtaNome, linha);
    dados.Pis = contas->Celula(CtaPis, linha);
    dados.CreditoJuros = contas->Celula(CtaJuros, linha);
    TRelSaldoTrabalhador relatorio;
    relatorio.Imprimir(dados, this);
}

// ---- The selection window ---------------------------------------------------------------

TfrmSelecaoConsultaSaldo::TfrmSelecaoConsultaSaldo(qint64 pis, QWidget* pai) : TfrmConsultaSaldoCarregadoIS(pis, pai)
{
    setObjectName(QStringLiteral("frmSelecaoConsultaSaldo"));
    setWindowTitle(QStringLiteral("Seleção de Conta Saldo"));
    ModoSelecao();
}

void TfrmSelecaoConsultaSaldo::Selecionar()
{
    TPaginaConsulta* empresas = Pagina(0);
    const int linha = empresas->Atual();
    if (linha < 0)
        return;
    m_tipo = empresas->Celula(EmpTipo, linha).toInt();
    m_inscricao = Utilitarios().SomenteDigitos(empresas->Celula(EmpInscricao, linha)).toLongLong();
    accept();
}
