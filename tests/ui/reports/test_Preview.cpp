// The preview window as a clerk uses it: paging, the zoom box and its steps,
// and the PDF export with its failures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ApresentadorRoteiro.h"
#include "ImpressaoQt.h"
#include "PdfTeste.h"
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

TEST_F(Preview, ImprimirSemImpressoraMostraACaixaEPreviewContinuaAberto)
{
    if (QPrinterInfo::availablePrinters().size() > 0)
        GTEST_SKIP() << "a printer is installed here";
    bool aberto = false;
    Abrir([&](TfrmPreview& janela) {
        janela.findChild<QToolButton*>(QStringLiteral("btnImprimir"))->click();
        aberto = janela.isVisible();
    });
    EXPECT_TRUE(aberto);
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    EXPECT_EQ(m_roteiro->Mostradas[0].Titulo, QStringLiteral("DALK Eletrônica"));
    EXPECT_EQ(m_roteiro->Mostradas[0].Texto,
              QStringLiteral("Ocorreu um erro ao tentar imprimir. Verifique se existe impressora instalada!"));
}

}  // namespace
