// System messages as the user sees them (through the scripted presenter), the
// save-result shortcut, the version text and the database clock.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <cmath>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "ImpressaoQt.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "unPrograma.h"

namespace {

class Mensagens : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.Exec("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM BETWEEN 9000 AND 9999");
        banco.Exec("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA VALUES (9260, 'Arquivos de & em &.')");
        banco.Exec("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA VALUES (9261, 'Sem marcador.')");
        banco.Exec("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA VALUES (9262, 'Só um: &!')");
    }
    TUtilitarios& U() { return Utilitarios(); }
    const TMensagemMostrada& Ultima() { return roteiro->Mostradas.last(); }

    BancoTeste banco;
    RoteiroInstalado roteiro;
};

}  // namespace

TEST_F(Mensagens, TextoMontadoPeloCodigoEPelosArgumentos)
{
    struct Caso {
        QString codigo;
        QStringList argumentos;
        QString texto;
    };
    const Caso casos[] = {
        // Six characters: the code is shown in front; any other length, the text alone.
        {"CT9260", {"saldo", "01/02/2024"}, "CT9260 - Arquivos de saldo em 01/02/2024."},
        {"9260", {"saldo", "01/02/2024"}, "Arquivos de saldo em 01/02/2024."},
        {"XYZ9260", {"a", "b"}, "Arquivos de a em b."},
        {"CT9261", {"sobra"}, "CT9261 - Sem marcador."},
        // Placeholders filled from the left; the ones left over stay.
        {"CT9260", {"saldo"}, "CT9260 - Arquivos de saldo em &."},
        {"CT9260", {}, "CT9260 - Arquivos de & em &."},
        {"CT9262", {"x", "y"}, "CT9262 - Só um: x!"},
        // An argument with its own "&" takes the next argument in turn.
        {"CT9260", {"A&B", "C"}, "CT9260 - Arquivos de ACB em &."},
        {"CT9260", {"D'Ávila", "R$ 1,00"}, "CT9260 - Arquivos de D'Ávila em R$ 1,00."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.codigo + " " + caso.argumentos.join('|')));
        TTipoMensagem tipo = TTipoMensagem::Aviso;
        EXPECT_EQ(U().TextoMensagem(caso.codigo, caso.argumentos, tipo), caso.texto);
    }
}

// The lookup uses the last four characters only, and a number must be a number:
// anything else is a message that does not exist, never a piece of SQL.
TEST_F(Mensagens, CodigoSemMensagemViraErro)
{
    const QString codigos[] = {"CT9999", "9999", "CT99", "AB'; x", "CT92 0", "1 OR 1=1", "CT-260", "CT９２６０"};
    for (const QString& codigo : codigos) {
        SCOPED_TRACE(qPrintable(codigo));
        roteiro->Mostradas.clear();
        const TBotao botao = U().ShowMessage(codigo, TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                                             TBotao::Nao, "arg");
        ASSERT_EQ(roteiro->Mostradas.size(), 1);
        EXPECT_EQ(Ultima().Texto, "Mensagem não encontrada - " + codigo);
        EXPECT_EQ(Ultima().Tipo, TTipoMensagem::Erro);
        // The caller still gets the button pressed and goes on.
        EXPECT_EQ(botao, TBotao::Nao);
    }
}

TEST_F(Mensagens, CodigoVazioLevantaErroDeNegocioSemMostrar)
{
    for (const QString& codigo : {QString(), QStringLiteral("   ")}) {
        try {
            U().ShowMessage(codigo, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
            ADD_FAILURE() << "no error for '" << qPrintable(codigo) << "'";
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Mensagem(), "Código de mensagem inválida: ''");
        }
    }
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
}

TEST_F(Mensagens, BaseInacessivelMostraErroSemAFalha)
{
    banco.Conexao().Disconnect();
    U().ShowMessage("CT9260", TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
    TDBUtils* conexao = Sistema::Conexao;
    Sistema::Conexao = nullptr;
    U().ShowMessageArgs("CT9261", TTipoMensagem::Aviso, {TBotao::OK}, {"a"}, TBotao::OK);
    Sistema::Conexao = conexao;
    banco.Conexao().Connect();

    ASSERT_EQ(roteiro->Mostradas.size(), 2);
    for (const TMensagemMostrada& m : roteiro->Mostradas) {
        EXPECT_EQ(m.Texto, "Não foi possível acessar a base de dados");
        EXPECT_EQ(m.Tipo, TTipoMensagem::Erro);
    }
}

// What reaches the dialog: kind, buttons and default as asked, and the button
// the user pressed comes back.
TEST_F(Mensagens, DialogoRecebeOPedidoEDevolveOBotao)
{
    const TBotoes simNao{TBotao::Sim, TBotao::Nao};
    EXPECT_EQ(U().ShowMessage("FE9262", TTipoMensagem::Confirmacao, simNao, TBotao::Nao, "gerar"), TBotao::Nao)
        << "Enter at once answers the default";
    EXPECT_EQ(Ultima().Texto, "FE9262 - Só um: gerar!");
    EXPECT_EQ(Ultima().Tipo, TTipoMensagem::Confirmacao);
    EXPECT_EQ(Ultima().Botoes.EmOrdem(), (QList<TBotao>{TBotao::Sim, TBotao::Nao}));
    EXPECT_EQ(Ultima().Padrao, TBotao::Nao);

    roteiro->Respostas.enqueue(TBotao::Cancelar);
    EXPECT_EQ(U().ShowMessageArgs("FE9260", TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao, TBotao::Cancelar},
                                  {"a", "b"}, TBotao::Nao),
              TBotao::Cancelar);

    // The single argument is always used, so an empty one blanks the first placeholder.
    U().ShowMessage("FE9262", TTipoMensagem::Aviso, {TBotao::OK}, TBotao::OK);
    EXPECT_EQ(Ultima().Texto, "FE9262 - Só um: !");
    EXPECT_EQ(Ultima().Tipo, TTipoMensagem::Aviso);
}

TEST_F(Mensagens, ResultadoDaGravacao)
{
    struct Caso {
        TResultadoGravacao resultado;
        QString texto;
    };
    const Caso casos[] = {
        {TResultadoGravacao::Inclusao, "100078 - Inclusão efetuada com sucesso."},
        {TResultadoGravacao::Alteracao, "100001 - Alteração efetuada com sucesso."},
        {TResultadoGravacao::Exclusao, "100068 - Exclusão efetuada com sucesso."},
    };
    for (const Caso& caso : casos) {
        U().ShowSaveResult("10", caso.resultado);
        EXPECT_EQ(Ultima().Texto, caso.texto);
        EXPECT_EQ(Ultima().Tipo, TTipoMensagem::Informacao);
        EXPECT_EQ(Ultima().Botoes.EmOrdem(), QList<TBotao>{TBotao::OK});
    }
}

TEST_F(Mensagens, TextoDaVersao)
{
    const QString versao = QLatin1String(VersaoPrograma);
    const QString data = QDate::fromString(QLatin1String(DataVersaoPrograma), Qt::ISODate).toString("dd/MM/yyyy");
    EXPECT_EQ(U().VersionText(false), versao + " ");
    EXPECT_EQ(U().VersionText(true), versao + "  - " + data);

    // The row with the latest date, its spaces trimmed.
    banco.Exec("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA VALUES ('  2.1.0 ', '2024-02-29')");
    banco.Exec("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA VALUES ('9.9.9', '2000-01-01')");
    EXPECT_EQ(U().VersionText(false), "2.1.0 ");
    EXPECT_EQ(U().VersionText(true), "2.1.0  - 29/02/2024");

    banco.Exec("DELETE FROM SFGTBT22_PARAMETRO_SISTEMA");
    EXPECT_EQ(U().VersionText(true), " ");
}

TEST_F(Mensagens, DataDoBanco)
{
    const TDateTime antes = Datas::Agora();
    const TDateTime agora = U().DatabaseNow(true);
    const TDateTime hoje = U().DatabaseNow(false);
    const TDateTime depois = Datas::Agora();
    // The engine runs in this process, on this clock.
    EXPECT_GE(agora, antes - 2.0 / 86400);
    EXPECT_LE(agora, depois + 2.0 / 86400);
    EXPECT_EQ(hoje, std::floor(agora));
    EXPECT_EQ(hoje, std::floor(hoje));
}
