// Printing on paper through a real print service: the guide fitted to the
// paper as a whole, its bar code checked against what the banks' readers
// read, the printer, paper and copies remembered per report kind; and a
// private cupsd with a cups-pdf printer, through which the guides of a
// closing are printed from the command line and from the print dialog, and
// read back from the PDF the printer wrote: every bar code scans to the
// stored one, every amount is the stored one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CupsTeste.h"
#include "GuiasTeste.h"
#include "ImpressaoQt.h"
#include "PdfTeste.h"
#include "RuvoCliTeste.h"
#include "VigiaModal.h"
#include "base/unUtilitarios.h"
#include "reports/unDadosGuia.h"
#include "uCodigoBarras.h"
#include "uImpressao.h"
#include "uPreferenciasImpressao.h"
#include "uQReportPreview.h"
#include "uRelGuiaTotalizadora.h"

namespace {

using ServicoImpressao::TPapel;

// Papers as printers report them (millimetres, printable margins).
TPapel Papel(const char* legenda, double largura, double altura, double margem)
{
    TPapel p;
    p.Nome = QString::fromLatin1(legenda);
    p.Legenda = p.Nome;
    p.TamanhoMm = QSizeF(largura, altura);
    p.MargensMm = QMarginsF(margem, margem, margem, margem);
    return p;
}

// The guide page holds what it prints inside 5 mm margins: 200 x 310 mm.
TEST(Encaixe, GuiaA100PorCentoOuReduzidaPorInteiro)
{
    struct TCaso {
        TPapel Papel;
        double Escala;
    };
    const QList<TCaso> casos{
        {Papel("Legal", 215.9, 355.6, 4.23), 1.0},
        {Papel("Oficio", 215.9, 330.2, 4.23), 1.0},
        {Papel("A4", 210, 297, 0), 297.0 / 310},
        {Papel("A4", 210, 297, 4.23), (297 - 2 * 4.23) / 310},
        {Papel("Letter", 215.9, 279.4, 4.23), (279.4 - 2 * 4.23) / 310},
        {Papel("A5", 148, 210, 3), (210 - 6.0) / 310},
    };
    const TFormatoPagina guia = TFormatoPagina::Guia();
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Papel.Legenda.toStdString());
        const TEncaixe e = Impressao::Encaixar(guia, c.Papel, 600);
        EXPECT_NEAR(e.Escala, c.Escala, 1e-9);
        // What the page prints lands inside the printable area, centred across
        // when reduced.
        const QRectF conteudo(QPointF(5, 5) * e.Escala + e.OrigemMm, QSizeF(200, 310) * e.Escala);
        const QRectF imprimivel(QPointF(c.Papel.MargensMm.left(), c.Papel.MargensMm.top()),
                                c.Papel.TamanhoMm - QSizeF(2 * c.Papel.MargensMm.left(), 2 * c.Papel.MargensMm.top()));
        EXPECT_TRUE(imprimivel.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(conteudo));
        if (c.Escala < 1)
            EXPECT_NEAR(conteudo.center().x(), imprimivel.center().x(), 1e-6);
        else
            EXPECT_EQ(e.OrigemMm, QPointF(0, 0));  // where its own margins put it
    }
    // A landscape listing on a sheet turned the same way: 100 %, moved only as
    // far as the printer's margin asks.
    const TEncaixe listagem = Impressao::Encaixar(TFormatoPagina::CartaPaisagem(), Papel("A4", 210, 297, 4.23), 0);
    EXPECT_EQ(listagem.Escala, 1.0);
    EXPECT_NEAR(listagem.OrigemMm.y(), (210 - 4.23) - (215.9 - 10), 1e-6);
    EXPECT_EQ(listagem.OrigemMm.x(), 0.0);
}

// Fitted to the printer's dots, every narrow bar is as wide as every other
// and every wide one three times that.
TEST(CodigoBarras, BarrasEmPontosInteirosDaImpressora)
{
    const QString codigo = GuiasTeste::CodigoBarras(123456, QStringLiteral("20240520"), QStringLiteral("01234567000190001"));
    EXPECT_EQ(LarguraInterleaved2de5(44), 405);
    for (const double pontosPorPixel : {300 * 0.958 / 96, 600 * 0.874 / 96, 1200 / 96.0, 203 * 0.93 / 96}) {
        SCOPED_TRACE(pontosPorPixel);
        const double modulo = ModuloNosPontos(1.0, pontosPorPixel);
        const double pontosModulo = modulo * pontosPorPixel;
        EXPECT_NEAR(pontosModulo, std::round(pontosModulo), 1e-9);
        const QVector<QRectF> barras = BarrasInterleaved2de5(codigo, modulo, 50);
        ASSERT_FALSE(barras.isEmpty());
        EXPECT_NEAR(barras.last().right(), 405 * modulo, 1e-6);
        for (const QRectF& barra : barras) {
            const double largura = barra.width() * pontosPorPixel;
            EXPECT_TRUE(std::fabs(largura - pontosModulo) < 1e-6 || std::fabs(largura - 3 * pontosModulo) < 1e-6)
                << largura;
        }
    }
}

class GuiaNoPapel : public ::testing::Test {
protected:
    GuiaNoPapel()
    {
        m_linha = GuiasTeste::LinhaDigitavel(
            GuiasTeste::CodigoBarras(123456, QStringLiteral("20240520"), QStringLiteral("01234567000190001")));
        GuiasTeste::Cabecalho(m_banco.Conexao(), {m_linha, 1, 1234567000190, QStringLiteral("PADARIA D'ÁVILA LTDA")});
        TRelGuiaTotalizadora guia;
        guia.Carregar(Guia::ListaGuias(), QString());
        m_documento = guia.Preparar();
        for (const TElementoRel& e : m_documento.Paginas.value(0).Elementos)
            if (e.Tipo == TTipoElemento::CodigoBarras)
                m_codigo = e;
    }

    BancoTeste m_banco;
    QString m_linha;
    TDocumentoRel m_documento;
    TElementoRel m_codigo;
};

// What reaches the paper, for the papers a clerk has: the bar code of a guide
// on A4 or Letter keeps a narrow bar of 0.254 mm on a 300 or 600 dpi printer;
// on A5 and smaller it would fall below 0.20 mm, and the guide is refused.
TEST_F(GuiaNoPapel, CodigoMedidoNoPapelERecusadoAbaixoDoMinimo)
{
    ASSERT_EQ(m_codigo.Tipo, TTipoElemento::CodigoBarras);
    EXPECT_EQ(m_codigo.Texto, Guia::CodigoBarrasDaLinha(m_linha));
    struct TCaso {
        TPapel Papel;
        int Dpi;
        double ModuloMm;
        const char* Falha;
    };
    const QList<TCaso> casos{
        {Papel("Legal", 215.9, 355.6, 4.23), 600, 6 * 25.4 / 600, ""},
        {Papel("Legal", 215.9, 355.6, 4.23), 0, 25.4 / 96, ""},
        {Papel("A4", 210, 297, 0), 300, 3 * 25.4 / 300, ""},
        {Papel("A4", 210, 297, 4.23), 600, 6 * 25.4 / 600, ""},
        {Papel("A4", 210, 297, 4.23), 0, 25.4 / 96 * (297 - 8.46) / 310, ""},
        {Papel("Letter", 215.9, 279.4, 4.23), 300, 3 * 25.4 / 300, ""},
        {Papel("A5", 148, 210, 4.23), 300, 2 * 25.4 / 300, "RE0795"},
        {Papel("A5", 148, 210, 4.23), 0, 25.4 / 96 * (210 - 8.46) / 310, "RE0795"},
        {Papel("A6", 105, 148, 0), 600, 3 * 25.4 / 600, "RE0795"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Papel.Legenda.toStdString() + " " + std::to_string(c.Dpi));
        const TEncaixe encaixe = Impressao::Encaixar(m_documento.Formato, c.Papel, c.Dpi);
        const Impressao::TCodigoNoPapel medida =
            Impressao::MedirCodigo(m_codigo, encaixe, c.Papel, m_documento.Formato.Orientacao);
        EXPECT_NEAR(medida.ModuloMm, c.ModuloMm, 1e-9);
        ServicoImpressao::TFalha falha;
        EXPECT_EQ(Impressao::VerificarCodigos(m_documento, {}, encaixe, c.Papel, falha), *c.Falha == 0);
        EXPECT_EQ(falha.Codigo, QLatin1String(c.Falha));
        if (*c.Falha == 0) {
            EXPECT_GE(medida.ZonaMm, 10 * medida.ModuloMm);
        }
    }
    // Blank paper either side is part of the code: a margin narrower than ten
    // narrow bars refuses it too.
    TDocumentoRel apertado = m_documento;
    for (TElementoRel& e : apertado.Paginas[0].Elementos)
        if (e.Tipo == TTipoElemento::CodigoBarras)
            e.Livre = e.Area.adjusted(-3, 0, 3, 0);
    ServicoImpressao::TFalha falha;
    const TPapel legal = Papel("Legal", 215.9, 355.6, 4.23);
    EXPECT_FALSE(Impressao::VerificarCodigos(apertado, {}, Impressao::Encaixar(apertado.Formato, legal, 600), legal, falha));
    EXPECT_EQ(falha.Codigo, QStringLiteral("RE0796"));
}

TEST(PreferenciasImpressao, UmaEscolhaPorTipoDeRelatorioSoDoDono)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("DALK/impressao.ini"));
    const mode_t anterior = ::umask(0);
    EXPECT_TRUE(PreferenciasImpressao::Gravar(QStringLiteral("Guia de Recolhimento"), {QStringLiteral("LASER-1"),
                                                                                        QStringLiteral("Legal"), 2},
                                              arquivo));
    EXPECT_TRUE(PreferenciasImpressao::Gravar(QStringLiteral("RELAÇÃO = EMPRESAS"), {QStringLiteral("JATO|2"),
                                                                                     QString(), 1},
                                              arquivo));
    // A second choice for the guide replaces the first, and only it.
    EXPECT_TRUE(PreferenciasImpressao::Gravar(QStringLiteral("Guia de Recolhimento"), {QStringLiteral("LASER-2"),
                                                                                        QStringLiteral("A4"), 3},
                                              arquivo));
    ::umask(anterior);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const TPreferenciaImpressao guia = PreferenciasImpressao::Ler(QStringLiteral("Guia de Recolhimento"), arquivo);
    EXPECT_EQ(guia.Impressora, QStringLiteral("LASER-2"));
    EXPECT_EQ(guia.Papel, QStringLiteral("A4"));
    EXPECT_EQ(guia.Copias, 3);
    const TPreferenciaImpressao lista = PreferenciasImpressao::Ler(QStringLiteral("RELAÇÃO = EMPRESAS"), arquivo);
    EXPECT_EQ(lista.Impressora, QStringLiteral("JATO2"));
    EXPECT_EQ(lista.Copias, 1);
    const TPreferenciaImpressao nenhuma = PreferenciasImpressao::Ler(QStringLiteral("Outro"), arquivo);
    EXPECT_TRUE(nenhuma.Impressora.isEmpty() && nenhuma.Papel.isEmpty());
    EXPECT_EQ(nenhuma.Copias, 1);
}

// ---- Through a real print service ------------------------------------------------------------

using RetornoTeste::TSaida;

// The job number ruvo-cli printed ("... trabalho N").
int Trabalho(const TSaida& s)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("trabalho (\\d+)$")).match(s.Linhas.value(s.Linhas.size() - 1));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString TamanhoPagina(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)")).match(QString::fromUtf8(info.readAll()));
    return m.captured(1);
}

// A closing through the bank's stand-in, its processed guides received: the
// guides of a closing, as a clerk prints them.
class ImpressaoCups : public RuvoCliTeste {
protected:
    void SetUp() override
    {
        if (!m_cups.Rodando())
            GTEST_SKIP() << "cupsd cannot run here: " << m_cups.Motivo().toStdString();
    }

    void FecharEReceber()
    {
        Fechar();
        if (HasFatalFailure())
            return;
        TSaida s = Banco({QStringLiteral("--banco"), QStringLiteral("237"), QStringLiteral("--agencia"),
                          QStringLiteral("01234"), QStringLiteral("--quitacao"), QStringLiteral("06/03/2015")});
        ASSERT_EQ(s.Codigo, 0) << Texto(s);
        s = Cli({QStringLiteral("receber"), QStringLiteral("--pasta-banco"), Nux()});
        ASSERT_EQ(s.Codigo, 0) << Texto(s);
        // Two more guides of other employers, stored as the import stores them.
        for (const auto& [centavos, livre, nome] :
             {std::tuple{98765LL, "98765432000198003", "BETA SERVIÇOS D'OESTE"},
              std::tuple{12345678LL, "01234567000190004", "GAMA COMÉRCIO"}}) {
            const QString linha = GuiasTeste::LinhaDigitavel(
                GuiasTeste::CodigoBarras(centavos, QStringLiteral("20150306"), QString::fromLatin1(livre)));
            GuiasTeste::Cabecalho(banco.Conexao(), {linha, 1, QString::fromLatin1(livre).left(14).toLongLong(),
                                                    QString::fromUtf8(nome)});
            GuiasTeste::Detalhe(banco.Conexao(), {linha, 12034567899, QStringLiteral("2014-01-02"), 1,
                                                  QStringLiteral("ANA"), centavos / 400.0, 0.0});
        }
    }

    // What the guides hold, by bar code: their digitable line and their
    // total, from the list the printed guides are made from.
    struct TGuiaGuardada {
        QString Linha;
        QString Total;
    };
    QMap<QString, TGuiaGuardada> Guardadas()
    {
        QMap<QString, TGuiaGuardada> guias;
        for (const TDadoEmpresa& d : Guia::ListaGuias())
            guias.insert(Guia::CodigoBarrasDaLinha(d.Chave), {d.Chave, Utilitarios().FormatarMoeda(d.Total)});
        return guias;
    }

    // Every page of the printed PDF: one guide each, its bar code scanning to
    // a stored one, with that guide's digitable line and total printed on it.
    void ConferirPaginas(const QString& pdf, const QMap<QString, TGuiaGuardada>& guias, int copias)
    {
        // The bar code is on the lower half of every guide.
        const QList<QStringList> codigos = CodigosPaginasPdf(pdf, 0.5);
        const QStringList textos = TextosPaginasPdf(pdf);
        ASSERT_EQ(codigos.size(), guias.size() * copias);
        ASSERT_EQ(textos.size(), codigos.size());
        QStringList lidos;
        for (int i = 0; i < codigos.size(); ++i) {
            SCOPED_TRACE(i + 1);
            ASSERT_EQ(codigos[i].size(), 1) << codigos[i].join(' ').toStdString();
            ASSERT_TRUE(codigos[i][0].startsWith(QStringLiteral("I2/5:")));
            const QString codigo = codigos[i][0].mid(5);
            ASSERT_TRUE(guias.contains(codigo)) << codigo.toStdString();
            const QString& texto = textos[i];
            EXPECT_TRUE(texto.contains(guias.value(codigo).Total))
                << guias.value(codigo).Total.toStdString() << " in:\n" << texto.toStdString();
            for (const QString& grupo : Guia::GruposLinha(guias.value(codigo).Linha))
                EXPECT_TRUE(texto.contains(grupo)) << grupo.toStdString() << " in:\n" << texto.toStdString();
            lidos << codigo;
        }
        lidos.removeDuplicates();
        EXPECT_EQ(lidos.size(), guias.size());
    }

    CupsTeste m_cups;
};

TEST_F(ImpressaoCups, GuiasDeUmFechamentoImpressasComCodigoEValores)
{
    if (!m_cups.ImprimePdf())
        GTEST_SKIP() << m_cups.Motivo().toStdString();
    FecharEReceber();
    if (HasFatalFailure())
        return;
    const QMap<QString, TGuiaGuardada> totais = Guardadas();
    ASSERT_EQ(totais.size(), 3);

    // The printer's default paper (A4, no margins): reduced as a whole.
    TSaida s = Cli({QStringLiteral("guias"), QStringLiteral("--imprimir"), QStringLiteral("--impressora"),
                    CupsTeste::Impressora()});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_TRUE(s.Linhas.last().contains(QStringLiteral("papel A4 a 96 %, 3 página(s), 1 cópia(s)"))) << Texto(s);
    const QString a4 = pasta.filePath(QStringLiteral("a4.pdf"));
    QString erro;
    ASSERT_TRUE(m_cups.PdfDoTrabalho(Trabalho(s), a4, &erro)) << erro.toStdString();
    EXPECT_EQ(TamanhoPagina(a4), QStringLiteral("595 x 842"));
    ConferirPaginas(a4, totais, 1);

    // Legal holds the guide's page: 100 %; two copies.
    s = Cli({QStringLiteral("guias"), QStringLiteral("--imprimir"), QStringLiteral("--impressora"), CupsTeste::Impressora(),
             QStringLiteral("--papel"), QStringLiteral("Legal"), QStringLiteral("--copias"), QStringLiteral("2")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    EXPECT_TRUE(s.Linhas.last().contains(QStringLiteral("papel Legal a 100 %, 3 página(s), 2 cópia(s)"))) << Texto(s);
    const QString legal = pasta.filePath(QStringLiteral("legal.pdf"));
    ASSERT_TRUE(m_cups.PdfDoTrabalho(Trabalho(s), legal, &erro)) << erro.toStdString();
    EXPECT_EQ(TamanhoPagina(legal), QStringLiteral("612 x 1008"));
    ConferirPaginas(legal, totais, 2);
}

// What stops a print says so, and nothing reaches the printer.
TEST_F(ImpressaoCups, RecusasDizemPorque)
{
    TSaida s = Cli({QStringLiteral("guias"), QStringLiteral("--pdf"), pasta.filePath(QStringLiteral("nada.pdf"))});
    ASSERT_EQ(s.Codigo, 1);  // no guide yet
    const QString linha = GuiasTeste::LinhaDigitavel(
        GuiasTeste::CodigoBarras(123456, QStringLiteral("20240520"), QStringLiteral("01234567000190001")));
    GuiasTeste::Cabecalho(banco.Conexao(), {linha, 1, 1234567000190, QStringLiteral("PADARIA D'ÁVILA LTDA")});
    const QStringList imprimir{QStringLiteral("guias"), QStringLiteral("--imprimir")};
    const int antes = m_cups.Trabalhos().size();
    struct TCaso {
        QStringList Opcoes;
        const char* Codigo;
        const char* Trecho;
    };
    const QList<TCaso> casos{
        {{"--impressora", "NAO-EXISTE"}, "RE0791", "NAO-EXISTE"},
        {{"--impressora", CupsTeste::Impressora(), "--papel", "A5"}, "RE0795", "A5"},
        {{"--impressora", CupsTeste::Impressora(), "--papel", "Papel-Que-Nao-Ha"}, "RE0794", "Papel-Que-Nao-Ha"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Opcoes.join(' ').toStdString());
        s = Cli(imprimir + c.Opcoes);
        EXPECT_EQ(s.Codigo, 1) << Texto(s);
        EXPECT_TRUE(s.Erros.contains(QLatin1String(c.Codigo))) << s.Erros.toStdString();
        EXPECT_TRUE(s.Erros.contains(QLatin1String(c.Trecho))) << s.Erros.toStdString();
    }
    EXPECT_EQ(m_cups.Trabalhos().size(), antes);

    // Two guides a sheet would shrink the bar code past the check: refused,
    // while a listing prints two pages a sheet.
    TRelGuiaTotalizadora guia;
    guia.Carregar(Guia::ListaGuias(), QString());
    Impressao::TPedido pedido;
    pedido.Impressora = CupsTeste::Impressora();
    pedido.PorFolha = 2;
    const Impressao::TResultado recusado = Impressao::Imprimir(guia.Preparar(), pedido);
    EXPECT_FALSE(recusado.Impresso);
    EXPECT_EQ(recusado.Falha.Codigo, QStringLiteral("RE0798"));
    EXPECT_EQ(m_cups.Trabalhos().size(), antes);
    if (m_cups.ImprimePdf()) {
        TDocumentoRel listagem;
        listagem.Titulo = QStringLiteral("Listagem");
        listagem.Formato = TFormatoPagina::Carta();
        listagem.Paginas.resize(2);
        const Impressao::TResultado impresso = Impressao::Imprimir(listagem, pedido);
        ASSERT_TRUE(impresso.Impresso) << impresso.Falha.Codigo.toStdString();
        const QString pdf = pasta.filePath(QStringLiteral("duas.pdf"));
        QString erro;
        ASSERT_TRUE(m_cups.PdfDoTrabalho(impresso.Trabalho, pdf, &erro)) << erro.toStdString();
        EXPECT_EQ(PaginasPdf(pdf), 1);
    }
    const int depois = m_cups.Trabalhos().size();

    // A printer that takes no more jobs refuses this one.
    ASSERT_TRUE(m_cups.Recusar());
    s = Cli(imprimir + QStringList{QStringLiteral("--impressora"), CupsTeste::Impressora()});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("RE0793"))) << s.Erros.toStdString();
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("not accepting jobs"))) << s.Erros.toStdString();
    EXPECT_EQ(m_cups.Trabalhos().size(), depois);

    // A print service that stopped.
    m_cups.Parar();
    s = Cli(imprimir + QStringList{QStringLiteral("--impressora"), CupsTeste::Impressora()});
    EXPECT_EQ(s.Codigo, 1);
    EXPECT_TRUE(s.Erros.contains(QStringLiteral("RE0790"))) << s.Erros.toStdString();
    EXPECT_TRUE(s.Erros.contains(m_cups.Socket())) << s.Erros.toStdString();
}

// As a clerk prints: the preview's "Imprimir..." opens the print dialog, the
// printer is chosen there, the guide comes out of it; the choice is kept for
// the guides, and the tool button prints with it at once.
TEST_F(ImpressaoCups, PeloDialogoDeImpressaoELembrado)
{
    if (!m_cups.ImprimePdf())
        GTEST_SKIP() << m_cups.Motivo().toStdString();
    FecharEReceber();
    if (HasFatalFailure())
        return;
    const QMap<QString, TGuiaGuardada> totais = Guardadas();
    RoteiroInstalado roteiro;
    const TVisualizador anterior = InstalarPreview();
    QString impressoraNoDialogo;
    bool dialogoVisto = false;
    VigiaModal vigia([&](QWidget* janela) {
        if (auto* preview = qobject_cast<TfrmPreview*>(janela)) {
            // Outside the watcher's own timer, which fires again only once this returns.
            QTimer::singleShot(0, preview, [preview] {
                preview->ImprimirComDialogo();
                preview->findChild<QToolButton*>(QStringLiteral("btnImprimir"))->click();
                preview->reject();
            });
        } else if (qobject_cast<QProgressDialog*>(janela)) {
            // The print's own progress: it closes by itself.
        } else if (auto* dialogo = qobject_cast<QPrintDialog*>(janela)) {
            dialogoVisto = true;
            auto* impressoras = dialogo->findChild<QComboBox*>(QStringLiteral("printers"));
            if (impressoras) {
                impressoras->setCurrentIndex(impressoras->findText(CupsTeste::Impressora()));
                impressoraNoDialogo = impressoras->currentText();
            }
            dialogo->accept();
        } else {
            VigiaModal::AcaoPadrao(janela);
        }
    });
    TRelGuiaTotalizadora guias;
    EXPECT_TRUE(guias.ImprimirGuias(Guia::ListaGuias(), QStringLiteral("NU_INSCRICAO_GUIA")));
    InstalarVisualizador(anterior);
    EXPECT_TRUE(dialogoVisto);
    EXPECT_EQ(impressoraNoDialogo, CupsTeste::Impressora());
    EXPECT_TRUE(roteiro->Mostradas.isEmpty()) << roteiro->Mostradas.value(0).Texto.toStdString();

    // The choice, kept for the guides in the data folder.
    const TPreferenciaImpressao escolhida = PreferenciasImpressao::Ler(guias.Nome());
    EXPECT_EQ(escolhida.Impressora, CupsTeste::Impressora());
    EXPECT_EQ(escolhida.Copias, 1);

    // Two jobs: the dialog's and the tool button's, each a whole set of guides.
    QList<int> trabalhos;
    for (const QString& linha : m_cups.Trabalhos()) {
        const QRegularExpressionMatch m =
            QRegularExpression(CupsTeste::Impressora() + QStringLiteral("-(\\d+) ")).match(linha);
        if (m.hasMatch())
            trabalhos << m.captured(1).toInt();
    }
    ASSERT_EQ(trabalhos.size(), 2) << m_cups.Trabalhos().join('\n').toStdString();
    for (int trabalho : trabalhos) {
        const QString pdf = pasta.filePath(QStringLiteral("dialogo-%1.pdf").arg(trabalho));
        QString erro;
        ASSERT_TRUE(m_cups.PdfDoTrabalho(trabalho, pdf, &erro)) << erro.toStdString();
        ConferirPaginas(pdf, totais, 1);
    }
}

}  // namespace
