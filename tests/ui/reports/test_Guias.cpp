// The printed collection guide and the worker statement, written to PDF and
// read back: the digitable line, the amounts, the identifier and a bar code
// that a scanner decodes to the stored code.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "GuiasTeste.h"
#include "ImpressaoQt.h"
#include "PdfTeste.h"
#include "reports/unDadosGuia.h"
#include "uREL_Padrao_Recolhimento.h"
#include "uRelGuiaTotalizadora.h"

namespace {

using namespace GuiasTeste;

// Three guides of two employers; the second employer's guide is paid.
class Guias : public ::testing::Test {
protected:
    Guias()
    {
        m_codigo[0] = CodigoBarras(123456, QStringLiteral("20240520"), QStringLiteral("12345678000195001"));
        m_codigo[1] = CodigoBarras(98765, QStringLiteral("20240521"), QStringLiteral("12345678000195002"));
        m_codigo[2] = CodigoBarras(5000, QStringLiteral("20240522"), QStringLiteral("98765432000198003"));
        for (int i = 0; i < 3; ++i)
            m_linha[i] = LinhaDigitavel(m_codigo[i]);
        Cabecalho(m_banco.Conexao(), {m_linha[0], 1, 12345678000195, QStringLiteral("ALFA COMERCIO D'OESTE LTDA")});
        Cabecalho(m_banco.Conexao(), {m_linha[1], 1, 12345678000195, QStringLiteral("ALFA COMERCIO D'OESTE LTDA")});
        TCabecalho pago{m_linha[2], 2, 123456789010, QStringLiteral("BETA SERVICOS")};
        pago.Quitacao = QStringLiteral("2024-05-22");
        pago.Processamento = QStringLiteral("2024-05-23");
        pago.Banco = 1;
        pago.Agencia = 1234;
        Cabecalho(m_banco.Conexao(), pago);
        // 2 x (4 x (300.00 + 8.64)) = 2469.12 for the first guide.
        Detalhe(m_banco.Conexao(), {m_linha[0], 12034567899, QStringLiteral("2020-01-02"), 1,
                                    QStringLiteral("MARIA DA SILVA"), 300.00, 8.64});
        Detalhe(m_banco.Conexao(), {m_linha[0], 17098765439, QStringLiteral("2021-06-01"), 1,
                                    QStringLiteral("JOAO D'AVILA"), 300.00, 8.64});
        Detalhe(m_banco.Conexao(), {m_linha[2], 12034567899, QStringLiteral("2019-02-03"), 5,
                                    QStringLiteral("ANA PEREIRA"), 100.00, 1.00, 2.00, 3.00, QStringLiteral("ABC"),
                                    12345678000195});
    }

    QString Pdf(const QString& nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }

    BancoTeste m_banco;
    QTemporaryDir m_pasta;
    QString m_codigo[3];
    QString m_linha[3];
};

TEST_F(Guias, DaLinhaDigitavelVoltaOCodigoEOIdentificador)
{
    for (const QString& codigo : {m_codigo[0], QString(44, QLatin1Char('9'))}) {
        const QString linha = LinhaDigitavel(codigo);
        ASSERT_EQ(linha.size(), 48);
        EXPECT_EQ(Guia::CodigoBarrasDaLinha(linha), codigo);
    }
    EXPECT_EQ(LinhaDigitavel(QString(44, QLatin1Char('9'))), QString(4, QLatin1Char('9')).replace(
                                                                  QLatin1String("9"), QString(11, QLatin1Char('9')) + QLatin1Char('7')));
    EXPECT_EQ(Guia::Identificador(m_linha[0]), QStringLiteral("12345678000195001"));
    EXPECT_EQ(Guia::GruposLinha(m_linha[0]).join(QString()), m_linha[0]);
    EXPECT_EQ(Guia::BancoAgencia(QStringLiteral("1"), QStringLiteral("1234")), QStringLiteral("001/0123-4"));
}

TEST_F(Guias, TresGuiasEmTresPaginasNaOrdemComLinhaValorECodigoLegivel)
{
    const TListaDadoEmpresa lista = Guia::ListaGuias();
    ASSERT_EQ(lista.size(), 3);
    EXPECT_DOUBLE_EQ(lista[0].Total + lista[1].Total + lista[2].Total, 2469.12 + 0 + 424.00);
    TRelGuiaTotalizadora relatorio;
    // Descending name: BETA first.
    ASSERT_EQ(relatorio.Carregar(lista, QStringLiteral("NO_RAZAO_SOCIAL DESC")), 3);
    const TDocumentoRel documento = relatorio.Preparar();
    ASSERT_EQ(documento.Paginas.size(), 3);
    QString erro;
    ASSERT_TRUE(GravarPdf(documento, Pdf(QStringLiteral("guias.pdf")), &erro)) << erro.toStdString();
    ASSERT_EQ(PaginasPdf(Pdf(QStringLiteral("guias.pdf"))), 3);

    const QString beta = TextoPaginaPdf(Pdf(QStringLiteral("guias.pdf")), 1);
    EXPECT_TRUE(beta.contains(QStringLiteral("BETA SERVICOS")));
    EXPECT_TRUE(beta.contains(QStringLiteral("424,00")));
    EXPECT_TRUE(beta.contains(QStringLiteral("98765432000198003")));
    EXPECT_TRUE(beta.contains(QStringLiteral("Via Empresa")) && beta.contains(QStringLiteral("Via Banco")));

    // Same name: by key.
    const int primeiro = m_linha[0] < m_linha[1] ? 0 : 1;
    for (int pagina = 2; pagina <= 3; ++pagina) {
        const QString texto = TextoPaginaPdf(Pdf(QStringLiteral("guias.pdf")), pagina);
        const int i = pagina == 2 ? primeiro : 1 - primeiro;
        EXPECT_TRUE(texto.contains(QStringLiteral("ALFA COMERCIO D'OESTE LTDA")));
        EXPECT_TRUE(texto.contains(QStringLiteral("12.345.678/0001-95")));
        for (const QString& grupo : Guia::GruposLinha(m_linha[i]))
            EXPECT_TRUE(texto.contains(grupo)) << grupo.toStdString();
        EXPECT_TRUE(texto.contains(Guia::Identificador(m_linha[i])));
        EXPECT_TRUE(texto.contains(QStringLiteral("20/05/2024")));
        EXPECT_EQ(CodigosPdf(Pdf(QStringLiteral("guias.pdf")), pagina),
                  QStringList{QStringLiteral("I2/5:") + m_codigo[i]});
    }
    EXPECT_TRUE(TextoPaginaPdf(Pdf(QStringLiteral("guias.pdf")), primeiro == 0 ? 2 : 3).contains(QStringLiteral("2.469,12")));
}

TEST_F(Guias, GuiaAusenteDoBancoMostraMensagemSemImprimir)
{
    RoteiroInstalado roteiro;
    TRelGuiaTotalizadora relatorio;
    EXPECT_FALSE(relatorio.ImprimirGuias({{QString(48, QLatin1Char('1')), 10, 1}}, QStringLiteral("NU_INSCRICAO_GUIA")));
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("RE0086")});
    TREL_Padrao_Recolhimento comprovante;
    EXPECT_FALSE(comprovante.ImprimirComprovante(QString(48, QLatin1Char('1')), nullptr, nullptr, QString()));
    EXPECT_EQ(roteiro->Codigos().size(), 2);
}

TEST_F(Guias, ComprovantePagoENaoPago)
{
    struct TCaso {
        int Guia;
        QString Titulo;
        QStringList Presentes;
        QStringList Ausentes;
    };
    const QList<TCaso> casos{
        {0, TREL_Padrao_Recolhimento::TituloNaoPago(),
         {QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOAO D'AVILA"), QStringLiteral("0001234/00012"),
          QStringLiteral("1.234,56")},
         {QStringLiteral("Informações de Pagamento"), QStringLiteral("Tomador de serviço: 1")}},
        {2, TREL_Padrao_Recolhimento::TituloPago(),
         {QStringLiteral("ANA PEREIRA"), QStringLiteral("001/0123-4"), QStringLiteral("22/05/2024"),
          QStringLiteral("12.345.678/0001-95"), QStringLiteral("123456789010")},
         {QStringLiteral("0000000/")}},
    };
    for (const TCaso& caso : casos) {
        TREL_Padrao_Recolhimento comprovante;
        const int detalhes = comprovante.Carregar(m_linha[caso.Guia], nullptr, nullptr, QStringLiteral("NU_PIS_GUIA ASC"));
        EXPECT_EQ(comprovante.TituloComprovante(), caso.Titulo);
        const TDocumentoRel documento = comprovante.Preparar();
        EXPECT_EQ(documento.Paginas.size(), detalhes);
        const QString caminho = Pdf(QStringLiteral("comprovante%1.pdf").arg(caso.Guia));
        ASSERT_TRUE(GravarPdf(documento, caminho));
        const QString texto = TextoPdf(caminho);
        EXPECT_TRUE(texto.contains(caso.Titulo));
        for (const QString& p : caso.Presentes)
            EXPECT_TRUE(texto.contains(p)) << p.toStdString();
        for (const QString& a : caso.Ausentes)
            EXPECT_FALSE(texto.contains(a)) << a.toStdString();
    }
}

TEST_F(Guias, ComprovanteDeUmaListaDeVinculos)
{
    TREL_Padrao_Recolhimento comprovante;
    const QStringList chaves{QStringLiteral("170987654392021-06-011")};
    EXPECT_EQ(comprovante.Carregar(m_linha[0], &chaves, nullptr, QStringLiteral("NO_EMPREGADO")), 1);
    const QString caminho = Pdf(QStringLiteral("um.pdf"));
    ASSERT_TRUE(GravarPdf(comprovante.Preparar(), caminho));
    const QString texto = TextoPdf(caminho);
    EXPECT_TRUE(texto.contains(QStringLiteral("JOAO D'AVILA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("MARIA DA SILVA")));
}

// A small file system of its own, full after a few kilobytes (mounting needs
// root; without it the disk-full case is left out).
class SistemaPequeno {
public:
    SistemaPequeno()
    {
        m_montado = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                               QStringLiteral("-o"), QStringLiteral("size=16k"),
                                                               QStringLiteral("tmpfs"), m_pasta.path()}) == 0;
    }
    ~SistemaPequeno()
    {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {m_pasta.path()});
    }
    bool Montado() const { return m_montado; }
    QString Caminho(const QString& nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }

private:
    QTemporaryDir m_pasta;
    bool m_montado = false;
};

TEST_F(Guias, PdfQueNaoPodeSerGravadoDizPorque)
{
    TRelGuiaTotalizadora relatorio;
    relatorio.Carregar(Guia::ListaGuias(), QString());
    const TDocumentoRel documento = relatorio.Preparar();
    QFile arquivo(Pdf(QStringLiteral("arquivo.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    SistemaPequeno pequeno;
    QStringList caminhos{QString(), QStringLiteral("/nao/existe/guias.pdf"), Pdf(QStringLiteral("arquivo.txt/guias.pdf"))};
    if (pequeno.Montado())
        caminhos << pequeno.Caminho(QStringLiteral("cheio.pdf"));
    for (const QString& caminho : caminhos) {
        QString erro;
        EXPECT_FALSE(GravarPdf(documento, caminho, &erro)) << caminho.toStdString();
        EXPECT_FALSE(erro.isEmpty()) << caminho.toStdString();
        EXPECT_FALSE(QFile::exists(caminho)) << caminho.toStdString();
    }
}

TEST_F(Guias, LinhaDeComandoGravaAsGuiasDeUmaEmpresa)
{
    const QString caminhoBanco = m_banco.CaminhoBanco();
    m_banco.Desconectar();
    QProcess processo;
    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"),
                   {QStringLiteral("guias"), QStringLiteral("--db"), caminhoBanco, QStringLiteral("--pdf"),
                    Pdf(QStringLiteral("cli.pdf")), QStringLiteral("--empresa"), QStringLiteral("2:123456789010")});
    ASSERT_TRUE(processo.waitForFinished(120000));
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    EXPECT_EQ(PaginasPdf(Pdf(QStringLiteral("cli.pdf"))), 1);
    EXPECT_EQ(CodigosPdf(Pdf(QStringLiteral("cli.pdf")), 1), QStringList{QStringLiteral("I2/5:") + m_codigo[2]});

    processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"),
                   {QStringLiteral("guias"), QStringLiteral("--db"), caminhoBanco, QStringLiteral("--pdf"),
                    Pdf(QStringLiteral("nada.pdf")), QStringLiteral("--empresa"), QStringLiteral("1:11222333000181")});
    ASSERT_TRUE(processo.waitForFinished(120000));
    EXPECT_EQ(processo.exitCode(), 1);
    EXPECT_FALSE(QFile::exists(Pdf(QStringLiteral("nada.pdf"))));
}

}  // namespace
