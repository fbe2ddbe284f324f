// Two desks on one database: each desk is its own pair of connections (the
// shared one and the auxiliary one), as two programs on two machines would
// hold. Run embedded by the plain test run and through a Firebird server by
// `scripts/test --servidor`.
#include <gtest/gtest.h>

#include <QFile>

#include "ApoioProgresso.h"
#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "movement/unAberturaMovimento.h"
#include "movement/unFechamento.h"
#include "persistence/unConflitoEdicao.h"
#include "persistence/unTransacao.h"
#include "persistence/unTravaOperacao.h"
#include "registry/unEmpresa.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

using namespace Movimento;

namespace {

class DuasEstacoes : public ::testing::Test {
protected:
    DuasEstacoes() : dados(banco), outra(banco.NovaConexao()), outraAuxiliar(banco.NovaConexao())
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        dados.Empresa(Beta, QStringLiteral("BETA"));
        vinculo.Estado = 0;
        dados.Vinculo(vinculo);
        Sistema::DataPagamentoRecolhimento = DataNula;
    }
    ~DuasEstacoes() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    TDBUtils& Esta() { return banco.Conexao(); }
    TDBUtils& Outra() { return *outra; }

    QString CBOGravado()
    {
        return banco.Texto(QStringLiteral("SELECT CO_CBO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                           + vinculo.Chave.Condicao()).trimmed();
    }
    QString NomeGravado()
    {
        return banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1")
                               .arg(vinculo.Chave.PIS)).trimmed();
    }

    BancoTeste banco;
    Dados dados;
    std::unique_ptr<TIbxUtils> outra;
    std::unique_ptr<TIbxUtils> outraAuxiliar;
    RoteiroInstalado roteiro;
    TVinculoTeste vinculo;
};

// Under `scripts/test --servidor` every connection really goes through the server.
TEST_F(DuasEstacoes, ConexaoPeloServidorQuandoPedido)
{
    const QString protocolo = banco.Texto(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                                         "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                                  .trimmed();
    EXPECT_EQ(protocolo, BancoTeste::Servidor().isEmpty() ? QString() : QStringLiteral("TCPv4"));
}

TEST_F(DuasEstacoes, EmpresasDiferentesGravamAsDuas)
{
    TEmpresa alfa(&Esta());
    TEmpresa beta(&Outra());
    ASSERT_TRUE(alfa.AbrirEmpresa(1, Alfa));
    ASSERT_TRUE(beta.AbrirEmpresa(1, Beta));
    alfa.RazaoSocial = QStringLiteral("ALFA D'ÁGUA");
    beta.RazaoSocial = QStringLiteral("BETA NOVA");
    // Both transactions open at once, each on its own row.
    TEscopoTransacao desta(Esta());
    ASSERT_TRUE(alfa.AlterarEmpresa());
    TEscopoTransacao daOutra(Outra());
    ASSERT_TRUE(beta.AlterarEmpresa());
    desta.Confirmar();
    daOutra.Confirmar();
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(Alfa))
                  .trimmed(),
              QStringLiteral("ALFA D'ÁGUA"));
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(Beta))
                  .trimmed(),
              QStringLiteral("BETA NOVA"));
}

// The second save of one link is refused, whether the other desk committed
// before this desk's save began (the version read no longer holds) or while
// this desk's transaction was already open (the engine's update conflict).
TEST_F(DuasEstacoes, MesmoVinculoSegundaGravacaoRecebeAvisoENadaPelaMetade)
{
    for (const bool transacaoJaAberta : {false, true}) {
        SCOPED_TRACE(transacaoJaAberta ? "transação da segunda já aberta" : "segunda começa depois do commit");
        TTrabalhador primeira(&Outra());
        TTrabalhador segunda(&Esta());
        ASSERT_TRUE(primeira.CarregarPorVinculo(vinculo.Chave));
        ASSERT_TRUE(segunda.CarregarPorVinculo(vinculo.Chave));
        EXPECT_NE(segunda.VersaoVinculoLida, 0);

        std::unique_ptr<TEscopoTransacao> aberta;
        if (transacaoJaAberta) {
            aberta = std::make_unique<TEscopoTransacao>(Esta());
            Esta().OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO"));
        }
        const QString cboPrimeira = transacaoJaAberta ? QStringLiteral("411010") : QStringLiteral("252210");
        primeira.Vinculo().CBO = cboPrimeira;
        primeira.Nome = QStringLiteral("NOME DA PRIMEIRA");
        primeira.Alterar();

        segunda.Vinculo().CBO = QStringLiteral("999999");
        segunda.Nome = QStringLiteral("NOME DA SEGUNDA");
        QString falha;
        EXPECT_FALSE(TudoOuNada(Esta(), [&] {
            segunda.Alterar();
            return true;
        }, &falha));
        aberta.reset();
        EXPECT_EQ(falha, CodigoConflitoEdicao);
        EXPECT_EQ(segunda.CodigoMensagem, CodigoErroBanco);
        EXPECT_FALSE(Esta().InTransaction());
        // The first desk's save stands whole; nothing of the second is stored.
        EXPECT_EQ(CBOGravado(), cboPrimeira);
        EXPECT_EQ(NomeGravado(), QStringLiteral("NOME DA PRIMEIRA"));
    }
    // The message names the other user.
    TTipoMensagem tipo = TTipoMensagem::Erro;
    EXPECT_TRUE(Utilitarios().TextoMensagem(QStringLiteral("40") + CodigoConflitoEdicao, {}, tipo)
                    .contains(QStringLiteral("Outro usuário alterou")));
}

TEST_F(DuasEstacoes, MesmaEstacaoSalvaDuasVezesSemConflito)
{
    TTrabalhador t(&Esta());
    ASSERT_TRUE(t.CarregarPorVinculo(vinculo.Chave));
    t.Vinculo().CBO = QStringLiteral("252210");
    t.Alterar();
    t.Vinculo().CBO = QStringLiteral("411010");
    EXPECT_NO_THROW(t.Alterar());
    EXPECT_EQ(CBOGravado(), QStringLiteral("411010"));
}

TEST_F(DuasEstacoes, SoUmaOperacaoExclusivaPorVez)
{
    TTravaOperacao desta(&banco.Conexao());
    TTravaOperacao daOutra(outraAuxiliar.get());
    ASSERT_TRUE(desta.Tentar(OperacaoFechamento));

    EXPECT_FALSE(daOutra.Tentar(OperacaoImportacaoFolha));
    EXPECT_EQ(daOutra.EmCurso().Operacao, OperacaoFechamento);
    EXPECT_EQ(daOutra.EmCurso().Estacao, NomeEstacao());
    EXPECT_FALSE(daOutra.EmCurso().Inicio.isEmpty());

    // Through Adquirir the refusal is shown, naming both operations.
    EXPECT_FALSE(daOutra.Adquirir(OperacaoImportacaoFolha));
    ASSERT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("990591")});
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains(OperacaoFechamento));
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains(OperacaoImportacaoFolha));

    // A held slot is an expected answer: the error log stays untouched (a
    // key violation there reads to a technician as a database fault).
    EXPECT_FALSE(QFile::exists(banco.PastaHost() + QStringLiteral("LogErro.log")));

    // Nor does the holder's own connection take it a second time.
    TTravaOperacao outraDesta(&banco.Conexao());
    EXPECT_FALSE(outraDesta.Tentar(OperacaoCargaSaldo));
    EXPECT_EQ(outraDesta.EmCurso().Operacao, OperacaoFechamento);

    desta.Liberar();
    EXPECT_TRUE(daOutra.Tentar(OperacaoImportacaoFolha));
    daOutra.Liberar();
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG90_OPERACAO_EM_CURSO")), 0);
}

TEST_F(DuasEstacoes, TravaDeEstacaoQueCaiuEhRetomada)
{
    {
        TTravaOperacao daOutra(outraAuxiliar.get());
        ASSERT_TRUE(daOutra.Tentar(OperacaoRestauracao));
        // The other desk dies without releasing: its attachment goes away.
        outraAuxiliar->Disconnect();
        TTravaOperacao desta(&banco.Conexao());
        EXPECT_TRUE(desta.Tentar(OperacaoFechamento));
        desta.Liberar();
        outraAuxiliar->Connect();
    }
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG90_OPERACAO_EM_CURSO")), 0);
}

// A database of an older layout (restored from an old backup) has no lock
// table: its single desk works as before.
TEST_F(DuasEstacoes, BancoSemATabelaDeTravaNaoImpedeNada)
{
    outraAuxiliar->Disconnect();
    outra->Disconnect();
    banco.Desconectar();
    {
        auto dono = banco.ConexaoDono();
        dono->ExecSQL(QStringLiteral("DROP TABLE SFGTBG90_OPERACAO_EM_CURSO"));
        dono->Disconnect();
    }
    banco.Retomar();
    TTravaOperacao trava;
    EXPECT_TRUE(trava.Adquirir(OperacaoFechamento));
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    EXPECT_NO_THROW(trava.Liberar());
    outra->Connect();
    outraAuxiliar->Connect();
}

TEST_F(DuasEstacoes, FechamentoRecusadoEnquantoOutraEstacaoImporta)
{
    dados.Abertura();
    Esta().ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    TTravaOperacao importacao(outraAuxiliar.get());
    ASSERT_TRUE(importacao.Tentar(OperacaoImportacaoFolha));

    InterfaceInstalada interface;
    int execucoes = 0;
    TAcoesFechamento acoes;
    acoes.Declarar = [] { return true; };
    acoes.Executar = [&execucoes](std::unique_ptr<TTrabalhoArquivo>, const TLiberacaoOperacao&) {
        ++execucoes;
        return TResultadoExecucao{};
    };
    const QStringList antes = Retrato(banco);
    EXPECT_EQ(::Fechar(acoes).Desfecho, TDesfechoFechamento::Recusado);
    EXPECT_EQ(execucoes, 0);
    EXPECT_EQ(CodigosMostrados(*interface), QStringList{QStringLiteral("990591")});
    EXPECT_EQ(Retrato(banco), antes);
}

TEST_F(DuasEstacoes, AberturaNaoSobrescreveOMovimentoAbertoPorOutra)
{
    dados.IndiceProRata(Dia(2015, 3, 1), Dia(2015, 3, 10));
    dados.IndiceProRata(Dia(2015, 3, 1), Dia(2015, 3, 11));
    // This desk started with no movement; the other one opened it since.
    Outra().ExecSQL(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "DT_PAGAMENTO) VALUES (1, %1, '2015-03-10')")
                        .arg(Escritorio));

    EXPECT_EQ(GravarAbertura(Dia(2015, 3, 11), 1, Escritorio), TResultadoAbertura::AbertaPorOutro);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0592")});
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Dia(2015, 3, 10));
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")),
              QStringLiteral("10/03/2015"));

    // Now that this desk has seen it, changing the date is its own decision.
    EXPECT_EQ(GravarAbertura(Dia(2015, 3, 11), 1, Escritorio), TResultadoAbertura::Gravada);
    EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);

    // While the other desk runs an exclusive operation, nothing is opened.
    roteiro->Mostradas.clear();
    TTravaOperacao fechamento(outraAuxiliar.get());
    ASSERT_TRUE(fechamento.Tentar(OperacaoFechamento));
    EXPECT_EQ(GravarAbertura(Dia(2015, 3, 10), 1, Escritorio), TResultadoAbertura::OperacaoEmCurso);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("990591")});
    EXPECT_EQ(Sistema::DataPagamentoRecolhimento, Dia(2015, 3, 11));
}

}  // namespace
