// The preview window as a clerk uses it: paging, the zoom box and its steps,
// and the PDF export with its failures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include "ApresentadorRoteiro.h"
#include "ImpressaoQt.h"
#include "PdfTeste.h"
#include "PlanilhaTeste.h"
#include "VigiaModal.h"
#include "uQReportPreview.h"

namespace {

// A report of a given number of pages, one line each.
class RelatorioPaginas : public TRelatorio {
public:
    explicit RelatorioPaginas(int paginas) : m_paginas(paginas) {}
    TFormatoPagina Formato() const override { return TFormatoPagina::Carta(); }
    void Montar(TCompositor& c) override
    {
        for (int i = 1; i <= m_paginas; ++i) {
            c.QuebrarPagina();
            c.Banda(20, [&](TBanda& b) {
                b.Texto(0, 0, 400, 20, QStringLiteral("Linha %1 de %2").arg(i).arg(c.TotalPaginas()), {10, false, false});
            });
        }
    }

private:
    int m_paginas;
};

TEST(Zoom, PassosDentroDaLista)
{
    struct TCaso {
        int Atual;
        bool DaLista;
        bool Mais;
        int Esperado;
    };
    const QList<TCaso> casos{
        {70, true, true, 85},   {70, true, false, 55},  {500, true, true, 500}, {10, true, false, 10},
        {100, true, true, 200}, {63, false, true, 70},  {63, false, false, 55}, {5, false, false, 10},
        {100, false, true, 200}, {150, false, false, 100}, {150, false, true, 150},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(Zoom::Passo(c.Atual, c.DaLista, c.Mais), c.Esperado) << c.Atual << " " << c.DaLista << " " << c.Mais;
}

class Preview : public ::testing::Test {
protected:
    // Opens the preview of a three-page report and hands the window to `acao`.
    void Abrir(const std::function<void(TfrmPreview&)>& acao)
    {
        RelatorioPaginas relatorio(3);
        TQReportPreview preview;
        preview.Relatorio = &relatorio;
        preview.TituloPreview = QStringLiteral("Relatório");
        preview.DefaultZoom = 100;
        bool visto = false;
        VigiaModal vigia([&](QWidget* janela) {
            if (auto* p = qobject_cast<TfrmPreview*>(janela)) {
                visto = true;
                acao(*p);
                p->reject();
            } else {
                VigiaModal::AcaoPadrao(janela);
            }
        });
        preview.Visualizar();
        EXPECT_TRUE(visto);
        EXPECT_EQ(preview.Paginas(), 3);
        EXPECT_FALSE(preview.Visualizando());
    }

    RoteiroInstalado m_roteiro;
    QTemporaryDir m_pasta;
};

TEST_F(Preview, PaginasEStatus)
{
    Abrir([](TfrmPreview& janela) {
        auto* status = janela.findChild<QLabel*>(QStringLiteral("lblPagina"));
        EXPECT_EQ(status->text(), QStringLiteral("Página 1 de 3"));
        janela.findChild<QToolButton*>(QStringLiteral("btnUltima"))->click();
        EXPECT_EQ(status->text(), QStringLiteral("Página 3 de 3"));
        janela.Proxima();
        EXPECT_EQ(janela.PaginaAtual(), 3);
        janela.findChild<QToolButton*>(QStringLiteral("btnAnterior"))->click();
        EXPECT_EQ(janela.PaginaAtual(), 2);
        janela.Primeira();
        janela.Anterior();
        EXPECT_EQ(status->text(), QStringLiteral("Página 1 de 3"));
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relatório"));
    });
}

TEST_F(Preview, CaixaDeZoomAceitaTresDigitosEEnter)
{
    Abrir([](TfrmPreview& janela) {
        auto* caixa = janela.findChild<QComboBox*>(QStringLiteral("cbxZoom"));
        EXPECT_EQ(caixa->currentText(), QStringLiteral("100%"));
        caixa->lineEdit()->selectAll();
        QTest::keyClicks(caixa->lineEdit(), QStringLiteral("6a3x99"));
        EXPECT_EQ(caixa->lineEdit()->text(), QStringLiteral("639"));
        caixa->lineEdit()->selectAll();
        QTest::keyClicks(caixa->lineEdit(), QStringLiteral("63"));
        QTest::keyClick(caixa->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(janela.ZoomAtual(), 63);
        EXPECT_EQ(caixa->currentText(), QStringLiteral("63%"));
        janela.MaisZoom();
        EXPECT_EQ(janela.ZoomAtual(), 70);
        janela.MenosZoom();
        EXPECT_EQ(janela.ZoomAtual(), 55);
    });
}

// "Arquivo" > "Exportar PDF..." (Ctrl+S) proposes the report's name and the
// day; once the file is written, Escape closes the preview.
TEST_F(Preview, ExportarPdfPeloMenuComONomeDoRelatorio)
{
    const QString arquivo = m_pasta.filePath(QStringLiteral("empresas.pdf"));
    m_roteiro->Arquivos << arquivo;
    bool fechou = false;
    Abrir([&fechou](TfrmPreview& janela) {
        auto* acao = janela.findChild<QAction*>(QStringLiteral("actExportarPdf"));
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(acao->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        EXPECT_TRUE(janela.findChild<QMenu*>()->actions().contains(acao));
        // A shortcut reaches only the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        QTest::keyClick(&janela, Qt::Key_S, Qt::ControlModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), &janela);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        fechou = !janela.isVisible() && janela.result() == QDialog::Rejected;
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(PaginasPdf(arquivo), 3);
    ASSERT_EQ(m_roteiro->PedidosArquivo.size(), 1);
    const TPedidoArquivo& pedido = m_roteiro->PedidosArquivo.first();
    EXPECT_EQ(pedido.Titulo, QStringLiteral("Exportar relatório para formato pdf"));
    EXPECT_EQ(pedido.NomeSugerido,
              QStringLiteral("Relatório ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + ".pdf");
}

TEST(NomePdf, NomeDoRelatorioEDia)
{
    const QDate dia(2024, 5, 10);
    const struct {
        const char* Nome;
        const char* Arquivo;
    } casos[] = {
        {"RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE", "Relação das empresas constantes na base 10-05-2024.pdf"},
        {"INFORMAÇÃO DE SALDO RESCISÓRIO (LEI 8.036/90 - Art. 18)",
         "Informação de saldo rescisório (lei 8.036-90 - art. 18) 10-05-2024.pdf"},
        {"  A:B*C?  ", "A-b-c- 10-05-2024.pdf"},
        {"", "Relatório 10-05-2024.pdf"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(NomeArquivoPdf(QString::fromUtf8(caso.Nome), dia), QString::fromUtf8(caso.Arquivo)) << caso.Nome;
}

TEST_F(Preview, ExportarPdfGravaOuDizPorqueNao)
{
    const QString bom = m_pasta.path() + QStringLiteral("/RelatorioRUVO.pdf");
    m_roteiro->Arquivos << bom << QStringLiteral("/nao/existe/x.pdf") << QStringLiteral("  ");
    Abrir([](TfrmPreview& janela) {
        janela.findChild<QToolButton*>(QStringLiteral("btnExportarPdf"))->click();
        janela.ExportarPdf();
        janela.ExportarPdf();
    });
    EXPECT_EQ(PaginasPdf(bom), 3);
    EXPECT_TRUE(TextoPaginaPdf(bom, 2).contains(QStringLiteral("Linha 2 de 3")));
    // The failed export says so; the blank name writes nothing and says nothing.
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(m_roteiro->Mostradas[0].Texto.contains(QStringLiteral("/nao/existe/x.pdf")));
}

}  // namespace

namespace {

TEST_F(Preview, ImprimirSemServicoDeImpressaoMostraACaixaComOMotivo)
{
    // A print service that is not there: a socket nobody listens on.
    const QByteArray anterior = qgetenv("CUPS_SERVER");
    const bool tinha = qEnvironmentVariableIsSet("CUPS_SERVER");
    const QString socket = m_pasta.filePath(QStringLiteral("sem-cups.sock"));
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    bool aberto = false;
    Abrir([&](TfrmPreview& janela) {
        janela.findChild<QToolButton*>(QStringLiteral("btnImprimir"))->click();
        aberto = janela.isVisible();
    });
    if (tinha)
        qputenv("CUPS_SERVER", anterior);
    else
        qunsetenv("CUPS_SERVER");
    EXPECT_TRUE(aberto);
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Titulo, QStringLiteral("DALK Eletrônica"));
    EXPECT_EQ(m_roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    // The program's box, and why: the service is not running.
    const QString texto = m_roteiro->Mostradas[0].Texto;
    EXPECT_TRUE(texto.startsWith(
        QStringLiteral("Ocorreu um erro ao tentar imprimir. Verifique se existe impressora instalada!\n\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RE0790"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(socket)) << texto.toStdString();
}

// A report with rows: Exportar > Planilha XLSX / CSV proposes its name and
// the day, and writes the rows owner-only; a report without rows offers none.
class RelatorioComLinhas : public RelatorioPaginas {
public:
    RelatorioComLinhas() : RelatorioPaginas(1) {}
    QString Nome() const override { return QStringLiteral("RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE"); }
    bool TemPlanilha() const override { return true; }
    std::optional<TPlanilha> Planilha() override
    {
        TPlanilha p(QStringLiteral("Empresas"), {{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("SALDO"), TTipoColuna::Valor}});
        p.Adicionar({TPlanilha::Texto(QStringLiteral("01.234.567/0001-90")), TPlanilha::Valor(1234.5)});
        return p;
    }
};

TEST_F(Preview, ExportarPlanilhaPeloMenuComONomeEODia)
{
    const QString xlsx = m_pasta.filePath(QStringLiteral("empresas.xlsx"));
    const QString csv = m_pasta.filePath(QStringLiteral("empresas.csv"));
    m_roteiro->Arquivos << xlsx << csv;
    RelatorioComLinhas relatorio;
    TQReportPreview preview;
    preview.Relatorio = &relatorio;
    const mode_t anterior = ::umask(0);
    {
        VigiaModal vigia([&](QWidget* janela) {
            if (auto* p = qobject_cast<TfrmPreview*>(janela)) {
                auto* botao = p->findChild<QToolButton*>(QStringLiteral("btnExportarPlanilha"));
                ASSERT_NE(botao, nullptr);
                EXPECT_TRUE(botao->isEnabled());
                EXPECT_EQ(botao->menu()->actions().size(), 2);
                p->findChild<QAction*>(QStringLiteral("actExportarXlsx"))->trigger();
                p->findChild<QAction*>(QStringLiteral("actExportarCsv"))->trigger();
                p->reject();
            } else {
                VigiaModal::AcaoPadrao(janela);
            }
        });
        preview.Visualizar();
    }
    ::umask(anterior);
    ASSERT_EQ(m_roteiro->PedidosArquivo.size(), 2);
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(m_roteiro->PedidosArquivo[0].NomeSugerido, QStringLiteral("Relação das empresas constantes na base ") + dia + ".xlsx");
    EXPECT_EQ(m_roteiro->PedidosArquivo[1].NomeSugerido, QStringLiteral("Relação das empresas constantes na base ") + dia + ".csv");
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    for (const QString& arquivo : {xlsx, csv}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &info), 0) << arquivo.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << arquivo.toStdString();
    }
    EXPECT_EQ(LerCsv(csv).Linhas.value(1), (QStringList{"01.234.567/0001-90", "1234,50"}));

    // Without rows, no spreadsheet.
    Abrir([](TfrmPreview& janela) {
        EXPECT_FALSE(janela.findChild<QAction*>(QStringLiteral("actExportarXlsx"))->isEnabled());
        EXPECT_FALSE(janela.findChild<QToolButton*>(QStringLiteral("btnExportarPlanilha"))->isEnabled());
    });
}

// The PDF holds names, PIS numbers and birth dates: owner-only even under a
// umask of 000.
TEST_F(Preview, PdfExportadoSoDoDono)
{
    const QString arquivo = m_pasta.filePath(QStringLiteral("dono.pdf"));
    m_roteiro->Arquivos << arquivo;
    const mode_t anterior = ::umask(0);
    Abrir([](TfrmPreview& janela) { janela.ExportarPdf(); });
    ::umask(anterior);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
