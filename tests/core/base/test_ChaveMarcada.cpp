// The tagged keys of the key dialogs: which key each dialog builds from what
// was typed, and the search of a consultation's rows by such a key.
#include <gtest/gtest.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "base/unChaveMarcada.h"
#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "persistence/unTResultSet.h"

using namespace ChaveMarcada;

TEST(ChaveMarcada, CadaDialogoMontaAChaveDoPrimeiroCampoPreenchido)
{
    struct Caso {
        const char* nome;
        QString obtida;
        const char* esperada;
    } casos[] = {
        {"empresa: número e nome, vale o número", ChaveEmpresa("11222333000181", "alfa", "12034567899"),
         "INSCRICAO-11222333000181"},
        {"empresa: nome em maiúsculas", ChaveEmpresa(" ", " d'avila ltda ", ""), "RAZAO-D'AVILA LTDA"},
        {"empresa: só o PIS", ChaveEmpresa("", "", "12034567899"), "PIS/PASEP-12034567899"},
        {"empresa: nada", ChaveEmpresa("", "  ", ""), ""},
        {"trabalhador: PIS antes do nome", ChaveTrabalhador("12034567899", "maria"), "PIS/PASEP-12034567899"},
        {"trabalhador: nome", ChaveTrabalhador("", "maria-josé"), "NOME-MARIA-JOSÉ"},
        {"trabalhador: nada", ChaveTrabalhador("", ""), ""},
        {"protocolo digitado", ChaveProtocolo("ab12cd34.        .        .        ", "11222333000181", ""),
         "PROTOCOLO-AB12CD34.        .        ."},
        {"protocolo só com pontos e brancos, vale o PIS",
         ChaveProtocolo("        .        .        .        ", "", "12034567899"), "PIS/PASEP-12034567899"},
        {"protocolo vazio, vale a inscrição", ChaveProtocolo("...", "123456789010", "12034567899"),
         "INSCRICAO-123456789010"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(caso.obtida, QString::fromUtf8(caso.esperada)) << caso.nome;
}

TEST(ChaveMarcada, ChaveDoSaldoSeparaOTipoPeloRotuloInicial)
{
    const TChaveSaldo pis = LerChaveSaldo(QStringLiteral("PIS/PASEP-12034567899"));
    EXPECT_TRUE(pis.Encontrado);
    EXPECT_EQ(pis.Tipo, QStringLiteral("F"));
    EXPECT_EQ(pis.Chave, QStringLiteral("12034567899"));

    // A name that holds a dash or another tag is still an employer's name.
    const TChaveSaldo razao = LerChaveSaldo(QStringLiteral("RAZAO-PIS/PASEP-LTDA"));
    EXPECT_EQ(razao.Tipo, QStringLiteral("E"));
    EXPECT_EQ(razao.Chave, QStringLiteral("PIS/PASEP-LTDA"));

    EXPECT_FALSE(LerChaveSaldo(QString()).Encontrado);
}

namespace {

class LocalizarPorChave : public ::testing::Test {
protected:
    LocalizarPorChave()
    {
        const QStringList colunas{QStringLiteral("NU_INSCRICAO"), QStringLiteral("NO_RAZAO_SOCIAL"),
                                  QStringLiteral("NU_PIS"), QStringLiteral("NO_EMPREGADO")};
        QList<QVector<QVariant>> linhas{
            {qlonglong(11222333000181), QStringLiteral("COMERCIO ALFA LTDA   "), qlonglong(12034567899),
             QStringLiteral("ANA NOME INSCRICAO")},
            {qlonglong(123456789010), QStringLiteral("INSCRICAO BETA ME"), qlonglong(1203456789),
             QStringLiteral("MARIA D'AVILA")},
            {qlonglong(98765432000198), QStringLiteral("Gama Servicos"), qlonglong(17098765439),
             QStringLiteral("JOSE DA SILVA")},
        };
        dados = TResultSet(colunas, linhas);
    }

    // The row current after the search, by its registration.
    qint64 Atual() const { return dados.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64(); }
    void IrPara(int linha)
    {
        dados.First();
        for (int i = 0; i < linha; ++i)
            dados.Next();
    }

    BancoTeste banco;  // the message texts
    RoteiroInstalado roteiro;
    TResultSet dados;
};

}  // namespace

TEST_F(LocalizarPorChave, OCampoVemDoRotuloEONumeroEComparadoComoNumero)
{
    struct Caso {
        const char* chave;
        bool parcial;
        qint64 esperada;
    } casos[] = {
        {"INSCRICAO-98765432000198", false, 98765432000198},
        {"INSCRICAO-000123456789010", false, 123456789010},  // zeros in front do not matter
        {"PIS/PASEP-01203456789", false, 123456789010},
        {"RAZAO-comercio alfa ltda", false, 11222333000181},  // case and padding ignored
        {"RAZAO-servicos", true, 98765432000198},
        {"NOME-d'avila", true, 123456789010},
        {"NOME-JOSE DA SILVA", false, 98765432000198},
        // A tag's name inside the value searches the tag at the start.
        {"RAZAO-INSCRICAO BETA ME", false, 123456789010},
        {"NOME-ANA NOME INSCRICAO", false, 11222333000181},
    };
    for (const Caso& caso : casos) {
        IrPara(0);
        EXPECT_TRUE(Utilitarios().LocalizarPorChave(dados, QStringLiteral("GR"), caso.parcial,
                                                    QString::fromUtf8(caso.chave)))
            << caso.chave;
        EXPECT_EQ(Atual(), caso.esperada) << caso.chave;
    }
    EXPECT_TRUE(roteiro->Codigos().isEmpty());
}

TEST_F(LocalizarPorChave, SemAchadoFicaNaLinhaAnteriorEAvisaComOPrefixo)
{
    const char* chaves[] = {
        "RAZAO-servicos",          // a part of the name without partial search
        "INSCRICAO-11222333",      // a number is compared whole
        "INSCRICAO-ABC",           // not a number: never a conversion error
        "PIS/PASEP-1203.456.789-0",
        "INSCRICAO-99999999999999999999999",  // beyond 64 bits
        "NOME-",
    };
    for (const char* chave : chaves) {
        IrPara(1);
        EXPECT_FALSE(Utilitarios().LocalizarPorChave(dados, QStringLiteral("SR"), false, QString::fromUtf8(chave)))
            << chave;
        EXPECT_EQ(Atual(), 123456789010) << chave;
    }
    EXPECT_EQ(roteiro->Codigos(), QStringList(std::size(chaves), QStringLiteral("SR0092")));
}

TEST_F(LocalizarPorChave, RotuloDesconhecidoEUsoIndevido)
{
    for (const char* chave : {"PROTOCOLO-ABC", "CPF-123", "sem rotulo", "XINSCRICAO-1"}) {
        EXPECT_THROW(Utilitarios().LocalizarPorChave(dados, QStringLiteral("GR"), false, QString::fromUtf8(chave)),
                     ENegocio)
            << chave;
    }
}
