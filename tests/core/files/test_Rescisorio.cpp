// The termination file: its records byte by byte, the totals against the
// lines, the bar codes and digitable lines against an independent modulo-11
// check, what the run stores, and every way a run fails leaving the database
// as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "files/termination/unTArqRescisorio.h"
#include "files/unCodigoBarras.h"
#include "files/unProgresso.h"
#include "movement/unFechamento.h"
#include "unPrograma.h"

using namespace Movimento;

namespace {

// The check digit computed here, apart from the system's: weights 2 to 9 from
// the right, 0 for a remainder of 0 or 1.
int Modulo11(const QString& digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// A bar code passes when its 4th digit checks the other 43; a digitable line
// when each block of 11 is followed by its digit and the blocks make the code.
void ConferirCodigo(const QString& codigo, const QString& linha)
{
    ASSERT_EQ(codigo.size(), 44) << codigo.toStdString();
    EXPECT_EQ(codigo.at(3).digitValue(), Modulo11(codigo.left(3) + codigo.mid(4))) << codigo.toStdString();
    ASSERT_EQ(linha.size(), 48) << linha.toStdString();
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(linha.mid(b * 12, 11), codigo.mid(b * 11, 11));
        EXPECT_EQ(linha.at(b * 12 + 11).digitValue(), Modulo11(linha.mid(b * 12, 11)));
    }
}

QString C(const QString& linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

qint64 N(const QString& linha, int posicao, int tamanho)
{
    return C(linha, posicao, tamanho).toLongLong();
}

QDateTime Relogio()
{
    return QDateTime(QDate(2015, 3, 5), QTime(14, 37, 21));
}

class Rescisorio : public ::testing::Test {
protected:
    Rescisorio() : dados(banco) {}

    // Runs the writer alone, with the clock fixed and the closing's changes
    // made on acceptance, as the job does.
    bool Executar()
    {
        arquivo = std::make_unique<TArqRescisorio>();
        arquivo->Relogio = [this] { return relogio; };
        arquivo->AoAceitar = [](const QList<TChaveVinculo>& vinculos) {
            EncerrarMovimento(*Sistema::Conexao, vinculos);
        };
        return arquivo->Executar();
    }

    // The file as the bank received it, in lines (CR LF removed), after
    // checking that every line ends with CR LF.
    QStringList ArquivoEnviado()
    {
        const QList<TArquivoEnviado> enviados = caixa->Enviados();
        if (enviados.isEmpty())
            return {};
        QFile arquivoEnviado(caixa->PastaEnviado(enviados.last().Protocolo) + enviados.last().Nome);
        if (!arquivoEnviado.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = arquivoEnviado.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        const QList<QByteArray> partes = bytes.split('\n');
        QStringList linhas;
        for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
            EXPECT_TRUE(partes[i].endsWith('\r'));
            EXPECT_EQ(partes[i].size(), 534) << i;
            linhas << QString::fromLatin1(partes[i].chopped(1));
        }
        return linhas;
    }

    QString Tipos(const QStringList& linhas)
    {
        QStringList tipos;
        for (const QString& l : linhas)
            tipos << l.left(2);
        return tipos.join(QLatin1Char(' '));
    }

    BancoTeste banco;
    Dados dados;
    Caixa caixa;
    RoteiroInstalado roteiro;
    QDateTime relogio = Relogio();
    std::unique_ptr<TArqRescisorio> arquivo;
};

TEST_F(Rescisorio, UmaEmpresaUmVinculoLinhaALinha)
{
    dados.Padrao();
    ASSERT_TRUE(Executar()) << banco.Texto(QStringLiteral("SELECT FIRST 1 NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")).toStdString();
    const QStringList linhas = ArquivoEnviado();
    ASSERT_EQ(Tipos(linhas), QStringLiteral("00 10 40 42 80 90"));
    for (int i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(C(linhas[i], 528, 6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));

    const QString& h = linhas[0];
    EXPECT_EQ(C(h, 3, 51), QString(51, QLatin1Char(' ')));
    EXPECT_EQ(C(h, 54, 7), QStringLiteral("102FGTS"));
    EXPECT_EQ(C(h, 61, 15), QStringLiteral("111222333000181"));
    EXPECT_EQ(C(h, 76, 30), QStringLiteral("ESCRITORIO CONTABIL LTDA      "));
    EXPECT_EQ(C(h, 106, 20), QStringLiteral("JOSE CONTADOR       "));
    EXPECT_EQ(C(h, 196, 8), QStringLiteral("70302000"));
    EXPECT_EQ(C(h, 224, 2), QStringLiteral("DF"));
    EXPECT_EQ(C(h, 226, 12), QStringLiteral("006132255000"));
    EXPECT_EQ(C(h, 238, 22), QStringLiteral("JOSE@ESCRITORIO.COM.BR"));
    // The version of the new database (the program's) without its dots, on five digits.
    EXPECT_EQ(C(h, 298, 7), QString::fromLatin1(VersaoPrograma).remove(QLatin1Char('.')).rightJustified(5, QLatin1Char('0'))
                                + QStringLiteral("0T"));
    EXPECT_EQ(C(h, 305, 8), QStringLiteral("06032015"));
    EXPECT_EQ(C(h, 313, 28), QStringLiteral("DALK010503201514372100000000"));
    EXPECT_EQ(C(h, 469, 26), Certificado.leftJustified(26));
    EXPECT_TRUE(C(h, 341, 30).toStdString().find_first_not_of("0123456789") == std::string::npos);

    const QString& e = linhas[1];
    EXPECT_EQ(C(e, 1, 17), QStringLiteral("10112345678000195"));
    EXPECT_EQ(C(e, 18, 36), QString(36, QLatin1Char('0')));
    EXPECT_EQ(C(e, 54, 40), QStringLiteral("COMÉRCIO D'OESTE LTDA").leftJustified(40));
    EXPECT_EQ(C(e, 94, 20), QStringLiteral("RUA DAS FLORES 100  "));
    EXPECT_EQ(C(e, 164, 8), QStringLiteral("74120010"));
    EXPECT_EQ(C(e, 172, 22), QStringLiteral("GOIÂNIA             GO"));
    EXPECT_EQ(C(e, 194, 23), QStringLiteral("00623555123415154711302"));
    EXPECT_EQ(C(e, 261, 24), QStringLiteral("000000000000000000000000"));

    const QString& v = linhas[2];
    EXPECT_EQ(C(v, 1, 53), QStringLiteral("40112345678000195") + QString(15, QLatin1Char('0'))
                               + QStringLiteral("123456789190103201001"));
    EXPECT_EQ(C(v, 54, 70), QStringLiteral("MARIA D'AJUDA SILVA").leftJustified(70));
    EXPECT_EQ(C(v, 124, 37), QStringLiteral("N123456700123010320102005198002032015"));
    EXPECT_EQ(C(v, 161, 10), QStringLiteral("I100000000"));
    EXPECT_EQ(C(v, 171, 15), QStringLiteral("20001012074401 "));
    EXPECT_EQ(C(v, 262, 92), QStringLiteral("06032015000000000200000" "12032015000000000150000"
                                            "12032015000000000200000" "12032015000000001044000"));
    EXPECT_EQ(C(v, 354, 7), QStringLiteral("NN     "));
    EXPECT_EQ(C(v, 498, 30), QString(30, QLatin1Char(' ')));

    const QString& valores = linhas[3];
    EXPECT_EQ(C(valores, 3, 51), C(v, 3, 51));
    const QStringList esperados = {QStringLiteral("16000"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0"),     QStringLiteral("12000"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0"),     QStringLiteral("0"),     QStringLiteral("16000"), QStringLiteral("0"),
                                   QStringLiteral("0"),     QStringLiteral("0"),     QStringLiteral("0"), QStringLiteral("417600"),
                                   QStringLiteral("0"),     QStringLiteral("0"),     QStringLiteral("104400"), QStringLiteral("0")};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(N(valores, 54 + 13 * i, 13), esperados[i].toLongLong()) << i;
    EXPECT_EQ(C(valores, 314, 214), QString(214, QLatin1Char(' ')));

    const QString& t = linhas[4];
    EXPECT_EQ(C(t, 1, 53), QStringLiteral("80112345678000195") + QString(36, QLatin1Char('9')));
    EXPECT_EQ(N(t, 54, 15), 16000 + 12000 + 16000 + 417600);  // deposits
    EXPECT_EQ(N(t, 99, 15), 104400);                          // contribution
    EXPECT_EQ(N(t, 129, 15), 550000);                         // remunerations
    EXPECT_EQ(N(t, 144, 15), 1044000);                        // fine base sent
    EXPECT_EQ(C(t, 159, 42), QStringLiteral("000001000001000000000000000000000000000000"));
}

TEST_F(Rescisorio, CodigoDeBarrasComRelogioFixo)
{
    // Computed by hand from the rules: value 5,660.00, payment 06/03/2015, day 64 of
    // 2015 at 14:37:21 (52,641 s), digits 2-8 of 12345678000195.
    //   body 858 00000566000 0239 20150306 064 5 52641 2345678 1 -> check digit 2
    //   blocks 85820000056 (2) 60000239201 (0) 50306064552 (7) 64123456781 (9)
    dados.Padrao();
    ASSERT_TRUE(Executar());
    const QString codigo = QStringLiteral("85820000056600002392015030606455264123456781");
    const QString linhaDigitavel = QStringLiteral("858200000562600002392010503060645527641234567819");
    ConferirCodigo(codigo, linhaDigitavel);
    ASSERT_EQ(arquivo->Guias().size(), 1);
    EXPECT_EQ(arquivo->Guias()[0].CodigoBarras, codigo);
    EXPECT_EQ(arquivo->Guias()[0].LinhaDigitavel, linhaDigitavel);
    const QStringList linhas = ArquivoEnviado();
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(C(linhas[1], 217, 44), codigo);
    EXPECT_EQ(C(linhas[1], 285, 4), QStringLiteral("2079"));
    // Compared as text, the 48 digits as stored.
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA WHERE CO_BARRAS_ENVIO_EMPRESA = '")
                           + linhaDigitavel + QLatin1Char('\'')),
              1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '")
                           + linhaDigitavel + QLatin1Char('\'')),
              1);
    // The detail follows its header to the real key.
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '")
                           + linhaDigitavel + QLatin1Char('\'')),
              1);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS STARTING WITH '9999'")), 0);
}

TEST_F(Rescisorio, ArmazenaProtocoloLinhasEnviosGuiasEResultados)
{
    dados.Padrao();
    ASSERT_TRUE(Executar());
    const QString protocolo = arquivo->CodigoProtocolo;
    ASSERT_EQ(protocolo.size(), 32);
    EXPECT_EQ(caixa->Enviados().last().Protocolo, protocolo);
    const QString chave = QStringLiteral(" WHERE CO_PROTOCOLO = '") + protocolo + QLatin1Char('\'');
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO") + chave + QStringLiteral(" AND NU_ARQUIVO = 3")), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_PROTOCOLO") + chave),
              arquivo->Linhas.first().mid(340, 30));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CO_CERTIFICADO_DIGITAL FROM SFGTBG13_PROTOCOLO") + chave), Certificado);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG14_OCORRENCIA_GUIA") + chave), 6);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA") + chave
                          + QStringLiteral(" AND NU_LINHA = 3")),
              arquivo->Linhas[2]);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CAST(VR_TOTAL_RECOLHIDO AS VARCHAR(20)) FROM SFGTBG15_ENVIO_EMPRESA") + chave),
              QStringLiteral("5660.00"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT DT_RECOLHIMENTO_ENVIO_EMPRESA FROM SFGTBG15_ENVIO_EMPRESA") + chave),
              QStringLiteral("06/03/2015"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT VR_TOTAL_RECOLHIDO || ';' || CO_MOVIMENTACAO FROM SFGTBG16_ENVIO_EMPREGADO") + chave),
              QStringLiteral("5660.00;I1"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO = 'XX'")), 0);
    // The guide built from the very lines sent.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_RAZAO_SOCIAL || ';' || SG_UF_GUIA_TOTALIZADORA || ';' || DT_RECOLHIMENTO "
                                         "|| ';' || COALESCE(NU_BANCO, -1) FROM SFGTBG08_GUIA_TOTALIZADORA")),
              QStringLiteral("COMÉRCIO D'OESTE LTDA;GO;2015-03-06;-1"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_EMPREGADO || ';' || VR_DEPOSITO_MULTA_RESCISORIA || ';' || "
                                         "VR_CNTRO_MULTA_RESCISORIA || ';' || VR_MULTA_RESCISORIA FROM SFGTBG09_GUIA_INDIVIDUAL")),
              QStringLiteral("MARIA D'AJUDA SILVA;4176.00;1044.00;10440.00"));
    // The calculation stored, the closing made in the same transaction.
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT CAST(VR_DEPOSITO_MULTA_RESCISORIA AS VARCHAR(20)) FROM "
                                         "SFGTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("4176.00"));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO")), 2);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    // The files left the scratch folder; the bank keeps its copy.
    EXPECT_FALSE(QFile::exists(arquivo->CaminhoArquivo()));
    EXPECT_FALSE(QFile::exists(arquivo->CaminhoControle()));
    EXPECT_EQ(QFileInfo(arquivo->CaminhoArquivo()).fileName(), QStringLiteral("DALK20150305143721.GRF"));
    EXPECT_TRUE(roteiro->Codigos().isEmpty()) << roteiro->Codigos().join(QLatin1Char(',')).toStdString();
}

TEST_F(Rescisorio, TotaisDaEmpresaEDoArquivoSaoAsSomasDasLinhas)
{
    dados.Responsavel();
    dados.Empresa(Alfa, QStringLiteral("ALFA"));
    dados.Empresa(Beta, QStringLiteral("BETA"));
    TVinculoTeste a;
    TVinculoTeste b;
    b.Chave.PIS = 17098765439;
    b.RemuneracaoAnterior = 1234.56;
    b.Complementos = {{1, 2014, 5, 900, 72.33}};
    TVinculoTeste c = a;
    c.Chave.Inscricao = Beta;
    c.Saldo = 3210.99;
    dados.Vinculo(a);
    dados.Vinculo(b);
    dados.Vinculo(c);
    dados.Abertura();
    ASSERT_TRUE(Executar());
    const QStringList linhas = ArquivoEnviado();
    ASSERT_EQ(Tipos(linhas), QStringLiteral("00 10 40 42 40 42 44 80 10 40 42 80 90"));

    // Each "80" against its own lines, the "90" against the "80"s.
    qint64 arquivo80[6] = {};
    int contagens[5] = {};
    qint64 empresa[7] = {};
    int porTipo[5] = {};
    for (const QString& l : linhas) {
        const QString tipo = l.left(2);
        if (tipo == QLatin1String("10")) {
            std::fill(std::begin(empresa), std::end(empresa), 0);
            std::fill(std::begin(porTipo), std::end(porTipo), 0);
        } else if (tipo == QLatin1String("40")) {
            porTipo[0]++;
            empresa[5] += N(l, 270, 15) + N(l, 293, 15) + N(l, 316, 15);
            empresa[6] += N(l, 339, 15);
        } else if (tipo == QLatin1String("42")) {
            porTipo[1]++;
            for (int i = 0; i < 20; ++i)
                empresa[i % 5] += N(l, 54 + 13 * i, 13);
        } else if (tipo == QLatin1String("44")) {
            porTipo[2]++;
        } else if (tipo == QLatin1String("80")) {
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(N(l, 54 + 15 * i, 15), empresa[i]) << i;
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(N(l, 159 + 6 * i, 6), porTipo[i]) << i;
                contagens[i] += porTipo[i];
            }
            for (int i = 0; i < 5; ++i)
                arquivo80[i + 1] += N(l, 54 + 15 * i, 15);
            arquivo80[0] += N(l, 129, 15);
        } else if (tipo == QLatin1String("90")) {
            EXPECT_EQ(N(l, 54, 17), arquivo80[0]);
            EXPECT_EQ(N(l, 71, 16), arquivo80[1]);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(N(l, 87 + 15 * i, 15), arquivo80[i + 2]) << i;
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(N(l, 147 + 6 * i, 6), contagens[i]) << i;
            EXPECT_EQ(C(l, 177, 12), QStringLiteral("000000000000"));
        }
    }
    // Each company's bar code carries what its guide collects.
    ASSERT_EQ(arquivo->Guias().size(), 2);
    for (const auto& guia : arquivo->Guias()) {
        ConferirCodigo(guia.CodigoBarras, guia.LinhaDigitavel);
        EXPECT_EQ(guia.CodigoBarras.mid(4, 11).toLongLong(), guia.ValorCentavos);
        EXPECT_EQ(guia.ValorCentavos, banco.Numero(QStringLiteral("SELECT CAST(SUM(VR_TOTAL_RECOLHIDO) * 100 AS BIGINT) "
                                                                  "FROM SFGTBG16_ENVIO_EMPREGADO WHERE NU_INSCRICAO_ENVIO = ")
                                                   + QString::number(guia.Inscricao)));
    }
}

TEST_F(Rescisorio, ConsignadoComDoisContratosSomaUmaVez)
{
    dados.Responsavel();
    dados.Empresa(Alfa, QStringLiteral("ALFA"));
    TVinculoTeste v;
    v.Consignado = QStringLiteral("S");
    v.Contratos = {{QStringLiteral("00001"), QStringLiteral("CONTRATO-A"), Dia(2014, 2, 3)},
                   {QStringLiteral("00001"), QStringLiteral("CONTRATO-B"), Dia(2014, 6, 9)}};
    dados.Vinculo(v);
    dados.Abertura();
    ASSERT_TRUE(Executar());
    const QStringList linhas = ArquivoEnviado();
    ASSERT_EQ(Tipos(linhas), QStringLiteral("00 10 40 40 42 80 90"));
    EXPECT_EQ(C(linhas[2], 354, 55), QStringLiteral("SN00001CONTRATO-A") + QString(30, QLatin1Char(' ')) + QStringLiteral("03022014"));
    EXPECT_EQ(C(linhas[3], 354, 55), QStringLiteral("SN00001CONTRATO-B") + QString(30, QLatin1Char(' ')) + QStringLiteral("09062014"));
    EXPECT_EQ(N(linhas[5], 159, 6), 2);  // two "40" lines
    EXPECT_EQ(N(linhas[5], 165, 6), 1);  // one "42"
    EXPECT_EQ(N(linhas[5], 129, 15), 550000);  // the remunerations once
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG16_ENVIO_EMPREGADO")), 1);
    // The bar code collects exactly what the guide details add up to.
    const qint64 detalhes = banco.Numero(QStringLiteral(
        "SELECT CAST(100 * SUM(VR_DEPOSITO_ANTERIOR_RESCISAO + VR_DEPOSITO_RESCISAO + VR_DEPOSITO_AVISO_PREVIO + "
        "VR_DEPOSITO_MULTA_RESCISORIA + VR_CNTRO_MULTA_RESCISORIA) AS BIGINT) FROM SFGTBG09_GUIA_INDIVIDUAL"));
    EXPECT_EQ(detalhes, 566000);
    EXPECT_EQ(arquivo->Guias()[0].ValorCentavos, detalhes);
    EXPECT_EQ(N(linhas[5], 54, 15), 16000 + 12000 + 16000 + 417600);
}

TEST_F(Rescisorio, ComplementosEmLinhasDeVinteEDuas)
{
    dados.Responsavel();
    dados.Empresa(Alfa, QStringLiteral("ALFA"));
    TVinculoTeste v;
    for (int i = 0; i < 23; ++i)
        v.Complementos.append({1, 2010 + i / 12, i % 12 + 1, 1000, 80.0 + i});
    TVinculoTeste so2;
    so2.Chave.PIS = 17098765439;
    so2.Complementos = {{2, 2013, 7, 500, 40.5}};
    dados.Vinculo(v);
    dados.Vinculo(so2);
    dados.Abertura();
    ASSERT_TRUE(Executar());
    const QStringList linhas = ArquivoEnviado();
    ASSERT_EQ(Tipos(linhas), QStringLiteral("00 10 40 42 44 44 40 42 45 80 90"));
    EXPECT_EQ(C(linhas[4], 54, 21), QStringLiteral("201001000000000008000"));
    EXPECT_EQ(C(linhas[4], 54 + 21 * 21, 21), QStringLiteral("201110000000000010100"));
    EXPECT_EQ(C(linhas[5], 54, 21), QStringLiteral("201111000000000010200"));
    EXPECT_EQ(C(linhas[5], 75, 453), QString(453, QLatin1Char('0')));
    EXPECT_EQ(C(linhas[4], 3, 51), C(linhas[2], 3, 51));
    EXPECT_EQ(C(linhas[8], 54, 21), QStringLiteral("201307000000000004050"));
    EXPECT_EQ(C(linhas[9], 171, 18), QStringLiteral("000002000001000000"));
}

TEST_F(Rescisorio, EmpresaSemValorDevidoTemCodigoComValorZero)
{
    dados.Responsavel();
    dados.Empresa(Alfa, QStringLiteral("ALFA"));
    TVinculoTeste v;
    v.Movimento = QStringLiteral("H");
    v.RemuneracaoAnterior = v.RemuneracaoRescisao = v.AvisoPrevio = v.Saldo = 0;
    dados.Vinculo(v);
    dados.Abertura();
    ASSERT_TRUE(Executar());
    ASSERT_EQ(arquivo->Guias().size(), 1);
    EXPECT_EQ(arquivo->Guias()[0].CodigoBarras.mid(4, 11), QString(11, QLatin1Char('0')));
    ConferirCodigo(arquivo->Guias()[0].CodigoBarras, arquivo->Guias()[0].LinhaDigitavel);
}

TEST_F(Rescisorio, SegundosNuncaSeRepetem)
{
    // Two employers with the same digits 2 to 8, closed in the same second,
    // then a second run of the same day with the clock turned back.
    dados.Responsavel();
    const qint64 parecida = 22345678000140;  // digits 2-8 as Alfa's
    dados.Empresa(Alfa, QStringLiteral("ALFA"));
    dados.Empresa(parecida, QStringLiteral("ALFA FILIAL"));
    TVinculoTeste a;
    TVinculoTeste b;
    b.Chave.Inscricao = parecida;
    dados.Vinculo(a);
    dados.Vinculo(b);
    dados.Abertura();
    ASSERT_TRUE(Executar());
    ASSERT_EQ(arquivo->Guias().size(), 2);
    QStringList segundos;
    for (const auto& g : arquivo->Guias())
        segundos << g.CodigoBarras.mid(31, 5);
    EXPECT_EQ(segundos, (QStringList{QStringLiteral("52641"), QStringLiteral("52642")}));
    EXPECT_NE(arquivo->Guias()[0].CodigoBarras.mid(27), arquivo->Guias()[1].CodigoBarras.mid(27));

    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL"));
    dados.Abertura();
    relogio = Relogio().addSecs(-60);
    ASSERT_TRUE(Executar());
    segundos.clear();
    for (const auto& g : arquivo->Guias())
        segundos << g.CodigoBarras.mid(31, 5);
    EXPECT_EQ(segundos, (QStringList{QStringLiteral("52643"), QStringLiteral("52644")}));
}

TEST_F(Rescisorio, CancelarSoAteOEnvio)
{
    dados.Padrao();
    // A cancel asked while the file is with the bank is refused: the run goes on.
    TProgressoCompartilhado progresso;
    bool permitidoNoEnvio = true;
    bool cancelouNoEnvio = true;
    arquivo = std::make_unique<TArqRescisorio>();
    arquivo->Enviar = [&](const QString& caminho) {
        permitidoNoEnvio = progresso.CancelamentoPermitido();
        cancelouNoEnvio = progresso.Cancelar();
        return EnviarArquivoBanco(caminho, QStringLiteral("GER"));
    };
    EXPECT_TRUE(arquivo->Executar(progresso));
    EXPECT_FALSE(permitidoNoEnvio);
    EXPECT_FALSE(cancelouNoEnvio);
    EXPECT_EQ(caixa->Enviados().size(), 1);

    // Cancelled before: nothing sent, nothing kept.
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    dados.Abertura();
    const QStringList antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    TProgressoCompartilhado cancelado;
    cancelado.Cancelar();
    arquivo = std::make_unique<TArqRescisorio>();
    EXPECT_FALSE(arquivo->Executar(cancelado));
    EXPECT_EQ(Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")}), antes);
    EXPECT_EQ(caixa->Enviados().size(), 1);
}

// Only the file this run wrote is handed to the bank: one put in its place
// (another run's, with another header) is refused before the hand-over, and
// nothing of the run stays.
TEST_F(Rescisorio, SoEntregaOArquivoQueEsteFechamentoGerou)
{
    dados.Padrao();
    const QStringList antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    // The last moment before the hand-over: the file is swapped there.
    struct TTroca : TProgressoCompartilhado {
        TArqRescisorio* Arquivo = nullptr;
        bool DesabilitarCancelamento() override
        {
            QFile grf(Arquivo->CaminhoArquivo());
            if (grf.open(QIODevice::ReadWrite)) {
                QByteArray bytes = grf.readAll();
                bytes.replace(340, 30, QByteArray(30, '7'));  // another control number
                grf.seek(0);
                grf.write(bytes);
            }
            return TProgressoCompartilhado::DesabilitarCancelamento();
        }
    } troca;
    arquivo = std::make_unique<TArqRescisorio>();
    troca.Arquivo = arquivo.get();
    EXPECT_FALSE(arquivo->Executar(troca));
    EXPECT_TRUE(caixa->Enviados().isEmpty());
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 664")), 1);
    EXPECT_EQ(Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")}), antes);
    EXPECT_FALSE(QFileInfo::exists(arquivo->CaminhoArquivo())) << "the run's folder went with it";
}

TEST_F(Rescisorio, SemCanalOProtocoloComecaCom123456)
{
    Sistema::CanalArquivo = QStringLiteral("N");
    dados.Padrao();
    ASSERT_TRUE(Executar());
    EXPECT_TRUE(arquivo->CodigoProtocolo.startsWith(QStringLiteral("123456")));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO STARTING WITH '123456'")), 1);
    EXPECT_TRUE(caixa->Enviados().isEmpty());
    // Offline the component is not asked for the certificate either.
    EXPECT_EQ(C(arquivo->Linhas.first(), 469, 26), QString(26, QLatin1Char(' ')));
}

TEST_F(Rescisorio, GuardaCopiaQuandoPedido)
{
    const QString anterior = Sistema::GravaArquivo;
    Sistema::GravaArquivo = QStringLiteral("S");
    dados.Padrao();
    const bool gerado = Executar();
    Sistema::GravaArquivo = anterior;
    ASSERT_TRUE(gerado);
    EXPECT_TRUE(QFile::exists(arquivo->CaminhoArquivo()));
    EXPECT_FALSE(QFile::exists(arquivo->CaminhoControle()));
    EXPECT_EQ(QFileInfo(arquivo->CaminhoArquivo()).size(), 6 * 535);
}

// ---- Failures: each leaves the database as it was ---------------------------------

class FalhaRescisorio : public Rescisorio {
protected:
    void SetUp() override
    {
        dados.Padrao();
        antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    }
    void ConferirIntacto()
    {
        EXPECT_EQ(Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")}), antes);
    }
    QList<int> Inconsistencias()
    {
        QList<int> numeros;
        auto d = banco.Conexao().OpenQuery(QStringLiteral(
            "SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 ORDER BY NU_INCONSISTENCIA"));
        for (d->First(); !d->Eof(); d->Next())
            numeros << d->Field(0).AsInteger();
        return numeros;
    }

    QStringList antes;
};

TEST_F(FalhaRescisorio, CadaRecusaDoBancoDesfazTudo)
{
    struct {
        int resultado;
        const char* mensagem;  // shown; empty: none
        QList<int> inconsistencias;
    } casos[] = {
        {1, "FE0157", {}},  {5, "FE0161", {}},  {9, "FE0165", {}},  {15, "FE0171", {}}, {17, "FE0173", {}},
        {18, "", {250}},    {10, "", {}},       {25, "FE0173", {}}, {-3, "FE0173", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resultado);
        roteiro->Mostradas.clear();
        caixa->ForcarResultado(QStringLiteral("EnviarDALK"), c.resultado);
        EXPECT_FALSE(Executar());
        ConferirIntacto();
        const QString mensagem = QString::fromLatin1(c.mensagem);
        EXPECT_EQ(roteiro->Codigos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        EXPECT_EQ(Inconsistencias(), c.inconsistencias);
        EXPECT_EQ(arquivo->ResultadoEnvio, c.resultado);
        EXPECT_FALSE(QFile::exists(arquivo->CaminhoArquivo()));
        EXPECT_FALSE(QFile::exists(arquivo->CaminhoControle()));
    }
}

TEST_F(FalhaRescisorio, AceiteSemProtocoloOuSemData)
{
    // A forced 0 is an acceptance with empty outs: no protocol came back.
    caixa->ForcarResultado(QStringLiteral("EnviarDALK"), 0);
    EXPECT_FALSE(Executar());
    ConferirIntacto();
    EXPECT_EQ(Inconsistencias(), QList<int>{352});

    caixa->LimparResultados();
    arquivo.reset();
    auto enviar = [](const QString&) {
        TRetEnvio envio;
        envio.Protocolo = QStringLiteral("12.34");
        envio.DataEnvio = QStringLiteral("31/02/2015 10:00:00");
        return envio;
    };
    arquivo = std::make_unique<TArqRescisorio>();
    arquivo->Enviar = enviar;
    EXPECT_FALSE(arquivo->Executar());
    ConferirIntacto();
    EXPECT_EQ(Inconsistencias(), QList<int>{353});
}

TEST_F(FalhaRescisorio, FalhaDepoisDoAceiteNomeiaOProtocolo)
{
    banco.ProvocarFalha(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"), QStringLiteral("DELETE"));
    EXPECT_FALSE(Executar());
    ConferirIntacto();
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0520")});
    // The bank holds the file: the message quotes its protocol.
    ASSERT_EQ(caixa->Enviados().size(), 1);
    const QString protocolo = caixa->Enviados().first().Protocolo;
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains(protocolo.left(8) + QLatin1Char('.') + protocolo.mid(8, 8)))
        << roteiro->Mostradas.first().Texto.toStdString();
}

TEST_F(FalhaRescisorio, CalculoQueFalhaRegistra422)
{
    // Due in January, paid in March: the edition has no index for it.
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2015-01-20'"));
    antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    EXPECT_FALSE(Executar());
    ConferirIntacto();
    EXPECT_TRUE(Inconsistencias().contains(422));
    EXPECT_TRUE(caixa->Enviados().isEmpty());
}

TEST_F(FalhaRescisorio, VerificacoesDoRegistro40)
{
    const QStringList padrao = {
        QStringLiteral("DELETE FROM SFGTBG22_EMPREGADO_CNSGTRA"),
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'N', NU_CATEGORIA = 1"),
        QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET NU_CATEGORIA = 1, VR_SALDO_RESCISORIO = 10000, "
                       "VR_REMUNERACAO_ANTERIOR_RSCSO = 2000, VR_REMUNERACAO_RESCISAO = 1500, VR_AVISO_PREVIO = 2000"),
    };
    struct {
        const char* nome;
        QStringList sql;
        QList<int> esperadas;
    } casos[] = {
        {"saldo abaixo do mínimo",
         {QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = 0.03, "
                         "VR_REMUNERACAO_ANTERIOR_RSCSO = 0, VR_REMUNERACAO_RESCISAO = 0, VR_AVISO_PREVIO = 0")},
         {449}},
        {"consignado sem contrato", {QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'S'")}, {514}},
        {"consignado de outra categoria, sem data, número e instituição",
         {QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'S', NU_CATEGORIA = 3"),
          QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET NU_CATEGORIA = 3"),
          QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                         "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO) "
                         "VALUES (1, 12345678000195, 12345678919, 3, '2010-03-01', ' ', ' ')")},
         {518, 519, 494, 495}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : padrao + c.sql)
            banco.Exec(sql);
        antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
        EXPECT_FALSE(Executar());
        ConferirIntacto();
        EXPECT_EQ(Inconsistencias(), c.esperadas);
        EXPECT_TRUE(caixa->Enviados().isEmpty());
    }
}

TEST_F(FalhaRescisorio, RegistroComTamanhoErradoRegistra377)
{
    banco.Exec(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_TELEFONE = 932255000 WHERE IC_ESTADO_EMPRESA = 'R'"));
    antes = Retrato(banco, {QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")});
    EXPECT_FALSE(Executar());
    ConferirIntacto();
    EXPECT_EQ(Inconsistencias(), QList<int>{377});
}

TEST_F(FalhaRescisorio, PastaDoBancoInexistenteOuSemEscrita)
{
    // A mailbox that cannot be created where the component was told it is.
    auto anterior = InstalarNuxDALK(std::make_unique<TComponenteLocal>(QStringLiteral("/proc/sem-escrita/NUX")));
    EXPECT_FALSE(Executar());
    InstalarNuxDALK(std::move(anterior));
    ConferirIntacto();
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0171")});
}

TEST(CodigoBarras, MontagemELinhaDigitavel)
{
    // The placeholder of every company until it closes.
    EXPECT_EQ(LinhaDigitavel(QString(44, QLatin1Char('9'))),
              QStringLiteral("999999999997999999999997999999999997999999999997"));
    EXPECT_EQ(DigitosLinhaDigitavel(QString(44, QLatin1Char('9'))), QStringLiteral("7777"));
    EXPECT_TRUE(LinhaDigitavel(QStringLiteral("123")).isEmpty());
    EXPECT_TRUE(LinhaDigitavel(QString(43, QLatin1Char('1')) + QLatin1Char('x')).isEmpty());
    const QString codigo = MontarCodigoBarras(123456789, Movimento::Dia(2024, 12, 31),
                                              {QDate(2024, 12, 31), 86399}, 9876543210987);
    EXPECT_EQ(codigo.mid(4, 11), QStringLiteral("00123456789"));
    EXPECT_EQ(codigo.mid(15, 12), QStringLiteral("023920241231"));
    EXPECT_EQ(codigo.mid(27), QStringLiteral("36648639998765431"));
    ConferirCodigo(codigo, LinhaDigitavel(codigo));
    EXPECT_EQ(CodigoBarrasDaLinha(LinhaDigitavel(codigo)), codigo);
}

}  // namespace
