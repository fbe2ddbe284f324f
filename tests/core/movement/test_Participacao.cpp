// Marking and unmarking links, the link checks with their records, the
// pre-check questions, and the removal of a closing.
#include <gtest/gtest.h>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "movement/unInconsistenciasFechamento.h"
#include "movement/unParticipacao.h"

using namespace Movimento;

namespace {

class Participacao : public ::testing::Test {
protected:
    Participacao() : dados(banco)
    {
        dados.Responsavel();
        dados.Empresa(Alfa, QStringLiteral("ALFA"));
        dados.Empresa(Beta, QStringLiteral("BETA"));
        a.Estado = 0;
        b = a;
        b.Chave.PIS = 17098765439;
        c = a;
        c.Chave.Inscricao = Beta;
    }
    ~Participacao() override { Sistema::DataPagamentoRecolhimento = DataNula; }

    void Inserir()
    {
        for (const TVinculoTeste* v : {&a, &b, &c})
            dados.Vinculo(*v);
        dados.Abertura();
    }
    int Estado(const TVinculoTeste& v)
    {
        return static_cast<int>(banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM "
                                                            "SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                                             + v.Chave.Condicao()));
    }
    QList<int> Registradas()
    {
        QList<int> numeros;
        for (const TLinhaInconsistenciaFechamento& l : InconsistenciasFechamento())
            numeros << l.Mensagem;
        return numeros;
    }
    void Conta(const TVinculoTeste& v, int situacao, double saldo, TDateTime gravacao = DataNula,
               int situacaoEmpresa = 0, qint64 numero = 1)
    {
        const TChaveVinculo& k = v.Chave;
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                                  "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA) "
                                  "VALUES (%1, %2, %3, %4, '2010-03-01', %5, %6, 1, %7, %8, %9)")
                       .arg(k.TipoInscricao)
                       .arg(k.Inscricao)
                       .arg(k.PIS)
                       .arg(k.Categoria)
                       .arg(numero)
                       .arg(situacao)
                       .arg(saldo, 0, 'f', 2)
                       .arg(gravacao > 0 ? Datas::ParaQDate(gravacao).toString(QStringLiteral("''yyyy-MM-dd''"))
                                         : QStringLiteral("NULL"))
                       .arg(situacaoEmpresa));
    }

    BancoTeste banco;
    Dados dados;
    RoteiroInstalado roteiro;
    TVinculoTeste a;
    TVinculoTeste b;
    TVinculoTeste c;
    TParticipacao participacao;
};

TEST_F(Participacao, MarcaTodosOsQuePassam)
{
    Inserir();
    const TResultadoParticipacao r = participacao.Marcar(TEscopoMovimento::Todos());
    EXPECT_EQ(r.Situacao, TSituacaoComando::Concluido);
    EXPECT_EQ(r.Alterados.size(), 3);
    EXPECT_TRUE(r.Falhas.isEmpty());
    for (const TVinculoTeste* v : {&a, &b, &c})
        EXPECT_EQ(Estado(*v), 1);
    EXPECT_TRUE(roteiro->Mostradas.isEmpty()) << roteiro->Codigos().join(QLatin1Char(',')).toStdString();
}

TEST_F(Participacao, VerificacoesRegistramTodosOsProblemasDoVinculo)
{
    // The payment date before the admission and the termination long after
    // it: both are recorded, the link stays out, the others go in.
    b.Chave.Admissao = Dia(2015, 4, 1);
    b.Rescisao = Dia(2015, 6, 1);
    Inserir();
    roteiro->Respostas.enqueue(TBotao::Nao);
    const TResultadoParticipacao r = participacao.Marcar(TEscopoMovimento::DaEmpresa(1, Alfa));
    ASSERT_EQ(r.Falhas.size(), 1);
    EXPECT_EQ(r.Falhas[0].Chave, b.Chave);
    EXPECT_TRUE(r.Falhas[0].Codigos.contains(QStringLiteral("0141")));
    EXPECT_TRUE(r.Falhas[0].Codigos.contains(QStringLiteral("0223")));
    EXPECT_EQ(Estado(a), 1);
    EXPECT_EQ(Estado(b), 0);
    EXPECT_EQ(Estado(c), 0);  // another employer
    EXPECT_EQ(roteiro->Codigos(), (QStringList{QStringLiteral("FE0224"), QStringLiteral("FE0400")}));
    const QList<TLinhaInconsistenciaFechamento> linhas = InconsistenciasFechamento();
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0].PIS, QStringLiteral("17098765439"));
    EXPECT_EQ(linhas[0].NomeEmpresa, QStringLiteral("ALFA"));
    EXPECT_EQ(linhas[0].Admissao, QStringLiteral("01/04/2015"));
    EXPECT_TRUE(linhas[0].Descricao.startsWith(QStringLiteral("141 - ")));
}

TEST_F(Participacao, SimAoRelatorioMostraAsInconsistencias)
{
    Inserir();
    banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2015-04-01', VR_DISSIDIO = 5000 "
                              "WHERE ")
               + a.Chave.Condicao());
    int impressoes = 0;
    participacao.ImprimirInconsistencias = [&impressoes] { ++impressoes; };
    const TResultadoParticipacao r = participacao.Marcar(TEscopoMovimento::DoVinculo(a.Chave));
    ASSERT_EQ(r.Falhas.size(), 1);
    EXPECT_TRUE(r.Falhas[0].Codigos.contains(QStringLiteral("0420")));
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0224")});
}

TEST_F(Participacao, AlteracaoPendenteERevalidacao)
{
    // b waits for a name decision; c must be validated again and its
    // occupation is unknown: it fails at once, with that code only.
    c.Validacao = QStringLiteral("S");
    Inserir();
    banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '999999' WHERE ") + c.Chave.Condicao());
    Conta(b, 0, 0);
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                              "IC_CONFIRMACAO, NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (1, %1, %2, 1, '2010-03-01', 406, "
                              "'MARIA DA AJUDA', 'N', 1)")
                   .arg(Alfa)
                   .arg(b.Chave.PIS));
    roteiro->Respostas.enqueue(TBotao::Nao);
    const TResultadoParticipacao r = participacao.Marcar(TEscopoMovimento::Todos());
    ASSERT_EQ(r.Falhas.size(), 2);
    EXPECT_EQ(r.Falhas[0].Codigos, QStringList{QStringLiteral("0139")});
    EXPECT_EQ(r.Falhas[1].Codigos.size(), 1);
    EXPECT_EQ(Registradas().size(), 2);
    EXPECT_EQ(Estado(a), 1);
    EXPECT_EQ(banco.Texto(QStringLiteral("SELECT IC_VALIDACAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                          + c.Chave.Condicao()),
              QStringLiteral("S"));
}

TEST_F(Participacao, SaldoDaContaAntigoOuDiferente)
{
    // Accounts in situation 1 loaded 20 days before the payment date (0142),
    // and, when marking the employer, a balance that is not the link's (0454).
    Inserir();
    Conta(a, 1, 0, Dia(2015, 2, 14));
    Conta(b, 1, 0, Dia(2015, 3, 1));
    roteiro->Respostas.enqueue(TBotao::Nao);
    const TResultadoParticipacao r = participacao.Marcar(TEscopoMovimento::DaEmpresa(1, Alfa));
    ASSERT_EQ(r.Falhas.size(), 2);
    EXPECT_EQ(r.Falhas[0].Codigos, (QStringList{QStringLiteral("0142"), QStringLiteral("0454")}));
    EXPECT_EQ(r.Falhas[1].Codigos, QStringList{QStringLiteral("0454")});
}

TEST_F(Participacao, PerguntasPrevias)
{
    Inserir();
    Conta(a, 3, 0);
    struct {
        const char* nome;
        TEscopoMovimento escopo;
        TBotao resposta;
        QStringList pergunta;
        int marcados;
    } casos[] = {
        {"vínculo sem conta, Não", TEscopoMovimento::DoVinculo(a.Chave), TBotao::Nao, {QStringLiteral("FE0418")}, 0},
        {"empresa com vínculo sem conta, Não", TEscopoMovimento::DaEmpresa(1, Alfa), TBotao::Nao,
         {QStringLiteral("FE0417")}, 0},
        {"todos, Não deixa de fora só os sem conta", TEscopoMovimento::Todos(), TBotao::Nao,
         {QStringLiteral("FE0416")}, 2},
        {"vínculo sem conta, Sim", TEscopoMovimento::DoVinculo(a.Chave), TBotao::Sim, {QStringLiteral("FE0418")}, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
        roteiro->Mostradas.clear();
        roteiro->Respostas.clear();
        roteiro->Respostas.enqueue(caso.resposta);
        const TResultadoParticipacao r = participacao.Marcar(caso.escopo);
        EXPECT_EQ(roteiro->Codigos(), caso.pergunta);
        EXPECT_EQ(r.Alterados.size(), caso.marcados);
        EXPECT_EQ(banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                              "WHERE IC_ESTADO_MOVIMENTO = 1")),
                  caso.marcados);
    }
    // An employer without an account at the bank asks its own question.
    banco.Exec(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_CONTA_EMPRESA = 3"));
    roteiro->Mostradas.clear();
    roteiro->Respostas.enqueue(TBotao::Nao);
    participacao.Marcar(TEscopoMovimento::DaEmpresa(1, Alfa));
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0415")});

    // A typed balance that differs from the bank's: FE0435 for one link.
    banco.Exec(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    Conta(b, 0, 9000);
    roteiro->Mostradas.clear();
    roteiro->Respostas.enqueue(TBotao::Nao);
    EXPECT_EQ(participacao.Marcar(TEscopoMovimento::DoVinculo(b.Chave)).Situacao, TSituacaoComando::Recusado);
    EXPECT_EQ(roteiro->Codigos(), QStringList{QStringLiteral("FE0435")});
    EXPECT_EQ(Estado(b), 0);
}

TEST_F(Participacao, FechadosESemRecolhimentoNaoMudam)
{
    a.Estado = 2;
    Inserir();
    EXPECT_EQ(participacao.Marcar(TEscopoMovimento::DoVinculo(a.Chave)).Situacao, TSituacaoComando::NaoModificavel);
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_EQ(roteiro->Mostradas[0].Texto, TParticipacao::TextoNaoModificavel);
    EXPECT_EQ(Estado(a), 2);

    Sistema::DataPagamentoRecolhimento = DataNula;
    roteiro->Mostradas.clear();
    EXPECT_EQ(participacao.Marcar(TEscopoMovimento::DoVinculo(b.Chave)).Situacao, TSituacaoComando::SemPagamento);
    EXPECT_EQ(participacao.Marcar(TEscopoMovimento::Todos()).Situacao, TSituacaoComando::SemPagamento);
    ASSERT_EQ(roteiro->Codigos(), (QStringList{QStringLiteral("FE0062"), QStringLiteral("FE0062")}));
    EXPECT_EQ(roteiro->Mostradas[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(roteiro->Mostradas[1].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(Estado(b), 0);
}

TEST_F(Participacao, DesmarcarSoMexeNosParticipantes)
{
    a.Estado = 1;
    b.Estado = 2;
    c.Estado = 1;
    Inserir();
    const TResultadoParticipacao r = participacao.Desmarcar(TEscopoMovimento::DaEmpresa(1, Alfa));
    EXPECT_EQ(r.Alterados, QList<TChaveVinculo>{a.Chave});
    EXPECT_EQ(Estado(a), 0);
    EXPECT_EQ(Estado(b), 2);
    EXPECT_EQ(Estado(c), 1);
    EXPECT_EQ(participacao.Desmarcar(TEscopoMovimento::DoVinculo(b.Chave)).Situacao, TSituacaoComando::NaoModificavel);
    EXPECT_EQ(participacao.Desmarcar(TEscopoMovimento::Todos()).Alterados, QList<TChaveVinculo>{c.Chave});
    EXPECT_EQ(Estado(c), 0);
}

class Retirada : public Participacao {
protected:
    void SetUp() override
    {
        a.Estado = 2;
        b.Estado = 1;
        c.Estado = 3;
        a.Complementos = {{1, 2014, 1, 1000, 80}};
        b.Complementos = {{1, 2014, 2, 1000, 80}};
        Inserir();
        banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_MULTA_RESCISORIA = 4176, "
                                  "DT_DEVIDA_MULTA_RESCISORIA = '2015-03-12', VR_DEPOSITO_CMPLO_SALDO = 80"));
        for (const TVinculoTeste* v : {&a, &b}) {
            Conta(*v, 0, 0);
            banco.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                      "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                                      "NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (1, %1, %2, 1, '2010-03-01', 406, 'S', 1)")
                           .arg(Alfa)
                           .arg(v->Chave.PIS));
        }
    }
    qint64 Linhas(const QString& tabela, const TVinculoTeste& v)
    {
        return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ")
                            + v.Chave.Condicao());
    }
    QString Multa(const TVinculoTeste& v)
    {
        return banco.Texto(QStringLiteral("SELECT COALESCE(CAST(VR_DEPOSITO_MULTA_RESCISORIA AS VARCHAR(20)), 'nulo') "
                                          "FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                           + v.Chave.Condicao());
    }
};

TEST_F(Retirada, NaoPerguntadoNadaMuda)
{
    roteiro->Respostas.enqueue(TBotao::Nao);
    const QStringList antes = Retrato(banco);
    EXPECT_EQ(participacao.Retirar(TEscopoMovimento::Todos()).Situacao, TSituacaoComando::Recusado);
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_TRUE(roteiro->Mostradas[0].Texto.startsWith(QStringLiteral("Confirma a retirada do fechamento de 2 vínculo(s)?")))
        << roteiro->Mostradas[0].Texto.toStdString();
    EXPECT_EQ(Retrato(banco), antes);
}

TEST_F(Retirada, PerguntaSemRespostaFicaNoNao)
{
    // The clerk who presses Enter on the question keeps the closing.
    const QStringList antes = Retrato(banco);
    EXPECT_EQ(participacao.Retirar(TEscopoMovimento::Todos()).Situacao, TSituacaoComando::Recusado);
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_EQ(roteiro->Mostradas[0].Padrao, TBotao::Nao);
    EXPECT_EQ(Retrato(banco), antes);
}

TEST_F(Retirada, TodosLimpaOsFechadosEPreservaOsAbertos)
{
    roteiro->Respostas.enqueue(TBotao::Sim);
    const TResultadoParticipacao r = participacao.Retirar(TEscopoMovimento::Todos());
    EXPECT_EQ(r.Alterados.size(), 2);
    EXPECT_EQ(Estado(a), 0);
    EXPECT_EQ(Estado(c), 0);
    EXPECT_EQ(Estado(b), 1);
    EXPECT_EQ(Multa(a), QStringLiteral("nulo"));
    EXPECT_EQ(Multa(c), QStringLiteral("nulo"));
    EXPECT_EQ(Multa(b), QStringLiteral("4176.00"));
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), a), 0);
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"), a), 0);
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), b), 1);
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"), b), 1);
}

TEST_F(Retirada, PerguntaNomeiaOArquivoNoBancoEOQueSeraApagado)
{
    // A complement typed by hand beside the loaded one, and the file that took the closing to the bank.
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                              "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2010-03-01', 3, 2013, 11, 12500, "
                              "10569.03)")
                   .arg(Alfa)
                   .arg(a.Chave.PIS));
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_IDENTIFICADOR_ARQUIVO, "
                              "IC_ARQUIVO_VALIDO, NU_ARQUIVO) VALUES ('0123456789ABCDEF0123456789ABCDEF', "
                              "'2015-03-06 10:04:03', '1', 'S', 3)"));
    for (const TVinculoTeste* v : {&a, &c})
        banco.Exec(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                  "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                                  "DT_ADMISSAO_ENVIO) VALUES ('0123456789ABCDEF0123456789ABCDEF', "
                                  "'2015-03-06 10:04:03', 1, %1, %2, 1, '2010-03-01')")
                       .arg(v->Chave.Inscricao)
                       .arg(v->Chave.PIS));
    roteiro->Respostas.enqueue(TBotao::Sim);
    participacao.Retirar(TEscopoMovimento::Todos());
    ASSERT_EQ(roteiro->Mostradas.size(), 2);
    const QString pergunta = roteiro->Mostradas[0].Texto;
    for (const QString& trecho :
         {QStringLiteral("Confirma a retirada do fechamento de 2 vínculo(s)? (1 fechado(s), 1 com guia processada)"),
          QStringLiteral("protocolo 01234567.89ABCDEF.01234567.89ABCDEF, enviado em 06/03/2015 10:04 (2 vínculo(s))"),
          QStringLiteral("As guias de 1 vínculo(s) já foram processadas pela TIRVA."),
          QStringLiteral("os valores calculados da rescisão"),
          QStringLiteral("2 complemento(s) de saldo, digitados ou carregados, de 1 vínculo(s), somando R$ 10.649,03"),
          QStringLiteral("MARIA D'AJUDA SILVA (PIS 123.45678.91-9): 2 competência(s), R$ 10.649,03"),
          QStringLiteral("1 alteração(ões) cadastral(is)")})
        EXPECT_TRUE(pergunta.contains(trecho)) << trecho.toStdString() << "\n" << pergunta.toStdString();
    // The open link b is neither listed nor touched.
    EXPECT_EQ(pergunta.count(QStringLiteral("PIS ")), 1) << pergunta.toStdString();
    EXPECT_EQ(roteiro->Mostradas[1].Tipo, TTipoMensagem::Informacao);
    EXPECT_EQ(roteiro->Mostradas[1].Texto,
              QStringLiteral("Fechamento retirado: 2 vínculo(s) voltaram para fora do movimento.\nApagados: os valores "
                             "calculados da rescisão; 2 complemento(s) de saldo de 1 vínculo(s) (R$ 10.649,03); 1 "
                             "alteração(ões) cadastral(is)."));
    EXPECT_EQ(Linhas(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"), a), 0);
}

TEST_F(Retirada, EmpresaSemFechamentoAvisaENaoPergunta)
{
    dados.Empresa(12345678000276, QStringLiteral("GAMA"));
    EXPECT_EQ(participacao.Retirar(TEscopoMovimento::DaEmpresa(1, 12345678000276)).Situacao, TSituacaoComando::Recusado);
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_EQ(roteiro->Mostradas[0].Texto, TParticipacao::TextoNadaARetirar);
}

TEST_F(Retirada, UmVinculo)
{
    roteiro->Respostas.enqueue(TBotao::Sim);
    participacao.Retirar(TEscopoMovimento::DoVinculo(a.Chave));
    EXPECT_EQ(Estado(a), 0);
    EXPECT_EQ(Multa(a), QStringLiteral("nulo"));
    EXPECT_EQ(Estado(c), 3);
    EXPECT_EQ(Multa(c), QStringLiteral("4176.00"));
}

TEST_F(Retirada, FalhaDesfazTudo)
{
    // The states are reset last: a failure there must take the cleared results back.
    banco.ProvocarFalha(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("UPDATE"));
    const QStringList antes = Retrato(banco);
    roteiro->Respostas.enqueue(TBotao::Sim);
    EXPECT_EQ(participacao.Retirar(TEscopoMovimento::DaEmpresa(1, Alfa)).Situacao, TSituacaoComando::ErroBanco);
    EXPECT_EQ(roteiro->Codigos().last(), QStringLiteral("FE0144"));
    EXPECT_EQ(Retrato(banco), antes);
    EXPECT_EQ(Multa(a), QStringLiteral("4176.00"));
}

}  // namespace
