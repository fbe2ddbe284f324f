// A new employer and a new responsible party typed by keyboard alone, as a
// clerk types them: every sequence of keys twice, once in one burst and once
// with long pauses, and both must store the same row, the one that was
// meant, field by field. The sequences hold registrations and CEPs that
// start with 0, names at their field's full width (and longer), lists typed
// by their codes, and a Tab right after the focus moved by itself.

#include <QApplication>
#include <QTest>
#include <tuple>

#include "Datilografo.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "uEmpresas.h"
#include "uResponsavel.h"

namespace {

struct SequenciaEstabelecimento {
    const char* Nome;
    qint64 Inscricao;
    QString Roteiro;       // from "Tipo:" to the confirmation
    QStringList Registro;  // what the row of SFGTBG02_EMPRESA must hold
};

QString ConsultaEstabelecimento(qint64 inscricao)
{
    return QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
                          "NO_LOCALIDADE, NU_CEP, SG_UF, NU_DDD, NU_TELEFONE, NO_CONTATO, "
                          "CO_ENDERECO_VIRTUAL_CONTATO, NU_IBGE, NU_INSS, NU_SIMPLES, IC_ESTADO_EMPRESA "
                          "FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
        .arg(inscricao);
}

std::string NomeDoCaso(const char* nome, TRitmo ritmo)
{
    return std::string(nome) + (ritmo == TRitmo::DeUmaVez ? "_de_uma_vez" : "_com_pausas");
}

// ---- Employer --------------------------------------------------------------------------

// Forty characters, the field's width; " LTDA" after it finds no room.
const QString RazaoCheia = QStringLiteral("COMERCIO DE ALIMENTOS BOM PRECO DO OESTE");

const QList<SequenciaEstabelecimento>& SequenciasEmpresa()
{
    static const QList<SequenciaEstabelecimento> sequencias = {
        {"cnpj_com_zero_e_tab_depois_do_cep", 4252011000110LL,
         "1" + QStringLiteral("04252011000110") + RazaoCheia + " LTDA{Tab}RUA DAS FLORES 10{Tab}CENTRO{Tab}"
             // The CEP moves on to the UF; a Tab right after it goes one further,
             // and Shift+Tab comes back.
             + "SAO PAULO{Tab}01001000{pausa}{Tab}{S-Tab}SP"
             // Area code and telephone full, CNAE with its leading zero, FPAS, Simples.
             + "00113225500001113015071{Enter}",
         {"NU_TIPO_INSO_EMPRA=1", "NU_INSCRICAO=4252011000110", "NO_RAZAO_SOCIAL=" + RazaoCheia,
          "DE_LOGRADOURO=RUA DAS FLORES 10", "NO_BAIRRO=CENTRO", "NO_LOCALIDADE=SAO PAULO", "NU_CEP=1001000",
          "SG_UF=SP", "NU_DDD=11", "NU_TELEFONE=32255000", "NO_CONTATO=", "CO_ENDERECO_VIRTUAL_CONTATO=",
          "NU_IBGE=111301", "NU_INSS=507", "NU_SIMPLES=1", "IC_ESTADO_EMPRESA=E"}},
        {"cei_com_zero_e_campos_curtos", 9876543217LL,
         "2" + QStringLiteral("009876543217") + "PADARIA SAO JOSE{Tab}QUADRA 5 LOTE 12{Tab}TAGUATINGA{Tab}"
             + "BRASILIA{Tab}70040010DF"
             // An area code and a telephone shorter than their fields end with Tab.
             + "61{Tab}3225500{Tab}{pausa}4711302{pausa}5152{Enter}",
         {"NU_TIPO_INSO_EMPRA=2", "NU_INSCRICAO=9876543217", "NO_RAZAO_SOCIAL=PADARIA SAO JOSE",
          "DE_LOGRADOURO=QUADRA 5 LOTE 12", "NO_BAIRRO=TAGUATINGA", "NO_LOCALIDADE=BRASILIA", "NU_CEP=70040010",
          "SG_UF=DF", "NU_DDD=61", "NU_TELEFONE=3225500", "NO_CONTATO=", "CO_ENDERECO_VIRTUAL_CONTATO=",
          "NU_IBGE=4711302", "NU_INSS=515", "NU_SIMPLES=2", "IC_ESTADO_EMPRESA=E"}},
    };
    return sequencias;
}

class DigitacaoEmpresa : public TelaTeste, public ::testing::WithParamInterface<std::tuple<int, TRitmo>> {
protected:
    void SetUp() override
    {
        Empresa(1, Inscricoes::Escritorio, "ESCRITORIO CENTRAL", "R");
        MontarArvore();
    }
};

}  // namespace

TEST_P(DigitacaoEmpresa, GravaOQueFoiDigitado)
{
    const SequenciaEstabelecimento& sequencia = SequenciasEmpresa().at(std::get<0>(GetParam()));
    TfrmEmpresas frame;
    frame.DefinirHospede(&m_hospede);
    frame.PrepararListas();
    frame.resize(900, 650);
    ASSERT_TRUE(Ativar(frame));
    m_hospede.Selecionado = Arvore().NoRaiz();
    frame.IniciarInclusao();
    ASSERT_TRUE(frame.cbTipo->hasFocus());
    m_roteiro->Respostas.enqueue(TBotao::Sim);  // "0035": save it

    Datilografar(sequencia.Roteiro, std::get<1>(GetParam()));

    QWidget* foco = QApplication::focusWidget();
    EXPECT_EQ(Codigos(), (QStringList{"100035", "100078"}))
        << "the keyboard ended at " << (foco ? foco->objectName().toStdString() : "nothing");
    EXPECT_EQ(LinhaGravada(ConsultaEstabelecimento(sequencia.Inscricao)), sequencia.Registro);
}

INSTANTIATE_TEST_SUITE_P(Sequencias, DigitacaoEmpresa,
                         ::testing::Combine(::testing::Range(0, 2),
                                            ::testing::Values(TRitmo::DeUmaVez, TRitmo::ComPausas)),
                         [](const ::testing::TestParamInfo<std::tuple<int, TRitmo>>& info) {
                             return NomeDoCaso(SequenciasEmpresa().at(std::get<0>(info.param)).Nome,
                                               std::get<1>(info.param));
                         });

// ---- Responsible party -------------------------------------------------------------------

namespace {

const QList<SequenciaEstabelecimento>& SequenciasResponsavel()
{
    static const QList<SequenciaEstabelecimento> sequencias = {
        {"cei_com_zero_contato_cheio_e_tab_depois_do_telefone", 12345678906LL,
         "2" + QStringLiteral("012345678906") + "ESCRITORIO CONTABIL CENTRAL{Tab}SQS 308 BLOCO C{Tab}ASA SUL{Tab}"
             + "BRASILIA{Tab}DF70040010"
             // The contact at its full twenty letters, and more that find no room.
             + "MARIA DE SOUZA SILVA ME{Tab}00613225500"
             // The telephone moves on to the e-mail; a Tab right after it goes
             // on to "&Salvar", and Shift+Tab comes back.
             + "0{pausa}{Tab}{S-Tab}maria_souza@escritorio.com.br{Tab}{Enter}",
         {"NU_TIPO_INSO_EMPRA=2", "NU_INSCRICAO=12345678906", "NO_RAZAO_SOCIAL=ESCRITORIO CONTABIL CENTRAL",
          "DE_LOGRADOURO=SQS 308 BLOCO C", "NO_BAIRRO=ASA SUL", "NO_LOCALIDADE=BRASILIA", "NU_CEP=70040010",
          "SG_UF=DF", "NU_DDD=61", "NU_TELEFONE=32255000", "NO_CONTATO=MARIA DE SOUZA SILVA",
          "CO_ENDERECO_VIRTUAL_CONTATO=maria_souza@escritorio.com.br", "NU_IBGE=", "NU_INSS=", "NU_SIMPLES=",
          "IC_ESTADO_EMPRESA=R"}},
        {"cnpj_e_cep_com_zero", 7654321000159LL,
         "1" + QStringLiteral("07654321000159") + "ESCRITORIO D OESTE{Tab}AV PAULISTA 1000{Tab}BELA VISTA{Tab}"
             + "SAO PAULO{Tab}SP01310100JOSE PEREIRA{Tab}11{Tab}{pausa}32255000jose@oeste.com.br{Tab}{Enter}",
         {"NU_TIPO_INSO_EMPRA=1", "NU_INSCRICAO=7654321000159", "NO_RAZAO_SOCIAL=ESCRITORIO D OESTE",
          "DE_LOGRADOURO=AV PAULISTA 1000", "NO_BAIRRO=BELA VISTA", "NO_LOCALIDADE=SAO PAULO", "NU_CEP=1310100",
          "SG_UF=SP", "NU_DDD=11", "NU_TELEFONE=32255000", "NO_CONTATO=JOSE PEREIRA",
          "CO_ENDERECO_VIRTUAL_CONTATO=jose@oeste.com.br", "NU_IBGE=", "NU_INSS=", "NU_SIMPLES=",
          "IC_ESTADO_EMPRESA=R"}},
    };
    return sequencias;
}

class DigitacaoResponsavel : public ::testing::TestWithParam<std::tuple<int, TRitmo>> {
protected:
    DigitacaoResponsavel() : m_modo(Sistema::ModoEdicao) {}
    ~DigitacaoResponsavel() override { Sistema::ModoEdicao = m_modo; }

    BancoTeste m_banco;
    RoteiroInstalado m_roteiro;
    int m_modo;
};

}  // namespace

// The first responsible party of an empty register, as the first run asks for it.
TEST_P(DigitacaoResponsavel, GravaOQueFoiDigitado)
{
    const SequenciaEstabelecimento& sequencia = SequenciasResponsavel().at(std::get<0>(GetParam()));
    ASSERT_FALSE(Arvore().Montar());
    TfrmResponsavel frame;
    frame.PreencherUF();
    frame.resize(900, 650);
    ASSERT_TRUE(Ativar(frame));
    Sistema::ModoEdicao = 0;
    frame.IniciarAlteracao();
    ASSERT_TRUE(frame.cbTipo->hasFocus());
    m_roteiro->Respostas.enqueue(TBotao::Sim);  // "0035": save it

    Datilografar(sequencia.Roteiro, std::get<1>(GetParam()));

    QWidget* foco = QApplication::focusWidget();
    EXPECT_EQ(m_roteiro->Codigos(), QStringList{"000035"})
        << "the keyboard ended at " << (foco ? foco->objectName().toStdString() : "nothing");
    EXPECT_EQ(LinhaGravada(ConsultaEstabelecimento(sequencia.Inscricao)), sequencia.Registro);
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    Arvore().Limpar();
}

INSTANTIATE_TEST_SUITE_P(Sequencias, DigitacaoResponsavel,
                         ::testing::Combine(::testing::Range(0, 2),
                                            ::testing::Values(TRitmo::DeUmaVez, TRitmo::ComPausas)),
                         [](const ::testing::TestParamInfo<std::tuple<int, TRitmo>>& info) {
                             return NomeDoCaso(SequenciasResponsavel().at(std::get<0>(info.param)).Nome,
                                               std::get<1>(info.param));
                         });
