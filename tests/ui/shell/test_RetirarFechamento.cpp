// "&Retirar Fechamento" from the main window as a clerk meets it: the
// question names the closing, the file already at the bank and the
// complements it erases, Enter keeps everything, and Yes is followed by a
// message of what was done.

#include "JanelaTeste.h"

namespace {

using namespace Inscricoes;

class RetirarFechamento : public JanelaTeste {
protected:
    void SetUp() override
    {
        CadastroUsual();
        // CAIO's closing reached the bank; a complement typed by hand waits on his link.
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                    "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                                    "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2019-05-06', 1, 2019, 7, "
                                    "3500, 10569.03)")
                       .arg(Beta)
                       .arg(PisCaio));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                    "NU_IDENTIFICADOR_ARQUIVO, IC_ARQUIVO_VALIDO, NU_ARQUIVO) VALUES "
                                    "('1234567890ABCDEF1234567890ABCDEF', '2024-05-20 09:30:00', '1', 'S', 3)"));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                    "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                                    "DT_ADMISSAO_ENVIO) VALUES ('1234567890ABCDEF1234567890ABCDEF', "
                                    "'2024-05-20 09:30:00', 1, %1, %2, 1, '2019-05-06')")
                       .arg(Beta)
                       .arg(PisCaio));
        Abrir();
        m_janela->MudarAba(TAbaPrincipal::Movimento);
        Selecionar(QStringLiteral("BETA"));
        m_roteiro->Mostradas.clear();
    }
    qint64 Complementos()
    {
        return m_banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(PisCaio));
    }
    qint64 EstadoCaio()
    {
        return m_banco.Numero(
            QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(PisCaio));
    }
};

TEST_F(RetirarFechamento, PerguntaDizOQueSaiEEnterNaoRetira)
{
    QAction* retirar = Acao(QStringLiteral("actRetirar"));
    ASSERT_TRUE(retirar->isEnabled());
    retirar->trigger();
    ASSERT_EQ(m_roteiro->Mostradas.size(), 1);
    const TMensagemMostrada& pergunta = m_roteiro->Mostradas[0];
    EXPECT_EQ(pergunta.Tipo, TTipoMensagem::Confirmacao);
    EXPECT_EQ(pergunta.Padrao, TBotao::Nao);
    for (const QString& trecho :
         {QStringLiteral("Confirma a retirada do fechamento de 1 vínculo(s)? (1 fechado(s))"),
          QStringLiteral("O arquivo rescisório já está na TIRVA:"),
          QStringLiteral("protocolo 12345678.90ABCDEF.12345678.90ABCDEF, enviado em 20/05/2024 09:30"),
          QStringLiteral("1 complemento(s) de saldo, digitados ou carregados"),
          QStringLiteral("CAIO (PIS 123.45678.93-5): 1 competência(s), R$ 10.569,03")})
        EXPECT_TRUE(pergunta.Texto.contains(trecho)) << trecho.toStdString() << "\n" << pergunta.Texto.toStdString();
    EXPECT_FALSE(pergunta.Texto.contains(QStringLiteral("participação"))) << pergunta.Texto.toStdString();
    EXPECT_EQ(Complementos(), 1);
    EXPECT_EQ(EstadoCaio(), 2);
}

TEST_F(RetirarFechamento, SimRetiraEAvisaOQueFoiFeito)
{
    m_roteiro->Respostas.enqueue(TBotao::Sim);
    Acao(QStringLiteral("actRetirar"))->trigger();
    ASSERT_EQ(m_roteiro->Mostradas.size(), 2);
    EXPECT_EQ(m_roteiro->Mostradas[1].Tipo, TTipoMensagem::Informacao);
    EXPECT_TRUE(m_roteiro->Mostradas[1].Texto.startsWith(
        QStringLiteral("Fechamento retirado: 1 vínculo(s) voltaram para fora do movimento.")))
        << m_roteiro->Mostradas[1].Texto.toStdString();
    EXPECT_TRUE(m_roteiro->Mostradas[1].Texto.contains(QStringLiteral("1 complemento(s) de saldo de 1 vínculo(s) (R$ 10.569,03)")));
    EXPECT_EQ(Complementos(), 0);
    EXPECT_EQ(EstadoCaio(), 0);
    // The tree shows the link back out of the movement.
    const EntradaArvore* caio = Arvore().EntradaDoNo(No(QStringLiteral("CAIO")));
    ASSERT_NE(caio, nullptr);
    EXPECT_EQ(caio->Situacao, 0);
}

}  // namespace
