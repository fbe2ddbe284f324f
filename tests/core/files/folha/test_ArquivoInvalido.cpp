// Every finding of the payroll import at its line: one small file per case,
// built from a valid one with a single change. A file with any finding stores
// nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <memory>

#include "BancoTeste.h"
#include "FixtureFolha.h"
#include "GeradorFolha.h"
#include "base/unSistema.h"
#include "files/payroll/UnArqFolha.h"

using namespace GeradorFolha;

namespace {

// The valid file every case starts from:
//   1 header, 2 employer, 3 link one, 4 its complement, 5 link two, 6 trailer.
struct TBase {
    TDadosEmpresa Dono = EmpresaNumero(1);
    TDadosVinculo Vinculo1 = VinculoNumero(1, 1);
    TDadosVinculo Vinculo2 = VinculoNumero(1, 2);
    QList<TPar> Pares{{QStringLiteral("202310"), 1800}, {QStringLiteral("202311"), 1850.10}};
    QDate Recolhimento = DataRecolhimento;

    QStringList Linhas() const
    {
        return {Cabecalho(Recolhimento).Linha(),
                Empresa(Dono).Linha(),
                Vinculo(Dono, Vinculo1).Linha(),
                Complemento(43, Dono, Vinculo1, Pares).Linha(),
                Vinculo(Dono, Vinculo2).Linha(),
                Trailer().Linha()};
    }
};

using TMudanca = std::function<void(TBase&, QStringList&)>;

struct Caso {
    const char* Nome;
    TMudanca Mudar;
    int Codigo;
    int Linha;
    const char* Conteudo = nullptr;  // when given, the finding's content starts with it
};

// Writes `texto` over line `linha` (1-based) from position `posicao`.
TMudanca Trocar(int linha, int posicao, const QString& novo)
{
    return [=](TBase&, QStringList& linhas) { linhas[linha - 1].replace(posicao - 1, novo.size(), novo); };
}

TMudanca Trocar(int linha, int posicao, const char* texto)
{
    return Trocar(linha, posicao, QString::fromUtf8(texto));
}

// Changes the data the lines are built from (keys stay consistent across lines).
TMudanca Dados(std::function<void(TBase&)> mudar)
{
    return [mudar](TBase& base, QStringList& linhas) {
        mudar(base);
        linhas = base.Linhas();
    };
}

TMudanca Linhas(std::function<QStringList(const TBase&)> montar)
{
    return [montar](TBase& base, QStringList& linhas) { linhas = montar(base); };
}

const QDate Antiga{1899, 12, 1};

// The same number with another check digit.
qint64 OutroUltimoDigito(qint64 numero)
{
    return numero / 10 * 10 + (numero % 10 + 1) % 10;
}

const Caso Casos[] = {
    // Structure: the first finding ends the pass.
    {"tres_linhas", Linhas([](const TBase& b) { return b.Linhas().mid(0, 3); }), 385, 0},
    {"sem_trailer", Linhas([](const TBase& b) { return b.Linhas().mid(0, 5); }), 385, 0},
    {"sem_cabecalho", Linhas([](const TBase& b) { return b.Linhas().mid(1); }), 385, 0},
    {"tipo_desconhecido", Trocar(5, 1, "55"), 113, 5, "55"},
    {"tipo_nao_numerico", Trocar(4, 1, "4X"), 113, 4, "4X"},
    {"complemento_apos_empresa",
     Linhas([](const TBase& b) {
         const TDadosEmpresa outra = EmpresaNumero(2);
         const TDadosVinculo v = VinculoNumero(2, 1);
         return QStringList{Cabecalho().Linha(), Empresa(b.Dono).Linha(), Vinculo(b.Dono, b.Vinculo1).Linha(),
                            Empresa(outra).Linha(), Complemento(43, outra, v, b.Pares).Linha(),
                            Vinculo(outra, v).Linha(), Trailer().Linha()};
     }),
     135, 5},
    {"trailer_no_meio",
     Linhas([](const TBase& b) {
         QStringList l = b.Linhas();
         l.insert(3, Trailer().Linha());
         return l;
     }),
     135, 4},
    {"segundo_cabecalho",
     Linhas([](const TBase& b) {
         QStringList l = b.Linhas();
         l.insert(4, Cabecalho().Linha());
         return l;
     }),
     135, 5},

    // Identification of every line.
    {"tipo_inscricao_letra", Trocar(2, 3, "X"), 11, 2, "Tipo de Inscrição: X"},
    {"tipo_inscricao_3", Trocar(2, 3, "3"), 129, 2, "3"},
    {"inscricao_letras", Trocar(2, 4, "1122233300018A"), 11, 2, "Inscrição: 1122233300018A"},
    {"cnpj_digito", Dados([](TBase& b) { b.Dono.Inscricao = OutroUltimoDigito(b.Dono.Inscricao); }), 21, 2},
    {"cei_invalido", Dados([](TBase& b) { b.Dono.Tipo = 2; }), 18, 2},
    {"cnpj_responsavel", Trocar(1, 56, "11222333000180"), 21, 1, "11222333000180"},
    {"pis_repetido", Dados([](TBase& b) { b.Vinculo2.PIS = 12345678900LL; }), 109, 5, "12345678900"},
    {"pis_digito", Dados([](TBase& b) { b.Vinculo2.PIS = OutroUltimoDigito(b.Vinculo2.PIS); }), 109, 5},
    {"pis_letras", Trocar(5, 33, "1200A000001"), 11, 5, "PIS/PASEP: 1200A000001"},
    {"admissao_impossivel", Trocar(5, 44, "31022015"), 212, 5, "Data de Admissão: 31022015"},
    {"admissao_1899", Dados([](TBase& b) { b.Vinculo2.Admissao = Antiga; }), 43, 5},
    {"categoria_letras", Trocar(5, 52, "0X"), 11, 5, "Categoria: 0X"},
    {"pis_do_complemento", Trocar(4, 33, "1200000001X"), 11, 4, "PIS/PASEP: 1200000001X"},

    // Order, owner and repetition.
    {"empresas_fora_de_ordem",
     Linhas([](const TBase&) {
         const TDadosEmpresa a = EmpresaNumero(1);
         const TDadosEmpresa b = EmpresaNumero(2);
         return QStringList{Cabecalho().Linha(), Empresa(b).Linha(), Vinculo(b, VinculoNumero(2, 1)).Linha(),
                            Empresa(a).Linha(), Vinculo(a, VinculoNumero(1, 1)).Linha(), Trailer().Linha()};
     }),
     232, 4},
    {"empresa_repetida",
     Linhas([](const TBase& b) {
         return QStringList{Cabecalho().Linha(), Empresa(b.Dono).Linha(), Vinculo(b.Dono, b.Vinculo1).Linha(),
                            Empresa(b.Dono).Linha(), Vinculo(b.Dono, b.Vinculo2).Linha(), Trailer().Linha()};
     }),
     386, 4},
    {"vinculo_de_outra_empresa", Trocar(5, 4, "11222333000181"), 349, 5},
    {"complemento_de_outro_pis",
     Linhas([](const TBase& b) {
         QStringList l = b.Linhas();
         TDadosVinculo outro = b.Vinculo1;
         outro.PIS = PIS(5);
         l[3] = Complemento(43, b.Dono, outro, b.Pares).Linha();
         return l;
     }),
     349, 4},
    {"vinculo_repetido",
     Linhas([](const TBase& b) {
         return QStringList{Cabecalho().Linha(), Empresa(b.Dono).Linha(), Vinculo(b.Dono, b.Vinculo1).Linha(),
                            Vinculo(b.Dono, b.Vinculo1).Linha(), Trailer().Linha()};
     }),
     359, 4},
    {"pis_fora_de_ordem",
     Linhas([](const TBase& b) {
         return QStringList{Cabecalho().Linha(), Empresa(b.Dono).Linha(), Vinculo(b.Dono, b.Vinculo2).Linha(),
                            Vinculo(b.Dono, b.Vinculo1).Linha(), Trailer().Linha()};
     }),
     232, 4},
    {"admissoes_decrescentes",
     Linhas([](const TBase& b) {
         TDadosVinculo depois = b.Vinculo1;
         depois.Admissao = depois.Opcao = QDate(2016, 3, 1);
         return QStringList{Cabecalho().Linha(), Empresa(b.Dono).Linha(), Vinculo(b.Dono, depois).Linha(),
                            Vinculo(b.Dono, b.Vinculo1).Linha(), Trailer().Linha()};
     }),
     232, 4},

    // Header.
    {"remessa_1", Trocar(1, 54, "1"), 131, 1, "1"},
    {"remessa_letra", Trocar(1, 54, "X"), 11, 1, "Tipo Remessa: X"},
    {"nome_com_aspas", Trocar(1, 70, "ESCRITORIO D'OESTE"), 177, 1, "ESCRITORIO D'OESTE"},
    {"telefone_zeros", Trocar(1, 220, "006100000000"), 128, 1, "00000000"},
    {"telefone_letras", Trocar(1, 224, "3225500A"), 11, 1, "Telefone: 00613225500A"},
    {"ddd_100", Trocar(1, 220, "0100"), 24, 1, "0100"},
    {"contato_com_digito", Trocar(1, 100, "MARIA 2"), 97, 1},
    {"email_duas_arrobas", Trocar(1, 232, "contato@@escritorio.com"), 65, 1},
    {"logradouro_espacos", Trocar(1, 120, "RUA  DAS FLORES"), 96, 1},
    {"bairro_espacos", Trocar(1, 170, "CENTRO  SUL"), 95, 1},
    {"cep_70000000", Trocar(1, 190, "70000000"), 101, 1, "70000000"},
    {"cep_letra", Trocar(1, 190, "7004001A"), 11, 1, "CEP: 7004001A"},
    {"localidade_espacos", Trocar(1, 198, "BRASILIA  DF"), 94, 1},
    {"uf_vazia", Trocar(1, 218, "  "), 132, 1},
    {"uf_inexistente", Trocar(1, 218, "XX"), 133, 1, "XX"},
    {"recolhimento_zeros", Trocar(1, 292, "00000000"), 62, 1, "Data Recolhimento: 00000000"},
    {"recolhimento_impossivel", Trocar(1, 292, "31022024"), 63, 1, "Data Recolhimento: 31022024"},
    {"recolhimento_fora_da_janela", Trocar(1, 292, "15012024"), 201, 1},
    {"recolhimento_sabado", Trocar(1, 292, "11052024"), 397, 1},
    {"brancos_inicio_cabecalho", Trocar(1, 10, "X"), 9, 1},
    {"brancos_fim_cabecalho", Trocar(1, 359, "X"), 9, 1},
    {"fim_cabecalho", Trocar(1, 360, "#"), 211, 1, "#"},

    // Employer.
    {"razao_social_acento", Trocar(2, 54, "CAFÉ LTDA"), 177, 2},
    {"telefone_empresa", Trocar(2, 198, "00000000"), 128, 2},
    {"cnae_letra", Trocar(2, 206, "47A1302"), 11, 2, "CNAE: 47A1302"},
    {"cnae_inexistente", Trocar(2, 206, "9999999"), 140, 2, "9999999"},
    {"simples_7", Trocar(2, 213, "7"), 213, 2, "7"},
    {"simples_letra", Trocar(2, 213, "X"), 11, 2, "Simples: X"},
    {"simples_4_sem_fpas_604", Trocar(2, 213, "4"), 126, 2},
    {"simples_2_com_fpas_582", Trocar(2, 213, "2582"), 124, 2},
    {"fpas_inexistente", Trocar(2, 214, "999"), 244, 2, "999"},
    {"fpas_letra", Trocar(2, 214, "5X5"), 11, 2, "FPAS: 5X5"},
    {"fpas_868_cnpj", Trocar(2, 214, "868"), 226, 2},
    {"ddd_empresa", Trocar(2, 194, "0000"), 24, 2},
    {"logradouro_empresa", Trocar(2, 94, " AVENIDA"), 96, 2},
    {"bairro_empresa", Trocar(2, 144, "AAA"), 95, 2},
    {"cep_empresa", Trocar(2, 164, "00999000"), 101, 2},
    {"localidade_empresa", Trocar(2, 172, "BRASILIA!"), 94, 2},
    {"uf_empresa", Trocar(2, 192, "ZZ"), 133, 2},
    {"brancos_empresa", Trocar(2, 300, "X"), 9, 2},
    {"zeros_empresa", Trocar(2, 30, "1"), 13, 2},
    {"fim_empresa", Trocar(2, 360, " "), 211, 2},

    // Link: the worker.
    {"tomador_tipo_3", Trocar(5, 18, "3"), 148, 5, "3"},
    {"tomador_sem_tipo", Trocar(5, 19, "11222333000181"), 148, 5},
    {"tomador_letra", Trocar(5, 18, "X"), 11, 5, "Tipo Inscrição Tomador: X"},
    {"tomador_cnpj", Trocar(5, 18, "111222333000180"), 69, 5},
    {"tomador_cei", Trocar(5, 18, "200000000000001"), 54, 5},
    {"admissao_ausente", Dados([](TBase& b) { b.Vinculo2.Admissao = QDate(); }), 39, 5},
    {"categoria_4_antes_de_1998", Dados([](TBase& b) {
         b.Vinculo2.Categoria = 4;
         b.Vinculo2.Admissao = b.Vinculo2.Opcao = QDate(1997, 6, 2);
     }), 41, 5},
    {"categoria_7_antes_de_2000", Dados([](TBase& b) {
         b.Vinculo2.Categoria = 7;
         b.Vinculo2.Admissao = b.Vinculo2.Opcao = QDate(2000, 6, 1);
     }), 40, 5},
    {"nascimento_apos_admissao", Dados([](TBase& b) { b.Vinculo2.Nascimento = QDate(2016, 1, 1); }), 44, 5,
     "02032015"},
    {"nascimento_apos_outra_admissao",
     Linhas([](const TBase& b) {
         TDadosVinculo antes = b.Vinculo1;
         antes.Admissao = antes.Opcao = QDate(1975, 1, 2);
         antes.Nascimento = QDate(1960, 1, 1);
         antes.Opcao = QDate(1975, 1, 2);
         return QStringList{Cabecalho().Linha(), Empresa(b.Dono).Linha(), Vinculo(b.Dono, antes).Linha(),
                            Vinculo(b.Dono, b.Vinculo1).Linha(), Trailer().Linha()};
     }),
     443, 4, "12051980"},
    {"categoria_00", Trocar(5, 52, "00"), 15, 5, "00"},
    {"categoria_inexistente", Trocar(5, 52, "02"), 336, 5, "02"},
    {"domestico_com_cnpj", Trocar(5, 52, "06"), 412, 5},
    {"i4_sem_domestico", Trocar(5, 163, "I4"), 406, 5},
    {"fpas_868_nao_domestico", Trocar(2, 214, "868"), 431, 3},
    {"nome_com_digito", Trocar(5, 54, "JOSE 2 SILVA"), 93, 5},
    {"cpf_invalido", Trocar(5, 275, "12345678901"), 38, 5, "12345678901"},
    {"cpf_letra", Trocar(5, 275, "1234567890X"), 11, 5, "CPF: 1234567890X"},
    {"ctps_repetida", Trocar(5, 124, "1111111"), 99, 5},
    {"ctps_zeros", Trocar(5, 124, "0000000"), 98, 5},
    {"ctps_letra", Trocar(5, 124, "12345X7"), 11, 5, "Número CTPS: 12345X7"},
    {"diretor_sem_aviso_3", Dados([](TBase& b) { b.Vinculo2.Categoria = 5; }), 512, 5},
    {"serie_zeros", Trocar(5, 131, "00000"), 118, 5},
    {"serie_repetida", Trocar(5, 131, "11111"), 119, 5},
    {"serie_letra", Trocar(5, 131, "1234X"), 11, 5, "Serie CTPS: 1234X"},
    {"sexo_0", Trocar(5, 136, "0"), 121, 5},
    {"sexo_3", Trocar(5, 136, "3"), 122, 5},
    {"sexo_letra", Trocar(5, 136, "M"), 11, 5, "Sexo: M"},
    {"instrucao_inexistente", Trocar(5, 137, "99"), 72, 5},
    {"instrucao_letra", Trocar(5, 137, "0A"), 11, 5, "Grau Instrução: 0A"},
    {"nascimento_zeros", Trocar(5, 139, "00000000"), 329, 5},
    {"nascimento_1899", Trocar(5, 139, "01011899"), 53, 5},
    {"nascimento_impossivel", Trocar(5, 139, "30022000"), 212, 5, "Data Nascimento: 30022000"},
    {"cbo_domestico", Trocar(5, 149, "005121"), 390, 5},
    {"cbo_zeros", Trocar(5, 149, "000000"), 17, 5},
    {"cbo_inexistente", Trocar(5, 149, "999999"), 337, 5},
    {"horas_zero", Trocar(5, 147, "00"), 111, 5},
    {"horas_letra", Trocar(5, 147, "4X"), 11, 5, "Horas Trabalhadas: 4X"},
    {"reposicao_vazia", Trocar(5, 185, " "), 114, 5},
    {"reposicao_x", Trocar(5, 185, "X"), 115, 5},
    {"saque_vazio", Trocar(5, 173, "   "), 29, 5},
    {"saque_inexistente", Trocar(5, 173, "99 "), 30, 5},
    {"saque_fora_da_tabela", Trocar(5, 173, "02 "), 480, 5},

    // Link: bank account, dates, movement and notice.
    {"agencia_sem_banco", Trocar(5, 289, "1234"), 31, 5},
    {"banco_letra", Trocar(5, 286, "0A1"), 11, 5, "Banco: 0A1"},
    {"banco_sem_agencia", Trocar(5, 286, "001"), 22, 5},
    {"conta_zero", Trocar(5, 286, "0011234"), 150, 5},
    {"conta_letra", Trocar(5, 286, "0011234000000000012X"), 11, 5, "Conta Corrente: 000000000012X"},
    {"opcao_zeros", Trocar(5, 155, "00000000"), 57, 5},
    {"opcao_impossivel", Trocar(5, 155, "32012015"), 212, 5, "Data Opção: 32012015"},
    {"opcao_antes_admissao", Trocar(5, 155, "01022015"), 59, 5},
    {"opcao_diferente", Trocar(5, 155, "05032015"), 56, 5},
    {"opcao_1899", Trocar(5, 155, "01011899"), 382, 5},
    {"movimento_vazio", Trocar(5, 163, "  "), 27, 5},
    {"movimento_inexistente", Trocar(5, 163, "Z9"), 338, 5},
    {"movimento_zeros", Trocar(5, 165, "00000000"), 50, 5},
    {"movimento_impossivel", Trocar(5, 165, "31042024"), 212, 5, "Data Movimento: 31042024"},
    {"movimento_antes_opcao", Trocar(5, 165, "01022015"), 426, 5},
    {"movimento_1899", Trocar(5, 165, "01011899"), 383, 5},
    {"aviso_4", Trocar(5, 176, "4"), 80, 5},
    {"aviso_letra", Trocar(5, 176, "X"), 11, 5, "Aviso: X"},
    {"inicio_aviso_indenizado", Trocar(5, 177, "01032024"), 145, 5},
    {"inicio_aviso_depois", Trocar(5, 176, "101052024"), 399, 5},
    {"inicio_aviso_1899", Trocar(5, 176, "101011899"), 384, 5},
    {"inicio_aviso_impossivel", Trocar(5, 176, "131022024"), 212, 5, "Data Aviso: 31022024"},
    {"i3_com_aviso_indenizado", Trocar(5, 163, "I3"), 423, 5},

    // Link: termination information.
    {"dissidio_1899", Trocar(5, 186, "01011899"), 472, 5},
    {"dissidio_antes_admissao", Trocar(5, 186, "01012015"), 47, 5},
    {"dissidio_antes_desligamento", Trocar(5, 186, "02032024"), 409, 5},
    {"dissidio_impossivel", Trocar(5, 186, "31062024"), 212, 5, "Data Dissídio: 31062024"},
    {"dissidio_sem_valor", Trocar(5, 186, "01052024"), 136, 5},
    {"valor_sem_dissidio", Trocar(5, 194, "000000000010000"), 191, 5},
    {"valor_dissidio_letra", Trocar(5, 186, "01052024000000000010X00"), 11, 5, "Valor Dissídio: 000000000010X00"},
    {"valor_dissidio_com_saldo", Dados([](TBase& b) {
         b.Vinculo2.DataDissidio = QDate(2024, 5, 1);
         b.Vinculo2.ValorDissidio = 100;
         b.Vinculo2.RemuneracaoAnterior = b.Vinculo2.RemuneracaoRescisao = 0;
         b.Vinculo2.Saldo = 500;
     }), 482, 5},
    {"reforma_antes_de_2017", Dados([](TBase& b) {
         b.Vinculo2.CodigoMovimentacao = QStringLiteral("I5");
         b.Vinculo2.Saque = QStringLiteral("07");
         b.Vinculo2.Movimentacao = QDate(2017, 11, 10);
     }), 509, 5, "Informações Rescisão - Reforma Trabalhista: 10/11/2017  -  I5"},
    {"i6_fora_da_categoria_4", Dados([](TBase& b) {
         b.Vinculo2.CodigoMovimentacao = QStringLiteral("I6");
         b.Vinculo2.Saque = QStringLiteral("07");
     }), 510, 5, "Informações Rescisão - Reforma Trabalhista: I6  -  01"},
    {"i5_sem_saque_07", Trocar(5, 163, "I5"), 511, 5},
    {"remuneracao_com_dissidio", Dados([](TBase& b) {
         b.Vinculo2.DataDissidio = QDate(2024, 5, 1);
         b.Vinculo2.ValorDissidio = 100;
     }), 186, 5},
    {"remuneracao_mesmo_mes", Dados([](TBase& b) {
         b.Vinculo2.Admissao = b.Vinculo2.Opcao = QDate(2024, 3, 1);
         b.Vinculo2.Movimentacao = QDate(2024, 3, 20);
     }), 425, 5},
    {"remuneracao_abaixo_do_minimo", Trocar(5, 209, "000000000000005"), 448, 5},
    {"remuneracao_mes_com_dissidio", Dados([](TBase& b) {
         b.Vinculo2.DataDissidio = QDate(2024, 5, 1);
         b.Vinculo2.ValorDissidio = 100;
         b.Vinculo2.RemuneracaoAnterior = 0;
     }), 187, 5},
    {"remuneracao_letra", Trocar(5, 224, "00000000000012X"), 11, 5,
     "Valor Remuneração do Mês da Rescisão: 00000000000012X"},
    {"aviso_indenizado_sem_valor", Trocar(5, 239, "000000000000000"), 391, 5},
    {"aviso_trabalhado_com_valor", Trocar(5, 176, "1"), 392, 5},
    {"i3_com_valor_de_aviso", Dados([](TBase& b) {
         b.Vinculo2.CodigoMovimentacao = QStringLiteral("I3");
         b.Vinculo2.Saque = QStringLiteral("04");
         b.Vinculo2.Aviso = 1;
     }), 428, 5},
    {"diretor_com_valor_de_aviso", Dados([](TBase& b) {
         b.Vinculo2.Categoria = 5;
         b.Vinculo2.Aviso = 3;
     }), 513, 5},
    {"sem_valores", Dados([](TBase& b) {
         b.Vinculo2.RemuneracaoAnterior = b.Vinculo2.RemuneracaoRescisao = b.Vinculo2.AvisoPrevio = 0;
         b.Vinculo2.Aviso = 3;
     }), 225, 5, "I1"},
    {"i3_sem_remuneracao", Dados([](TBase& b) {
         b.Vinculo2.CodigoMovimentacao = QStringLiteral("I3");
         b.Vinculo2.Saque = QStringLiteral("04");
         b.Vinculo2.Aviso = 1;
         b.Vinculo2.RemuneracaoAnterior = b.Vinculo2.RemuneracaoRescisao = b.Vinculo2.AvisoPrevio = 0;
     }), 455, 5, "I3"},
    {"pensao_vazia", Trocar(5, 254, " "), 81, 5},
    {"pensao_x", Trocar(5, 254, "X"), 82, 5, "X"},
    {"pensao_percentual_com_valor", Trocar(5, 254, "P03000000000000010000"), 334, 5, "000000000010000"},
    {"pensao_percentual_zero", Trocar(5, 254, "P"), 183, 5, "00000"},
    {"pensao_acima_de_100", Trocar(5, 254, "P10001"), 378, 5, "10001"},
    {"pensao_valor_com_percentual", Trocar(5, 254, "V03000000000000010000"), 335, 5, "03000"},
    {"pensao_valor_zero", Trocar(5, 254, "V"), 210, 5},
    {"pensao_percentual_letra", Trocar(5, 255, "0300X"), 11, 5, "Valor Percentual da Pensão: 0300X"},
    {"pensao_valor_letra", Trocar(5, 260, "00000000000100X"), 11, 5, "Valor da Pensão: 00000000000100X"},
    {"saldo_letra", Trocar(5, 306, "00000000000100X"), 11, 5, "Valor de Saldo Informado pela Empresa: "},
    {"brancos_vinculo", Trocar(5, 330, "X"), 9, 5},
    {"fim_vinculo", Trocar(5, 360, "X"), 211, 5, "X"},
    {"vinculo_curto", Linhas([](const TBase& b) {
         QStringList l = b.Linhas();
         l[4].truncate(200);
         return l;
     }), 211, 5},

    // Complements.
    {"complemento_com_dissidio", Dados([](TBase& b) {
         b.Vinculo1.DataDissidio = QDate(2024, 5, 1);
         b.Vinculo1.ValorDissidio = 100;
         b.Vinculo1.RemuneracaoAnterior = b.Vinculo1.RemuneracaoRescisao = 0;
     }), 489, 4},
    {"complemento_tipo_1", Trocar(4, 18, "1"), 13, 4, "1"},
    {"complemento_zeros", Trocar(4, 25, "7"), 13, 4},
    {"complemento_vazio", Dados([](TBase& b) { b.Pares.clear(); }), 360, 4},
    {"pares_com_letras", Trocar(4, 54, "ABCDEF"), 360, 4},
    {"pares_de_noves", Trocar(4, 54, QString(294, QLatin1Char('9'))), 34, 4, "999999"},
    {"complemento_com_lacuna", Dados([](TBase& b) {
         b.Pares = {{QStringLiteral("000000"), 0}, {QStringLiteral("202311"), 1850.10}};
     }), 361, 4, "202311000000000185010"},
    {"competencia_repetida", Dados([](TBase& b) {
         b.Pares = {{QStringLiteral("202310"), 1800}, {QStringLiteral("202310"), 1850.10}};
     }), 292, 4, "202310"},
    {"competencia_repetida_em_outro_43",
     Linhas([](const TBase& b) {
         QStringList l = b.Linhas();
         l.insert(4, Complemento(43, b.Dono, b.Vinculo1, {{QStringLiteral("202311"), 10}}).Linha());
         return l;
     }),
     292, 5, "202311"},
    {"mes_13", Dados([](TBase& b) { b.Pares[1].Competencia = QStringLiteral("202313"); }), 34, 4, "132023"},
    {"ano_1966", Dados([](TBase& b) { b.Pares[1].Competencia = QStringLiteral("196612"); }), 102, 4, "121966"},
    {"competencia_antes_opcao", Dados([](TBase& b) { b.Pares[1].Competencia = QStringLiteral("201502"); }), 395, 4},
    {"competencia_depois_desligamento",
     Dados([](TBase& b) { b.Pares[1].Competencia = QStringLiteral("202405"); }), 411, 4, "052024"},
    {"valor_sem_competencia", Dados([](TBase& b) {
         b.Pares = {{QStringLiteral("202310"), 1800}, {QStringLiteral("000000"), 10}};
     }), 355, 4, "000000"},
    {"competencia_sem_valor", Dados([](TBase& b) { b.Pares[1].Valor = 0; }), 356, 4, "112023"},
    {"valor_competencia_letra", Trocar(4, 60, "00000000001800X"), 11, 4, "Valor da Competência: 00000000001800X"},
    {"brancos_complemento", Trocar(4, 350, "X"), 9, 4},
    {"fim_complemento", Trocar(4, 360, "-"), 211, 4, "-"},

    // Fields of blanks are empty fields: never 0011, their rule decides, and a
    // finding names a blank field by its caption and shows it in quotes.
    // Digits mixed with blanks are still no number.
    {"cep_em_branco", Trocar(1, 190, "        "), 101, 1, "CEP: \"        \""},
    {"telefone_em_branco", Trocar(1, 220, "            "), 24, 1, "DDD: \"    \""},
    {"cnae_em_branco", Trocar(2, 206, "       "), 19, 2, "CNAE: \"       \""},
    {"ctps_em_branco", Trocar(5, 124, "       "), 98, 5, "Número CTPS: \"       \""},
    {"cbo_em_branco", Trocar(5, 149, "      "), 17, 5, "CBO: \"      \""},
    {"agencia_sem_banco_em_branco", Trocar(5, 286, "   1234"), 31, 5, "Banco: \"   \""},
    {"cpf_com_brancos", Trocar(5, 275, "123 5678901"), 11, 5, "CPF: 123 5678901"},
    {"banco_com_brancos", Trocar(5, 286, "0 1"), 11, 5, "Banco: 0 1"},
    {"agencia_com_brancos", Trocar(5, 286, "001 12 "), 11, 5, "Agência:  12 "},

    // Trailer.
    {"noves_do_trailer", Trocar(6, 10, "8"), 10, 6},
    {"brancos_do_trailer", Trocar(6, 100, "X"), 9, 6},
    {"brancos_finais_do_trailer", Trocar(6, 320, "X"), 9, 6},
};

// Failed cases are named, not dumped as bytes.
void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.Nome;
}

}  // namespace

class FolhaInvalida : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new BancoTeste;
        CarregarEdicao(s_banco->Conexao());
    }
    static void TearDownTestSuite()
    {
        Sistema::DataEdital = DataNula;
        delete s_banco;
        s_banco = nullptr;
    }
    static BancoTeste* s_banco;
};

BancoTeste* FolhaInvalida::s_banco = nullptr;

TEST_P(FolhaInvalida, RegistraOAchadoNaLinhaENadaGrava)
{
    const Caso& caso = GetParam();
    TBase base;
    QStringList linhas = base.Linhas();
    caso.Mudar(base, linhas);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("RUVO.re"));
    ASSERT_TRUE(Gravar(caminho, linhas));

    TArqFolha arquivo;
    arquivo.NomeArquivo = caminho;
    EXPECT_FALSE(arquivo.Processar());
    EXPECT_FALSE(arquivo.ArquivoValido);

    auto dados = s_banco->Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
        "WHERE NU_ARQUIVO = 1 ORDER BY NU_INCONSISTENCIA"));
    bool achou = false;
    QStringList vistos;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const int codigo = dados->Field(0).AsInteger();
        const int linha = dados->Field(1).AsInteger();
        const QString conteudo = dados->Field(2).AsString();
        vistos << QStringLiteral("%1@%2 [%3]").arg(codigo).arg(linha).arg(conteudo.trimmed());
        if (codigo == caso.Codigo && linha == caso.Linha
            && (!caso.Conteudo || conteudo.startsWith(QString::fromUtf8(caso.Conteudo))))
            achou = true;
    }
    EXPECT_TRUE(achou) << "expected " << caso.Codigo << "@" << caso.Linha
                       << (caso.Conteudo ? " [" + std::string(caso.Conteudo) + "]" : std::string())
                       << ", recorded: " << vistos.join(QStringLiteral("; ")).toStdString();
    for (const char* tabela : {"SFGTBG01_ABERTURA_RECOLHIMENTO", "SFGTBG02_EMPRESA", "SFGTBG03_EMPREGADO",
                               "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG06_INFORMACAO_RESCISAO",
                               "SFGTBG07_COMPLEMENTO_SALDO"})
        EXPECT_EQ(s_banco->Numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0) << tabela;
}

INSTANTIATE_TEST_SUITE_P(Achados, FolhaInvalida, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.Nome); });
