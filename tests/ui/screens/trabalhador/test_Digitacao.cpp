// A new worker typed by keyboard alone, as a clerk types it: every sequence
// of keys twice, once in one burst and once with long pauses, and both must
// store the same record, the one that was meant, field by field. The
// sequences hold a CBO completed and typed straight on, a date corrected by
// typing over it and one corrected with Backspace, values that fill their
// fields (and a name longer than its field), and a Tab right after the
// focus moved by itself.

#include <QApplication>
#include <QTest>
#include <tuple>

#include "Datilografo.h"
#include "FixtureTela.h"
#include "base/unSistema.h"

using namespace Fixture;

namespace {

struct SequenciaTrabalhador {
    const char* Nome;
    QString Pis;
    QString Roteiro;          // from the PIS of a new worker to the confirmation
    QStringList Registro;     // what the worker, link and termination rows must hold
};

// Seventy letters and spaces, then four characters more that find no room.
const QString NomeLongo = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DA CONCEICAO FERREIRA LIMA");

const QList<SequenciaTrabalhador>& Sequencias()
{
    static const QList<SequenciaTrabalhador> sequencias = {
        {"cbo_completo_e_data_corrigida_por_cima", Pis1,
         // Dados Cadastrais: PIS, category, name, sex, education, CPF, CBO, CTPS, series.
         Pis1 + "01JOAO DA SILVA{Tab}107" + "01234567890" + "005143{pausa}7654321" + "01234"
             // Datas: a date that does not exist, typed over; the option follows the admission.
             + "31021990{pausa}{Home}28021990" + "01032010"
             // Movimentação, then Aviso Prévio: a Tab right after the move skips the start.
             + "10052023I1{pausa}{Tab}2"
             // Outros: hours, withdrawal, consigned "Não", mobile phone.
             + "4401N61912345678"
             // Dados Financeiros: no agreement, remunerations, no alimony, the balance, the bank.
             + "{Tab}{Tab}2500{Tab}800,50{Tab}2500{Tab}N10000{Tab}0010123" + "0000012345678"
             // No service taker; the last tab leads to Salvar.
             + "{Tab}{Enter}",
         {"NU_PIS=12034567899", "NO_EMPREGADO=JOAO DA SILVA", "IC_SEXO=1", "NU_GRAU_INSTRUCAO=7",
          "NU_INSCRICAO_CPF=1234567890", "CO_CBO=005143", "NU_CTPS=7654321", "NU_SERIE_CTPS=1234",
          "DT_NASCIMENTO=28/02/1990", "NU_CATEGORIA=1", "DT_ADMISSAO_VINCULO=01/03/2010", "DT_OPCAO=01/03/2010",
          "DT_MOVIMENTACAO_VINCULO=10/05/2023", "CO_MOVIMENTACAO=I1", "DT_INICIO_AVISO_PRVO=", "IC_AVISO_PREVIO=2",
          "QT_HORAS_TRBS_SMNA=44", "CO_SAQUE=01", "IC_CONSIGNADO=N", "NU_DDD_CELULAR=61",
          "NU_TEL_CELULAR=912345678", "DT_DISSIDIO=", "VR_DISSIDIO=0", "VR_REMUNERACAO_ANTERIOR_RSCSO=2500",
          "VR_REMUNERACAO_RESCISAO=800,5", "VR_AVISO_PREVIO=2500", "IC_TIPO_PNSO_ALMNA=N", "VR_PENSAO_ALMNA=0",
          "IC_ORIGEM_SALDO_RESCISORIO=N", "VR_SALDO_RESCISORIO=10000", "NU_BANCO_CONTA=1",
          "NU_AGENCIA_CONTA=123", "NU_CONTA_BANCARIA=12345678", "NU_TIPO_INSO_TMDR=", "NU_INSCRICAO_TMDR="}},
        {"nome_cheio_data_corrigida_com_backspace_e_tab_depois_da_pensao", "20987654327",
         "20987654327" + QStringLiteral("01") + NomeLongo + "S DE{Tab}213" + "00345678958" + "004110"
             // CTPS and series shorter than their fields: Tab, and the zeros come on leaving.
             + "123{Tab}1{Tab}"
             // A 29th of February in a year without one, its year taken back with Backspace.
             + "29021985{BS}{BS}{BS}{BS}1984" + "02011985" + "02011985"
             + "10052023I2" + "01042023" + "1"
             // No mobile phone.
             + "4402N{Tab}{Tab}"
             // "Não existe" moves on past the value and the bank's balance (only
             // shown); the Tab right after it leaves the employer's balance empty.
             + "{Tab}{Tab}3000{Tab}1000{Tab}N{pausa}{Tab}1{Tab}12{Tab}567890{Tab}"
             // A service taker's CNPJ that starts with 0, then Salvar.
             + "107654321000159{Enter}",
         {"NU_PIS=20987654327", "NO_EMPREGADO=" + NomeLongo, "IC_SEXO=2", "NU_GRAU_INSTRUCAO=13",
          "NU_INSCRICAO_CPF=345678958", "CO_CBO=004110", "NU_CTPS=123", "NU_SERIE_CTPS=1",
          "DT_NASCIMENTO=29/02/1984", "NU_CATEGORIA=1", "DT_ADMISSAO_VINCULO=02/01/1985", "DT_OPCAO=02/01/1985",
          "DT_MOVIMENTACAO_VINCULO=10/05/2023", "CO_MOVIMENTACAO=I2", "DT_INICIO_AVISO_PRVO=01/04/2023",
          "IC_AVISO_PREVIO=1", "QT_HORAS_TRBS_SMNA=44", "CO_SAQUE=02", "IC_CONSIGNADO=N", "NU_DDD_CELULAR=",
          "NU_TEL_CELULAR=", "DT_DISSIDIO=", "VR_DISSIDIO=0", "VR_REMUNERACAO_ANTERIOR_RSCSO=3000",
          "VR_REMUNERACAO_RESCISAO=1000", "VR_AVISO_PREVIO=0", "IC_TIPO_PNSO_ALMNA=N", "VR_PENSAO_ALMNA=0",
          "IC_ORIGEM_SALDO_RESCISORIO=N", "VR_SALDO_RESCISORIO=0", "NU_BANCO_CONTA=1", "NU_AGENCIA_CONTA=12",
          "NU_CONTA_BANCARIA=567890", "NU_TIPO_INSO_TMDR=1", "NU_INSCRICAO_TMDR=7654321000159"}},
    };
    return sequencias;
}

QString ConsultaRegistro(const QString& pis)
{
    return QStringLiteral(
               "SELECT e.NU_PIS, e.NO_EMPREGADO, e.IC_SEXO, e.NU_GRAU_INSTRUCAO, e.NU_INSCRICAO_CPF, v.CO_CBO, "
               "e.NU_CTPS, e.NU_SERIE_CTPS, e.DT_NASCIMENTO, v.NU_CATEGORIA, v.DT_ADMISSAO_VINCULO, v.DT_OPCAO, "
               "v.DT_MOVIMENTACAO_VINCULO, v.CO_MOVIMENTACAO, v.DT_INICIO_AVISO_PRVO, v.IC_AVISO_PREVIO, "
               "v.QT_HORAS_TRBS_SMNA, v.CO_SAQUE, v.IC_CONSIGNADO, e.NU_DDD_CELULAR, e.NU_TEL_CELULAR, "
               "r.DT_DISSIDIO, r.VR_DISSIDIO, r.VR_REMUNERACAO_ANTERIOR_RSCSO, r.VR_REMUNERACAO_RESCISAO, "
               "r.VR_AVISO_PREVIO, r.IC_TIPO_PNSO_ALMNA, r.VR_PENSAO_ALMNA, r.IC_ORIGEM_SALDO_RESCISORIO, "
               "r.VR_SALDO_RESCISORIO, v.NU_BANCO_CONTA, v.NU_AGENCIA_CONTA, v.NU_CONTA_BANCARIA, "
               "v.NU_TIPO_INSO_TMDR, v.NU_INSCRICAO_TMDR "
               "FROM SFGTBG03_EMPREGADO e JOIN SFGTBG04_VINCULO_EMPREGATICIO v ON v.NU_PIS = e.NU_PIS "
               "JOIN SFGTBG06_INFORMACAO_RESCISAO r ON r.NU_TIPO_INSO_EMPRA = v.NU_TIPO_INSO_EMPRA "
               "AND r.NU_INSCRICAO = v.NU_INSCRICAO AND r.NU_PIS = v.NU_PIS AND r.NU_CATEGORIA = v.NU_CATEGORIA "
               "AND r.DT_ADMISSAO_VINCULO = v.DT_ADMISSAO_VINCULO WHERE e.NU_PIS = ")
           + pis;
}

class DigitacaoTrabalhador : public TelaTrabalhador,
                             public ::testing::WithParamInterface<std::tuple<int, TRitmo>> {};

}  // namespace

TEST_P(DigitacaoTrabalhador, GravaOQueFoiDigitado)
{
    const SequenciaTrabalhador& sequencia = Sequencias().at(std::get<0>(GetParam()));
    const TRitmo ritmo = std::get<1>(GetParam());
    frame->IniciarInclusao(1, Cnpj);
    ASSERT_TRUE(frame->edPIS->hasFocus());
    roteiro->Respostas.enqueue(TBotao::Sim);  // "0146": include the worker

    Datilografar(sequencia.Roteiro, ritmo);

    QWidget* foco = QApplication::focusWidget();
    EXPECT_EQ(Codigos(), (QStringList{"400146", "400078"}))
        << "the keyboard ended at " << (foco ? foco->objectName().toStdString() : "nothing");
    EXPECT_EQ(LinhaGravada(ConsultaRegistro(sequencia.Pis)), sequencia.Registro);
    EXPECT_EQ(Sistema::ModoEdicao, 2);
}

INSTANTIATE_TEST_SUITE_P(Sequencias, DigitacaoTrabalhador,
                         ::testing::Combine(::testing::Range(0, 2),
                                            ::testing::Values(TRitmo::DeUmaVez, TRitmo::ComPausas)),
                         [](const ::testing::TestParamInfo<std::tuple<int, TRitmo>>& info) {
                             return std::string(Sequencias().at(std::get<0>(info.param)).Nome)
                                    + (std::get<1>(info.param) == TRitmo::DeUmaVez ? "_de_uma_vez" : "_com_pausas");
                         });
