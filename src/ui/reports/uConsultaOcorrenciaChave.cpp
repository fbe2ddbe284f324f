#include "uConsultaOcorrenciaChave.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/unUtilitarios.h"
#include "reports/unConsultas.h"
#include "reports/unDadosListagens.h"
#include "uCursorEspera.h"
#include "uRelOcorrenciaChaveIdentificacao.h"
#include "uSortStringGrid.h"

namespace {

enum ColunaArquivo { ArqIcone, ArqInscricao, ArqRazao, ArqData, ArqId, ArqEstado };
enum ColunaEmpresa { EmpInscricao, EmpRazao, EmpIdentificador, EmpArquivo, EmpLinha };
enum ColunaTrab { TrabPis, TrabNome, TrabAdmissao, TrabCategoria, TrabChave, TrabMotivo, TrabLinha };

QString Inscricao(int tipo, const QString& numero)
{
    return tipo == 1 ? Utilitarios().FormatarCNPJ(numero) : numero.rightJustified(12, QLatin1Char('0'));
}

// The bank's reason for a worker: its message, unless it is the plain "no
// message" code of a worker that got its key.
QString Motivo(const QString& chave, const QString& codigo, const QString& descricao)
{
    const bool semMensagem = codigo.isEmpty() || codigo.toInt() == 0;
    if (!chave.isEmpty() && semMensagem)
        return QString();
    const QString texto = QString(descricao).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    return semMensagem ? texto : codigo + QStringLiteral(" - ") + texto;
}

}  // namespace

TfrmConsultaOcorrenciaChaveIdentificacao::TfrmConsultaOcorrenciaChaveIdentificacao(QWidget* pai)
    : TfrmConsultaBase(QStringLiteral("Consulta Ocorrência Chave Identificação"), QStringLiteral("GR"), pai)
{
    setObjectName(QStringLiteral("frmConsultaOcorrenciaChaveIdentificacao"));
    TPaginaConsulta* arquivos = NovaPagina(QStringLiteral("Responsável"),
                                           {QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                            QStringLiteral("Data Recebimento"), QString(), QString()},
                                           {ArqId, ArqEstado});
    arquivos->Grade->DefinirEstilo(ArqData, TEstiloOrdenacao::DataHora);
    NovaPagina(QStringLiteral("Empresa"),
               {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Identificador"), QString(),
                QString()},
               {EmpArquivo, EmpLinha}, {QStringLiteral("Inscrição"), QStringLiteral("Razão Social")});
    TPaginaConsulta* trabalhadores =
        NovaPagina(QStringLiteral("Trabalhador"),
                   {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                    QStringLiteral("Categoria"), QStringLiteral("Chave de Identificação"), QStringLiteral("Motivo"),
                    QString()},
                   {TrabLinha}, {QStringLiteral("Inscrição"), QStringLiteral("Razão Social")});
    // The reason takes the room left; its whole text is in the cell's hint.
    trabalhadores->Grade->horizontalHeader()->setSectionResizeMode(TrabMotivo, QHeaderView::Stretch);
    arquivos->Grade->horizontalHeader()->setSectionResizeMode(ArqIcone, QHeaderView::ResizeToContents);
    resize(1000, 480);
    connect(arquivos->Grade, &QTableWidget::itemSelectionChanged, this,
            [this] { btnImprimir->setEnabled(Abas()->currentIndex() != 0 || Pagina(0)->Selecionadas().size() == 1); });
}

int TfrmConsultaOcorrenciaChaveIdentificacao::Carregar()
{
    CursorEspera espera;
    auto dados = ConsultaChave::Arquivos();
    QList<QStringList> linhas;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const QString estado = dados->FieldByName(QStringLiteral("IC_ESTADO_HMLGO")).AsString().trimmed();
        linhas << QStringList{estado == QLatin1String("1")   ? QStringLiteral("Acatado")
                              : estado == QLatin1String("2") ? QStringLiteral("Rejeitado")
                                                             : QString(),
                              Inscricao(dados->FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_RESPONSA")).AsInteger(),
                                        dados->FieldByName(QStringLiteral("NU_INSCRICAO_RESPONSAVEL")).AsString().trimmed()),
                              dados->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed(),
                              Utilitarios().DataParaTexto(dados->FieldByName(QStringLiteral("TS_RETORNO_ARQUIVO")).AsDateTime()),
                              dados->FieldByName(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString().trimmed(), estado};
    }
    TPaginaConsulta* arquivos = Pagina(0);
    arquivos->Preencher(linhas);
    for (int l = 0; l < arquivos->Linhas(); ++l) {
        const QString estado = arquivos->Celula(ArqEstado, l);
        MostrarIcone(arquivos->Grade->item(l, ArqIcone), estado == QLatin1String("1") ? 27 : estado == QLatin1String("2") ? 28 : 0,
                     estado == QLatin1String("1")   ? QStringLiteral("Acatado")
                     : estado == QLatin1String("2") ? QStringLiteral("Rejeitado")
                     : estado == QLatin1String("0") ? QStringLiteral("Sem Procuração")
                                                    : QStringLiteral("Situação desconhecida: ") + estado);
    }
    AtualizarComandos();
    return arquivos->Linhas();
}

int TfrmConsultaOcorrenciaChaveIdentificacao::ArquivoAtual() const
{
    const TPaginaConsulta* arquivos = Pagina(0);
    return arquivos->Celula(ArqId, arquivos->Atual()).toInt();
}

bool TfrmConsultaOcorrenciaChaveIdentificacao::PodeEntrar(int pagina)
{
    TPaginaConsulta* acima = Pagina(pagina - 1);
    if (acima->Selecionadas().size() != 1) {
        Informar(QStringLiteral("0229"));
        return false;
    }
    if (pagina == 1)
        CarregarEmpresas();
    else
        CarregarTrabalhadores();
    return true;
}

void TfrmConsultaOcorrenciaChaveIdentificacao::CarregarEmpresas()
{
    TPaginaConsulta* arquivos = Pagina(0);
    TPaginaConsulta* empresas = Pagina(1);
    empresas->Identificacao[0]->setText(arquivos->Celula(ArqInscricao, arquivos->Atual()));
    empresas->Identificacao[1]->setText(arquivos->Celula(ArqRazao, arquivos->Atual()));
    auto dados = ConsultaChave::Empresas(ArquivoAtual());
    QList<QStringList> linhas;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const qint64 guia = dados->FieldByName(QStringLiteral("NU_IDENTIFICADOR_GUIA")).AsInt64();
        linhas << QStringList{Inscricao(dados->FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")).AsInteger(),
                                        dados->FieldByName(QStringLiteral("NU_INSCRICAO_EMPRESA")).AsString().trimmed()),
                              dados->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed(),
                              guia > 0 ? QString::number(guia) : QString(),
                              dados->FieldByName(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString().trimmed(),
                              QString::number(dados->FieldByName(QStringLiteral("NU_LINHA_ARQUIVO_EMPRESA")).AsInteger())};
    }
    empresas->Preencher(linhas);
}

void TfrmConsultaOcorrenciaChaveIdentificacao::CarregarTrabalhadores()
{
    TPaginaConsulta* empresas = Pagina(1);
    TPaginaConsulta* trabalhadores = Pagina(2);
    const int linha = empresas->Atual();
    trabalhadores->Identificacao[0]->setText(empresas->Celula(EmpInscricao, linha));
    trabalhadores->Identificacao[1]->setText(empresas->Celula(EmpRazao, linha));
    auto dados = ConsultaChave::Trabalhadores(ArquivoAtual(), empresas->Celula(EmpLinha, linha).toInt());
    QList<QStringList> linhas;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const auto texto = [&](const char* coluna) { return dados->FieldByName(QLatin1String(coluna)).AsString().trimmed(); };
        const QString chave = texto("CO_HOMOLOGACAO_TIRVA");
        linhas << QStringList{Listagem::Pis(texto("NU_PIS")), texto("NO_EMPREGADO"),
                              Utilitarios().DataParaTexto(dados->FieldByName(QStringLiteral("DT_ADMISSAO")).AsDateTime()),
                              QString::number(dados->FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger())
                                  .rightJustified(2, QLatin1Char('0')),
                              Listagem::ChaveIdentificacao(chave),
                              Motivo(chave, texto("CO_MENSAGEM"), texto("DE_MENSAGEM")),
                              QString::number(dados->FieldByName(QStringLiteral("NU_LINHA_ARQUIVO_EMPREGADO")).AsInteger())};
    }
    trabalhadores->Preencher(linhas);
    for (int l = 0; l < trabalhadores->Linhas(); ++l)
        if (QTableWidgetItem* motivo = trabalhadores->Grade->item(l, TrabMotivo))
            motivo->setToolTip(motivo->text());
}

void TfrmConsultaOcorrenciaChaveIdentificacao::Localizar()
{
    const int aba = Abas()->currentIndex();
    if (aba == 0)
        return;
    QString campo;
    QString valor;
    const QStringList campos = aba == 1
        ? QStringList{QStringLiteral("INSCRICAO"), QStringLiteral("RAZAO"), QStringLiteral("PIS/PASEP")}
        : QStringList{QStringLiteral("PIS/PASEP"), QStringLiteral("NOME")};
    if (!LerChave(campos, campo, valor))
        return;
    if (campo == QLatin1String("PIS/PASEP")) {
        if (!LocalizarPis(Utilitarios().SomenteDigitos(valor).toLongLong()))
            Informar(QStringLiteral("0092"));
        return;
    }
    TPaginaConsulta* pagina = Pagina(aba);
    const int coluna = campo == QLatin1String("INSCRICAO") ? 0 : 1;
    const qint64 numero = Utilitarios().SomenteDigitos(valor).toLongLong();
    const bool achou = pagina->SelecionarPrimeira([&](int l) {
        const QString texto = pagina->Celula(coluna, l);
        return coluna == 0 ? Utilitarios().SomenteDigitos(texto).toLongLong() == numero
                           : texto.contains(valor, Qt::CaseInsensitive);
    });
    if (!achou)
        Informar(QStringLiteral("0092"));
}

bool TfrmConsultaOcorrenciaChaveIdentificacao::LocalizarPis(qint64 pis)
{
    if (pis <= 0)
        return false;
    const auto selecionarTrabalhador = [this, pis] {
        TPaginaConsulta* trabalhadores = Pagina(2);
        return trabalhadores->SelecionarPrimeira([&](int l) {
            return Utilitarios().SomenteDigitos(trabalhadores->Celula(TrabPis, l)).toLongLong() == pis;
        });
    };
    if (Abas()->currentIndex() == 2 && selecionarTrabalhador())
        return true;
    // The employer holding that PIS first, then the worker on its page.
    const QList<int> linhas = ConsultaChave::EmpresasDoPis(ArquivoAtual(), pis);
    if (linhas.isEmpty())
        return false;
    TPaginaConsulta* empresas = Pagina(1);
    if (!empresas->SelecionarPrimeira([&](int l) { return empresas->Celula(EmpLinha, l).toInt() == linhas.first(); }))
        return false;
    if (Abas()->currentIndex() == 2)
        CarregarTrabalhadores();
    else
        Abas()->setCurrentIndex(2);
    return Abas()->currentIndex() == 2 && selecionarTrabalhador();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::Excluir()
{
    const int aba = Abas()->currentIndex();
    if (aba == 2 || !Confirmar(QStringLiteral("0485")))
        return;
    bool ok = false;
    {
        CursorEspera espera;
        if (aba == 0) {
            QList<int> ids;
            for (int l : Pagina(0)->Selecionadas())
                ids << Pagina(0)->Celula(ArqId, l).toInt();
            ok = ConsultaChave::ExcluirArquivos(ids);
        } else if (Pagina(1)->SelecionarTodas->isChecked()) {
            ok = ConsultaChave::ExcluirArquivos({ArquivoAtual()});
        } else {
            QList<int> linhas;
            for (int l : Pagina(1)->Selecionadas())
                linhas << Pagina(1)->Celula(EmpLinha, l).toInt();
            ok = ConsultaChave::ExcluirEmpresas(ArquivoAtual(), linhas);
        }
    }
    if (!ok)
        return;
    if (Carregar() == 0) {
        reject();
        return;
    }
    Abas()->setCurrentIndex(0);
}

QString TfrmConsultaOcorrenciaChaveIdentificacao::Ordem() const
{
    auto sentido = [](const TSortStringGrid* g) { return g->OrdemCrescente() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); };
    QStringList ordem{QStringLiteral("RESP.NU_IDENTIFICADOR_ARQUIVO")};
    const TSortStringGrid* empresas = Pagina(1)->Grade;
    if (empresas->ColunaOrdenada() == EmpInscricao)
        ordem << QStringLiteral("EMP.NU_INSCRICAO_EMPRESA") + sentido(empresas);
    else if (empresas->ColunaOrdenada() == EmpRazao)
        ordem << QStringLiteral("EMP.NO_RAZAO_SOCIAL") + sentido(empresas);
    else if (empresas->ColunaOrdenada() == EmpIdentificador)
        ordem << QStringLiteral("EMP.NU_IDENTIFICADOR_ARQUIVO") + sentido(empresas);
    ordem << QStringLiteral("EMP.NU_LINHA_ARQUIVO_EMPRESA");
    const TSortStringGrid* trabalhadores = Pagina(2)->Grade;
    const QStringList colunas{QStringLiteral("TRAB.NU_PIS"), QStringLiteral("TRAB.NO_EMPREGADO"),
                              QStringLiteral("TRAB.DT_ADMISSAO"), QStringLiteral("TRAB.NU_CATEGORIA"),
                              QStringLiteral("TRAB.CO_HOMOLOGACAO_TIRVA"), QStringLiteral("TRAB.CO_MENSAGEM")};
    if (trabalhadores->ColunaOrdenada() >= 0 && trabalhadores->ColunaOrdenada() < colunas.size())
        ordem << colunas[trabalhadores->ColunaOrdenada()] + sentido(trabalhadores);
    ordem << QStringLiteral("TRAB.NU_LINHA_ARQUIVO_EMPREGADO");
    return ordem.join(QStringLiteral(", "));
}

void TfrmConsultaOcorrenciaChaveIdentificacao::Imprimir()
{
    const int aba = Abas()->currentIndex();
    const QString arquivo = QString::number(ArquivoAtual());
    QList<Listagem::TSelecaoEmpresa> empresas;
    QList<Listagem::TSelecaoTrabalhador> trabalhadores;
    bool inteiro = false;
    if (aba == 0) {
        if (Pagina(0)->Selecionadas().size() != 1)
            return;
        empresas << Listagem::TSelecaoEmpresa{arquivo, 0};
        inteiro = true;
    } else if (aba == 1) {
        for (int l : Pagina(1)->Selecionadas())
            empresas << Listagem::TSelecaoEmpresa{arquivo, Pagina(1)->Celula(EmpLinha, l).toInt()};
    } else {
        const int linhaEmpresa = Pagina(1)->Celula(EmpLinha, Pagina(1)->Atual()).toInt();
        for (int l : Pagina(2)->Selecionadas())
            trabalhadores << Listagem::TSelecaoTrabalhador{arquivo, linhaEmpresa, Pagina(2)->Celula(TrabLinha, l).toInt()};
    }
    TRelOcorrenciaChaveIdentificacao relatorio;
    bool encontrado = false;
    {
        CursorEspera espera;
        encontrado = relatorio.Consultar(empresas, trabalhadores, inteiro, Ordem());
    }
    if (encontrado)
        relatorio.Imprimir(this);
    else
        TRelPadrao::NadaParaImprimir();
}
