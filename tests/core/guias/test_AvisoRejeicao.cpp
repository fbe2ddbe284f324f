// The bank's rejection notice read on its own: each defect of a notice is
// recorded with its code at its line, a malformed notice stores none of its
// rejections, and an unknown rejection code undoes every one of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "files/resend/unArqReenvioRejeitado.h"
#include "files/unProgresso.h"

namespace {

using Inscricoes::Alfa;
using Inscricoes::Delta;

constexpr qint64 ResponsavelZero = 1234567000195;  // a CNPJ that starts with 0
const QString Identificador = QStringLiteral("201503091015300000000000012345");

QString Linha(const QString& dados)
{
    return dados.leftJustified(500, QLatin1Char(' '));
}

QString Numero(qint64 numero, int largura)
{
    return QString::number(numero).rightJustified(largura, QLatin1Char('0'));
}

QString Cabecalho(int tipo = 1, qint64 numero = ResponsavelZero, const QString& nome = QStringLiteral("ESCRITORIO D AVILA"))
{
    return Linha(QStringLiteral("0") + QStringLiteral("09032015") + QString(6, QLatin1Char(' ')) + QString::number(tipo)
                 + Numero(numero, 14) + nome.leftJustified(24, QLatin1Char(' '), true) + Identificador);
}

QString Guia(const QString& codigo, int tipo = 1, qint64 numero = Alfa, const QString& barras = QString(44, QLatin1Char('8')))
{
    return Linha(QStringLiteral("1") + QString::number(tipo) + Numero(numero, 14) + QStringLiteral("06032015") + barras
                 + QString(22, QLatin1Char(' ')) + codigo);
}

QString Trailer(int guias)
{
    return Linha(QStringLiteral("9") + Numero(guias, 8));
}

// A notice refusing two guides of ALFA and one of the CEI employer DELTA.
QStringList Aviso()
{
    return {Cabecalho(), Guia(QStringLiteral("01")), Guia(QStringLiteral("10")), Guia(QStringLiteral("00"), 2, Delta),
            Trailer(3)};
}

QString Trocar(QString linha, int posicao, const QString& texto)
{
    return linha.replace(posicao - 1, texto.size(), texto);
}

class AvisoRejeicao : public ::testing::Test {
protected:
    bool Ler(const QStringList& linhas)
    {
        TArqReeenvioRejeitado aviso(5, &banco.Conexao());
        aviso.Linhas = linhas;
        TProgressoNulo progresso;
        const bool ok = aviso.Processar(progresso);
        codigo = aviso.CodigoMensagem;
        rejeicoes = aviso.Rejeicoes;
        identificador = aviso.Identificador;
        return ok;
    }
    // The findings of kind 5 left in the table, as "message@line".
    QStringList Achados()
    {
        QStringList achados;
        auto d = banco.Conexao().OpenQuery(QStringLiteral(
            "SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 "
            "ORDER BY NU_INCONSISTENCIA"));
        for (d->First(); !d->Eof(); d->Next())
            achados << QStringLiteral("%1@%2").arg(d->Field(0).AsInteger()).arg(d->Field(1).AsInteger());
        return achados;
    }

    BancoTeste banco;
    QString codigo;
    int rejeicoes = 0;
    QString identificador;
};

TEST_F(AvisoRejeicao, CadaDefeitoDoAvisoRegistraSeuCodigoENenhumaRejeicao)
{
    struct TCaso {
        const char* nome;
        std::function<void(QStringList&)> estragar;
        QStringList achados;  // what the table holds afterwards
        const char* codigo;   // CodigoMensagem of the reader
    };
    const QList<TCaso> casos = {
        // Identification: registrations that do not check.
        {"CNPJ do responsável com dígito errado", [](QStringList& l) { l[0] = Trocar(l[0], 30, QStringLiteral("6")); },
         {"385@1"}, "0385"},
        {"tipo de inscrição 3 no cabeçalho", [](QStringList& l) { l[0] = Trocar(l[0], 16, QStringLiteral("3")); },
         {"385@1"}, "0385"},
        {"CEI da empresa com dígito errado", [](QStringList& l) { l[3] = Trocar(l[3], 16, QStringLiteral("1")); },
         {"385@4"}, "0385"},
        {"inscrições com letras em duas guias",
         [](QStringList& l) { l[1] = Trocar(l[1], 3, QStringLiteral("A")); l[2] = Trocar(l[2], 2, QStringLiteral(" ")); },
         {"385@2", "385@3"}, "0385"},
        // Structure: the first finding ends the pass.
        {"registro de tipo 5 na linha 3", [](QStringList& l) { l[2] = Trocar(l[2], 1, QStringLiteral("5")); },
         {"113@3"}, "0113"},
        {"dois cabeçalhos", [](QStringList& l) { l.insert(2, l[0]); }, {"135@3"}, "0385"},
        {"dois trailers", [](QStringList& l) { l.insert(4, l[4]); }, {"135@6"}, "0385"},
        {"só cabeçalho e trailer", [](QStringList& l) { l.removeAt(1); l.removeAt(1); l.removeAt(1); },
         {"385@0"}, "0385"},
        {"sem trailer", [](QStringList& l) { l.removeLast(); }, {"385@0"}, "0385"},
        {"trailer antes das guias", [](QStringList& l) { l.move(4, 1); }, {"385@0"}, "0385"},
        // Records.
        {"linha de 499 caracteres", [](QStringList& l) { l[2].chop(1); }, {"385@3"}, "0385"},
        {"linha de 501 caracteres", [](QStringList& l) { l[4] += QLatin1Char(' '); }, {"385@5"}, "0385"},
        {"identificador zerado", [](QStringList& l) { l[0] = Trocar(l[0], 55, QString(30, QLatin1Char('0'))); },
         {"385@1"}, "0385"},
        {"identificador em branco", [](QStringList& l) { l[0] = Trocar(l[0], 55, QString(30, QLatin1Char(' '))); },
         {"385@1"}, "0385"},
        {"nome do responsável em branco", [](QStringList& l) { l[0] = Trocar(l[0], 31, QString(24, QLatin1Char(' '))); },
         {"385@1"}, "0385"},
        {"nome do responsável com símbolo", [](QStringList& l) { l[0] = Trocar(l[0], 31, QStringLiteral("ESCRITORIO #1")); },
         {"385@1"}, "0385"},
        {"data do cabeçalho impossível", [](QStringList& l) { l[0] = Trocar(l[0], 2, QStringLiteral("31022015")); },
         {"385@1"}, "0385"},
        {"pagamento zerado e código de barras com letra",
         [](QStringList& l) {
             l[1] = Trocar(l[1], 17, QStringLiteral("00000000"));
             l[3] = Trocar(l[3], 40, QStringLiteral("X"));
         },
         {"385@2", "385@4"}, "0385"},
        {"código de rejeição com letra", [](QStringList& l) { l[2] = Trocar(l[2], 91, QStringLiteral("1A")); },
         {"385@3"}, "0385"},
        {"quantidade do trailer errada", [](QStringList& l) { l[4] = Trocar(l[4], 2, QStringLiteral("00000002")); },
         {"385@5"}, "0385"},
        // Rejections: an unknown code undoes the ones already recorded.
        {"código 17 depois de 01 e 10", [](QStringList& l) { l[3] = Trocar(l[3], 91, QStringLiteral("17")); },
         {"385@4"}, "0385"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList linhas = Aviso();
        c.estragar(linhas);
        EXPECT_FALSE(Ler(linhas));
        EXPECT_EQ(Achados(), c.achados);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(rejeicoes, 0);
    }
}

TEST_F(AvisoRejeicao, AvisoBemFormadoRegistraCadaRejeicaoComAGuia)
{
    ASSERT_TRUE(Ler(Aviso()));
    EXPECT_EQ(Achados(), (QStringList{"456@2", "296@3"}));
    EXPECT_EQ(codigo, QStringLiteral("0456"));  // the first rejection, which the load shows
    EXPECT_EQ(rejeicoes, 2);
    EXPECT_EQ(identificador, Identificador);
    // Each row names the header's responsible party and the refused guide's
    // employer and bar code.
    auto d = banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT CO_REGISTRO, NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
        "NU_INSCRICAO_EMPRESA, DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 296"));
    ASSERT_FALSE(d->Eof());
    EXPECT_EQ(d->Field(0).AsString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(d->Field(1).AsString().trimmed().toLongLong(), ResponsavelZero);
    EXPECT_EQ(d->Field(2).AsString().trimmed(), QStringLiteral("ESCRITORIO D AVILA"));
    EXPECT_EQ(d->Field(3).AsString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(d->Field(4).AsString().trimmed().toLongLong(), Alfa);
    EXPECT_EQ(d->Field(5).AsString().trimmed(), QString(44, QLatin1Char('8')));

    // Nothing refused (codes 00 and blank): no finding, no message; a new
    // run leaves only its own findings.
    QStringList aceito = Aviso();
    aceito[1] = Trocar(aceito[1], 91, QStringLiteral("00"));
    aceito[2] = Trocar(aceito[2], 91, QStringLiteral("  "));
    EXPECT_TRUE(Ler(aceito));
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_TRUE(codigo.isEmpty());

    // Every known code has its message, 10 included.
    const QList<int> mensagens{456, 457, 458, 459, 460, 461, 462, 463, 464, 296, 465, 466, 467, 468, 469, 470};
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(TArqReeenvioRejeitado::MensagemRecusa(Numero(c, 2)), mensagens[c - 1]) << c;
    for (const char* c : {"00", "17", "99", "  ", "-1"})
        EXPECT_EQ(TArqReeenvioRejeitado::MensagemRecusa(QLatin1String(c)), 0) << c;
}

TEST_F(AvisoRejeicao, CopiaDoAvisoSoComAChaveDeCopias)
{
    QDir dalk(Sistema::PastaDalk());
    const QStringList filtro{QStringLiteral("GUIA_PROCESSADO_REJEITADO*.txt")};
    Sistema::GravaArquivo = QStringLiteral("N");
    Ler(Aviso());
    EXPECT_TRUE(dalk.entryList(filtro, QDir::Files).isEmpty());

    Sistema::GravaArquivo = QStringLiteral("S");
    QStringList defeituoso = Aviso();
    defeituoso[2] = Trocar(defeituoso[2], 1, QStringLiteral("5"));
    Ler(defeituoso);  // a refused notice is kept too: it is what the user must look at
    Sistema::GravaArquivo = QStringLiteral("N");
    const QStringList copias = dalk.entryList(filtro, QDir::Files);
    ASSERT_EQ(copias.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^GUIA_PROCESSADO_REJEITADO\\d{14}\\.txt$")).match(copias[0]).hasMatch());
    QFile copia(dalk.filePath(copias[0]));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), (defeituoso.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

}  // namespace
