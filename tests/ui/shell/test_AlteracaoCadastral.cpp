// Selecting a pending registration change on the register tab resolves it:
// the 990301 question, the rows of SFGTBG05 and SFGTBG03 and the tree afterwards.

#include "JanelaTeste.h"
#include "base/unSistema.h"

namespace {

using namespace Inscricoes;

const ChaveVinculo AnaAlfa{1, Alfa, PisAna, 1, "2020-01-02"};
const ChaveVinculo AnaBeta{1, Beta, PisAna, 1, "2015-07-08"};

// ALFA: ANA DE SOUZA with two accounts, each with the bank's other name
// pending ("ANA SOUZA", and "ANA SOUZA 2", which breaks the name rule);
// BETA: another link of the same worker, without changes.
class Alteracao : public JanelaTeste {
protected:
    void SetUp() override
    {
        m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "R");
        m_cadastro.Empresa(1, Alfa, "ALFA", "E");
        m_cadastro.Empresa(1, Beta, "BETA", "E");
        m_cadastro.Empregado(PisAna, "ANA DE SOUZA");
        m_cadastro.Vinculo(AnaAlfa, 0);
        m_cadastro.Vinculo(AnaBeta, 0);
        m_cadastro.Conta(AnaAlfa, 11, "ANA SOUZA");
        m_cadastro.Conta(AnaAlfa, 12, "ANA SOUZA 2");
        m_cadastro.Alteracao(AnaAlfa, 11);
        m_cadastro.Alteracao(AnaAlfa, 12);
        Abrir();
        Espionar();
    }

    QString Pendentes() { return Linhas("IC_CONFIRMACAO = 'N'"); }
    QString Confirmadas() { return Linhas("IC_CONFIRMACAO = 'S'"); }
    QString Linhas(const char* condicao)
    {
        QStringList contas;
        auto dados = m_banco.Conexao().OpenQuery(
            "SELECT NU_EMPREGADO_TIRVA_ALT_CDSTL FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE " + AnaAlfa.Condicao()
            + " AND " + condicao + " ORDER BY 1");
        for (dados->First(); !dados->Eof(); dados->Next())
            contas << dados->Field(0).AsString();
        return contas.join(',');
    }
    QString NomeRegistrado() { return m_banco.Texto("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO").trimmed(); }
};

TEST_F(Alteracao, ArvoreMostraAsDuasPendencias)
{
    EXPECT_EQ(Vista(), (QStringList{"ESCRITORIO", "  ALFA", "    ANA DE SOUZA", "      ANA SOUZA",
                                    "      ANA SOUZA 2", "  BETA", "    ANA DE SOUZA"}));
    // Not on the movement tab: there a change just shows its link's data.
    m_janela->MudarAba(TAbaPrincipal::Movimento);
    Selecionar("ANA SOUZA");
    EXPECT_TRUE(m_roteiro->Mostradas.isEmpty());
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::DadosComplementares));
}

struct Caso {
    const char* Nome;
    TBotao Resposta;
    const char* No;           // the change node selected
    const char* FalharEm;     // a statement that fails, or nullptr
    QStringList Codigos;      // messages shown, in order
    const char* Pendentes;    // accounts still pending in SFGTBG05
    const char* Confirmadas;  // accounts confirmed in SFGTBG05
    const char* Nome_;        // the worker's registered name afterwards
    QStringList Vista;        // the tree afterwards
};

const QStringList Intocada{"ESCRITORIO",     "  ALFA", "    ANA DE SOUZA", "      ANA SOUZA", "      ANA SOUZA 2",
                           "  BETA",         "    ANA DE SOUZA"};

const Caso Casos[] = {
    {"mantem_o_nome_registrado", TBotao::Sim, "ANA SOUZA", nullptr, {"990301", "990302"}, "", "11", "ANA DE SOUZA",
     {"ESCRITORIO", "  ALFA", "    ANA DE SOUZA", "  BETA", "    ANA DE SOUZA"}},
    {"adota_o_nome_do_banco", TBotao::Nao, "ANA SOUZA", nullptr, {"990301"}, "", "", "ANA SOUZA",
     {"ESCRITORIO", "  ALFA", "    ANA SOUZA", "  BETA", "    ANA SOUZA"}},
    {"cancelar_nao_muda_nada", TBotao::Cancelar, "ANA SOUZA", nullptr, {"990301"}, "11,12", "", "ANA DE SOUZA",
     Intocada},
    {"nome_do_banco_invalido", TBotao::Nao, "ANA SOUZA 2", nullptr, {"990301", "990093"}, "11,12", "",
     "ANA DE SOUZA", Intocada},
    // The worker's name was already rewritten when the deletion failed: the roll-back undoes it.
    {"falha_ao_adotar_desfaz_tudo", TBotao::Nao, "ANA SOUZA", "DELETE FROM SFGTBG05", {"990301", "990144"},
     "11,12", "", "ANA DE SOUZA", Intocada},
    // No "kept" message after a roll-back.
    {"falha_ao_manter_desfaz_tudo", TBotao::Sim, "ANA SOUZA", "UPDATE SFGTBG05", {"990301", "990144"}, "11,12", "",
     "ANA DE SOUZA", Intocada},
};

void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.Nome;
}

class ResolucaoPorCaso : public Alteracao, public ::testing::WithParamInterface<Caso> {};

TEST_P(ResolucaoPorCaso, PerguntaGravaEAtualizaAArvore)
{
    const Caso& c = GetParam();
    ConexaoComFalha falha(m_banco.Conexao());
    if (c.FalharEm) {
        falha.FalharEm = QString::fromLatin1(c.FalharEm);
        Sistema::Conexao = &falha;
    }
    m_roteiro->Respostas.enqueue(c.Resposta);
    Selecionar(c.No);
    Sistema::Conexao = &m_banco.Conexao();

    EXPECT_EQ(m_roteiro->Codigos(), c.Codigos);
    ASSERT_FALSE(m_roteiro->Mostradas.isEmpty());
    const TMensagemMostrada& pergunta = m_roteiro->Mostradas.first();
    EXPECT_EQ(pergunta.Tipo, TTipoMensagem::Confirmacao);
    EXPECT_TRUE(pergunta.Botoes.Contem(TBotao::Sim) && pergunta.Botoes.Contem(TBotao::Nao)
                && pergunta.Botoes.Contem(TBotao::Cancelar));
    EXPECT_EQ(pergunta.Padrao, TBotao::Nao);
    for (int i = 1; i < m_roteiro->Mostradas.size(); ++i)
        EXPECT_EQ(m_roteiro->Mostradas[i].Tipo,
                  c.Codigos[i] == "990302" ? TTipoMensagem::Informacao : TTipoMensagem::Erro);

    EXPECT_FALSE(m_banco.Conexao().InTransaction());
    EXPECT_EQ(Pendentes(), c.Pendentes);
    EXPECT_EQ(Confirmadas(), c.Confirmadas);
    EXPECT_EQ(NomeRegistrado(), c.Nome_);
    EXPECT_EQ(Vista(), c.Vista);

    // Whatever the outcome, the link is the node selected and shown.
    const EntradaArvore* selecionado = Arvore().EntradaDoNo(m_janela->NoSelecionado());
    ASSERT_NE(selecionado, nullptr);
    EXPECT_EQ(selecionado->Tipo, "F");
    EXPECT_EQ(selecionado->Inscricao, Alfa);
    EXPECT_TRUE(m_janela->Painel().EstaVisivel(TFrameDireito::Trabalhador));
    EXPECT_EQ(Espiao(TFrameDireito::Trabalhador).Exibidos.last(), selecionado->Texto);
    EXPECT_EQ(Arvore().Atual().No, selecionado->No);
}

INSTANTIATE_TEST_SUITE_P(Tabela, ResolucaoPorCaso, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.Nome); });

// A rebuild after a resolution agrees with what the window left.
TEST_F(Alteracao, ReconstrucaoConfirmaAResolucao)
{
    m_roteiro->Respostas.enqueue(TBotao::Nao);
    Selecionar("ANA SOUZA");
    const QStringList depois = Vista();
    ASSERT_TRUE(m_janela->RecarregarArvore());
    EXPECT_EQ(Vista(), depois);
}

}  // namespace
