// Every listing written to PDF and read back: its title line and one known
// row; the empty cases, the page numbering and the edge cases of the Parts.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "ImpressaoQt.h"
#include "PdfTeste.h"
#include "base/unSistema.h"
#include "uRelArquivosEnviados.h"
#include "uRelCadastro.h"
#include "uRelEmpregados.h"
#include "uRelInconsistencia.h"
#include "uRelOcorrenciaChaveIdentificacao.h"
#include "uRelSaldo.h"

namespace {

using namespace Inscricoes;

constexpr qint64 PisMaria = 12034567899;
constexpr qint64 PisJoao = 17098765439;
constexpr qint64 PisSemVinculo = 19012345671;

class Listagens : public ::testing::Test {
protected:
    Listagens() : m_cadastro(m_banco)
    {
        m_cadastro.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO CONTABIL LTDA"), QStringLiteral("R"));
        m_cadastro.Empresa(1, Alfa, QStringLiteral("ALFA COMERCIO D'OESTE LTDA"), QStringLiteral("E"));
        m_cadastro.Empresa(2, Delta, QStringLiteral("DELTA OBRAS"), QStringLiteral("E"));
        m_cadastro.Empregado(PisMaria, QStringLiteral("MARIA DA SILVA"));
        m_cadastro.Empregado(PisJoao, QStringLiteral("JOAO D'AVILA"));
        m_cadastro.Empregado(PisSemVinculo, QStringLiteral("SEM VINCULO ALGUM"));
        m_maria = {1, Alfa, PisMaria, 1, QStringLiteral("2020-01-02")};
        m_joao = {2, Delta, PisJoao, 5, QStringLiteral("2021-06-01")};
        m_cadastro.Vinculo(m_maria, 0);
        m_cadastro.Vinculo(m_joao, 1);
        m_banco.Exec(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_CTPS = 1234, NU_SERIE_CTPS = 12"));
        m_banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-04-30', "
                                    "CO_MOVIMENTACAO = 'I1', DT_OPCAO = DT_ADMISSAO_VINCULO, IC_AVISO_PREVIO = 1"));
    }

    QString Pdf(TRelatorio& relatorio, const QString& nome)
    {
        const QString caminho = m_pasta.path() + QLatin1Char('/') + nome + QStringLiteral(".pdf");
        QString erro;
        EXPECT_TRUE(GravarPdf(relatorio.Preparar(), caminho, &erro)) << erro.toStdString();
        return caminho;
    }

    void Inconsistencia(int tipo, int mensagem, qint64 empresa, const QString& pis, const QString& conteudo)
    {
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                    "NU_ARQUIVO, CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, "
                                    "NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, "
                                    "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
                                    "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, "
                                    "NO_EMPREGADO) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), %1, %2, '30', 7, '%3', "
                                    "1, %4, 'ESCRITORIO CONTABIL LTDA', 1, %5, 'ALFA COMERCIO', '%6', '2020-01-02', "
                                    "'01', 'MARIA DA SILVA')")
                         .arg(mensagem)
                         .arg(tipo)
                         .arg(conteudo)
                         .arg(Escritorio)
                         .arg(empresa == 0 ? QStringLiteral("NULL") : QString::number(empresa))
                         .arg(pis));
    }

    void Protocolo(const QString& codigo, int tipo, const QString& envio)
    {
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) "
                                    "VALUES ('%1', '%2', %3)").arg(codigo, envio).arg(tipo));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                    "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                                    "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES ('%1', '%2', 1, %3, "
                                    "'ALFA COMERCIO', 1234.56, '%4', '2024-05-20')")
                         .arg(codigo, envio)
                         .arg(Alfa)
                         .arg(QStringLiteral("858600000123456023920240520123456780001950010000")));
        for (const auto& [pis, nome, movimento] :
             {std::tuple{PisMaria, QStringLiteral("MARIA DA SILVA"), QStringLiteral("'2024-04-30'")},
              std::tuple{PisJoao, QStringLiteral("JOAO SEM DATA"), QStringLiteral("NULL")}})
            m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                        "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                                        "DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, CO_MOVIMENTACAO, "
                                        "DT_MOVIMENTACAO) VALUES ('%1', '%2', 1, %3, %4, 1, '2020-01-02', '%5', 617.28, "
                                        "%6, %7)")
                             .arg(codigo, envio)
                             .arg(Alfa)
                             .arg(pis)
                             .arg(nome)
                             .arg(movimento == QLatin1String("NULL") ? QStringLiteral("NULL") : QStringLiteral("'I1'"))
                             .arg(movimento));
    }

    void ArquivoChave(int arquivo, const QString& estado)
    {
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "NU_TIPO_INSCRICAO_RESPONSA, NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, "
                                    "TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM) VALUES (%1, 1, %2, "
                                    "'ESCRITORIO CONTABIL LTDA', '2024-05-20 10:00:00', '%3', '0', "
                                    "'ARQUIVO PROCESSADO motivo: CONFERIR')")
                         .arg(arquivo)
                         .arg(Escritorio)
                         .arg(estado));
        for (int linha : {2, 5})
            m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                        "NU_LINHA_ARQUIVO_EMPRESA, NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, "
                                        "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_MENSAGEM, "
                                        "DE_MENSAGEM) VALUES (%1, %2, 778899, 1, 1, %3, 'EMPRESA LINHA %2', '', '')")
                             .arg(arquivo)
                             .arg(linha)
                             .arg(Alfa));
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
                                    "NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NU_EMPREGADO, "
                                    "NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, CO_HOMOLOGACAO_TIRVA, SG_BASE_DADOS, "
                                    "CO_MENSAGEM, DE_MENSAGEM, CO_MOVIMENTACAO, DT_MOVIMENTACAO) VALUES (%1, 2, 3, %2, "
                                    "'2020-01-02', 1, 55, 'MARIA DA SILVA', '01', '2024-06-10', "
                                    "'1234567890123456789012', 'DF', '0100', 'MOVIMENTO ACEITO', 'I1', '2024-04-30')")
                         .arg(arquivo)
                         .arg(PisMaria));
    }

    BancoTeste m_banco;
    Cadastro m_cadastro;
    QTemporaryDir m_pasta;
    ChaveVinculo m_maria;
    ChaveVinculo m_joao;
};

TEST_F(Listagens, CadaListagemMostraSeuTituloEUmaLinhaConhecida)
{
    m_cadastro.Alteracao(m_maria, 4455, QStringLiteral("S"));
    Inconsistencia(1, 14, Alfa, QStringLiteral("0"), QStringLiteral("30/12/1899"));
    Inconsistencia(3, 14, Alfa, QString::number(PisMaria), QStringLiteral("99"));
    Inconsistencia(4, 14, Alfa, QString::number(PisMaria), QStringLiteral("99"));
    // An account whose bank name differs from the registered one (0233).
    m_cadastro.Conta(m_maria, 777, QStringLiteral("MARIA DA SILVA"));
    m_banco.Exec(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_PIS = 1, NO_EMPREGADO = 'MARIA SILVA', "
                                "NU_SITUACAO_CONTA_EMPRESA = 0, NU_EMPRESA_TIRVA = 123, DT_CREDITO_JUROS = '2024-03-10', "
                                "VR_SALDO_RESCISORIO = 4321.09"));
    Protocolo(QStringLiteral("AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD"), 3, QStringLiteral("2024-05-20 10:00:00"));
    Protocolo(QStringLiteral("EEEEEEEEFFFFFFFFGGGGGGGGHHHHHHHH"), 6, QStringLiteral("2024-05-21 10:00:00"));
    Protocolo(QStringLiteral("IIIIIIIIJJJJJJJJKKKKKKKKLLLLLLLL"), 7, QStringLiteral("2024-05-22 10:00:00"));
    ArquivoChave(8, QStringLiteral("1"));

    struct TCaso {
        const char* Nome;
        std::function<std::unique_ptr<TRelatorio>()> Montar;
        QStringList Textos;
    };
    const QList<TCaso> casos{
        {"empresas",
         [] {
             auto r = std::make_unique<TRelEmpresas>();
             EXPECT_TRUE(r->Carregar());
             return r;
         },
         {QStringLiteral("RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE"), QStringLiteral("ALFA COMERCIO D'OESTE LTDA"),
          QStringLiteral("12.345.678/0001-95"), QStringLiteral("123456789010"), QStringLiteral("(0061)32255000"),
          QStringLiteral("70.040-010")}},
        {"trabalhadores",
         [] {
             auto r = std::make_unique<TRelTrabalhadores>(QList<qint64>{}, true);
             EXPECT_TRUE(r->Carregar(QStringLiteral("EMP.NO_RAZAO_SOCIAL, PIS_EMPREGADO")));
             return r;
         },
         {QStringLiteral("RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE"), QStringLiteral("MARIA DA SILVA"),
          QStringLiteral("120.34567.89-9"), QStringLiteral("0001234/00012"), QStringLiteral("30/04/2024 - I1"),
          QStringLiteral("SEM VINCULO ALGUM")}},
        {"alteracoes",
         [] {
             auto r = std::make_unique<TRelAlteracaoCadastral>();
             EXPECT_TRUE(r->Carregar());
             return r;
         },
         {QStringLiteral("RELATÓRIO DE ALTERAÇÕES CADASTRAIS DO TRABALHADOR"), QStringLiteral("NOME ANTERIOR"),
          QStringLiteral("00000004455")}},
        {"inconsistencia-folha",
         [] {
             auto r = std::make_unique<TRelInconsistencia>(1);
             EXPECT_TRUE(r->Carregar());
             return r;
         },
         {QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"), QStringLiteral("FOLHA DE PAGAMENTO"),
          QStringLiteral("RUVO ELETRÔNICA"), QStringLiteral("00000000"), QStringLiteral("00007"),
          QStringLiteral("14 - Categoria inválida."), QStringLiteral("REGISTRO")}},
        {"inconsistencia-chave",
         [] {
             auto r = std::make_unique<TRelInconsistencia>(4);
             EXPECT_TRUE(r->Carregar());
             return r;
         },
         {QStringLiteral("ARQUIVO GUIAS PARA RECOLHIMENTO"), QStringLiteral("120.34567.89-9")}},
        {"inconsistencia-fechamento",
         [] {
             auto r = std::make_unique<TRelInconsistenciaFechamento>();
             EXPECT_TRUE(r->Carregar());
             return r;
         },
         {QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO"),
          QStringLiteral("11.222.333/0001-81 - ESCRITORIO CONTABIL LTDA"), QStringLiteral("14 - Categoria inválida.")}},
        {"ocorrencia-saldo",
         [] {
             auto r = std::make_unique<TRelOcorrenciaSaldo>();
             EXPECT_TRUE(r->Carregar(std::nullopt));
             return r;
         },
         {QStringLiteral("RELATÓRIO OCORRÊNCIAS ARQUIVO SALDO RESCISÓRIO"),
          QStringLiteral("0233 - Nome do trabalhador na TIRVA diferente do nome cadastrado."),
          QStringLiteral("MARIA SILVA"), QStringLiteral("00000000777")}},
        {"saldo-empresa",
         [] {
             auto r = std::make_unique<TRelSaldoEmpresa>();
             EXPECT_TRUE(r->Carregar(QStringLiteral("1"), QString::number(Alfa), QStringLiteral("NU_PIS ASC")));
             return r;
         },
         {QStringLiteral("INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS (LEI 8.036/90 - Art. 18)"),
          QStringLiteral("4.321,09"), QStringLiteral("10/03/2024"), QStringLiteral("00000000000123")}},
        {"saldo-trabalhador",
         [] {
             auto r = std::make_unique<TRelSaldoTrabalhador>();
             r->Definir({QString::number(Alfa), QStringLiteral("ALFA"), QStringLiteral("4321.09"), QStringLiteral("777"),
                         QStringLiteral("1"), QStringLiteral("02/01/2020"), QStringLiteral("MARIA"),
                         QString::number(PisMaria), QStringLiteral("10/03/2024"), QStringLiteral("123")});
             return r;
         },
         {QStringLiteral("INFORMAÇÃO DE SALDO RESCISÓRIO (LEI 8.036/90 - Art. 18)"), QStringLiteral("R$ 4.321,09"),
          QStringLiteral("00000000777")}},
        {"arquivos-enviados",
         [] {
             auto r = std::make_unique<TRelArquivosEnviados>();
             EXPECT_TRUE(r->Carregar({3, QStringLiteral("AAAAAAAA.BBBBBBBB.CCCCCCCC.DDDDDDDD"), QString(), std::nullopt}));
             return r;
         },
         {QStringLiteral("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS"),
          QStringLiteral("AAAAAAAA.BBBBBBBB.CCCCCCCC.DDDDDDDD"), QStringLiteral("1.234,56"),
          QStringLiteral("30/04/2024 - I1")}},
        {"solicitacao-reenvio",
         [] {
             auto r = std::make_unique<TRelArqSolicitaReenvio>();
             EXPECT_TRUE(r->Carregar({6, QString(), QString(), std::nullopt}));
             return r;
         },
         {QStringLiteral("RESPONSÁVEL:"), QStringLiteral("85860000012 3 45602392024 0 52012345678 0 00195001000 0")}},
        {"solicitacao-saldo",
         [] {
             auto r = std::make_unique<TRelArqSolicitaSaldo>();
             EXPECT_TRUE(r->Carregar({7, QString(), QString(), std::nullopt}));
             return r;
         },
         {QStringLiteral("RELAÇÃO DOS ARQUIVOS DE SOLICITAÇÃO DE SALDO RESCISÓRIO ENVIADOS"),
          QStringLiteral("IIIIIIII.JJJJJJJJ.KKKKKKKK.LLLLLLLL"), QStringLiteral("JOAO SEM DATA")}},
        {"ocorrencia-chave",
         [] {
             auto r = std::make_unique<TRelOcorrenciaChaveIdentificacao>();
             EXPECT_TRUE(r->Consultar({{QStringLiteral("8"), 2}}, {}, true,
                                      QStringLiteral("RESP.NU_IDENTIFICADOR_ARQUIVO, EMP.NU_LINHA_ARQUIVO_EMPRESA")));
             return r;
         },
         {QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS"), QStringLiteral("1-23456789012-34567890-12"),
          QStringLiteral("MOVIMENTO ACEITO"), QStringLiteral("778899"), QStringLiteral("MOTIVO CONFERIR")}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        auto relatorio = caso.Montar();
        const QString texto = TextoPdf(Pdf(*relatorio, QLatin1String(caso.Nome)));
        for (const QString& esperado : caso.Textos)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    }
}

// A worker's name refused by the payroll import (or by the closing's checks)
// is listed with what the rule asks for, as the worker screen says it.
TEST_F(Listagens, NomeRecusadoDizOQueARegraPede)
{
    Inconsistencia(1, 93, Alfa, QString::number(PisMaria), QStringLiteral("JOSE  DA SILVA"));
    Inconsistencia(3, 93, Alfa, QString::number(PisMaria), QStringLiteral("JOSE  DA SILVA"));
    TRelInconsistencia folha(1);
    ASSERT_TRUE(folha.Carregar());
    TRelInconsistenciaFechamento fechamento;
    ASSERT_TRUE(fechamento.Carregar());
    for (TRelatorio* relatorio : std::initializer_list<TRelatorio*>{&folha, &fechamento}) {
        // The message wraps at the page's edge: read as one line.
        const QString texto = TextoPdf(Pdf(*relatorio, QStringLiteral("nome"))).simplified();
        EXPECT_TRUE(texto.contains(QStringLiteral("93 - Nome do trabalhador inválido. Use somente letras sem acento "
                                                  "(A a Z) e espaços, sem espaço no início e sem dois espaços seguidos.")))
            << texto.toStdString();
    }
}

TEST_F(Listagens, SemDadosMostraAMensagemENaoAbrePreview)
{
    RoteiroInstalado roteiro;
    EXPECT_FALSE(TRelAlteracaoCadastral().Imprimir());
    EXPECT_FALSE(TRelInconsistencia(2).Imprimir());
    EXPECT_FALSE(TRelInconsistenciaFechamento().Imprimir());
    EXPECT_FALSE(TRelOcorrenciaSaldo().Imprimir(std::nullopt));
    EXPECT_FALSE(TRelSaldoEmpresa().Imprimir(QStringLiteral("1"), QString::number(Alfa), QString()));
    EXPECT_FALSE(TRelArquivosEnviados().Imprimir({3, QString(), QString(), std::nullopt}));
    EXPECT_EQ(roteiro->Codigos(), QStringList(6, QStringLiteral("RE0086")));
    // The current link's occurrence listing says nothing: the worker screen does.
    EXPECT_FALSE(TRelOcorrenciaSaldo().Imprimir(TChaveVinculo{1, Alfa, PisMaria, 1, Datas::Codificar(2020, 1, 2)}));
    EXPECT_EQ(roteiro->Codigos().size(), 6);
    EXPECT_FALSE(TRelArqSolicitaReenvio().Imprimir({6, QString(), QString(), std::nullopt}));
    EXPECT_FALSE(TRelArqSolicitaSaldo().Imprimir({7, QString(), QString(), std::nullopt}));
    ASSERT_EQ(roteiro->Mostradas.size(), 8);
    EXPECT_EQ(roteiro->Mostradas.last().Texto, QStringLiteral("Não há dados para gerar o relatório"));
    EXPECT_EQ(roteiro->Mostradas.last().Titulo, QStringLiteral("RUVO Eletrônica"));
}

TEST_F(Listagens, ListaDeEmpresasVaziaOuComAspasFazConsultaValida)
{
    Protocolo(QStringLiteral("AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD"), 3, QStringLiteral("2024-05-20 10:00:00"));
    TRelArquivosEnviados enviados;
    EXPECT_FALSE(enviados.Carregar({3, QString(), QString(), QList<qint64>{}}));
    EXPECT_TRUE(enviados.Carregar({3, QString(), QString(), QList<qint64>{Alfa}}));
    EXPECT_FALSE(enviados.Carregar({3, QStringLiteral("X' OR '1' = '1"), QString(), std::nullopt}));
    // An order text that is not a list of columns is left out.
    EXPECT_TRUE(enviados.Carregar({3, QString(), QStringLiteral("1; DELETE FROM SFGTBG13_PROTOCOLO"), std::nullopt}));
    EXPECT_EQ(m_cadastro.Contar(QStringLiteral("SFGTBG13_PROTOCOLO")), 1);
    TRelOcorrenciaChaveIdentificacao chave;
    EXPECT_FALSE(chave.Consultar({}, {}, false, QString()));
}

TEST_F(Listagens, TrabalhadoresDeEmpresasEscolhidasSemOSemVinculo)
{
    TRelTrabalhadores escolhidas({Delta}, false);
    ASSERT_TRUE(escolhidas.Carregar(QStringLiteral("EMP.NO_RAZAO_SOCIAL, PIS_EMPREGADO")));
    const QString texto = TextoPdf(Pdf(escolhidas, QStringLiteral("escolhidas")));
    EXPECT_TRUE(texto.contains(QStringLiteral("JOAO D'AVILA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("MARIA DA SILVA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SEM VINCULO ALGUM")));
    // Category 5 has no work card.
    EXPECT_FALSE(texto.contains(QStringLiteral("0001234/00012")));
}

TEST_F(Listagens, PaginasNumeradasComOTotal)
{
    for (int i = 0; i < 60; ++i)
        Inconsistencia(1, 14, Alfa, QStringLiteral("0"), QStringLiteral("X"));
    TRelInconsistencia relatorio(1);
    ASSERT_TRUE(relatorio.Carregar());
    const QString caminho = Pdf(relatorio, QStringLiteral("paginas"));
    const int paginas = PaginasPdf(caminho);
    ASSERT_GE(paginas, 2);
    const QString total = QString::number(paginas).rightJustified(3, QLatin1Char('0'));
    for (int p = 1; p <= paginas; ++p)
        EXPECT_TRUE(TextoPaginaPdf(caminho, p).contains(QString::number(p).rightJustified(3, QLatin1Char('0')) + QLatin1Char('/') + total));
    EXPECT_EQ(TRelPadrao::TextoPagina(3, 12), QStringLiteral("003/012"));
}

TEST_F(Listagens, ArquivoDeChaveSemProcuracaoListaEmpresasSemQuebraESemTrabalhadores)
{
    ArquivoChave(9, QStringLiteral("0"));
    TRelOcorrenciaChaveIdentificacao relatorio;
    ASSERT_TRUE(relatorio.Consultar({{QStringLiteral("9"), 2}}, {}, true, QString()));
    const QString caminho = Pdf(relatorio, QStringLiteral("chave0"));
    EXPECT_EQ(PaginasPdf(caminho), 1);
    const QString texto = TextoPdf(caminho);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA LINHA 2")) && texto.contains(QStringLiteral("EMPRESA LINHA 5")));
    EXPECT_FALSE(texto.contains(QStringLiteral("NOME DO TRABALHADOR")));
}

}  // namespace

namespace {

TEST_F(Listagens, JanelaDeTrabalhadoresComPoeAOrdemDaSelecao)
{
    TfrmRelEmpregados janela({Alfa}, false, QStringLiteral("NU_TIPO_INSO_EMPRA,NU_INSCRICAO"));
    EXPECT_EQ(janela.Ordem(), QStringLiteral("EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO,PIS_EMPREGADO"));
    janela.Opcoes[1]->setChecked(true);
    EXPECT_EQ(janela.Ordem(), QStringLiteral("EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO,NO_EMPREGADO"));
    // Selected by name: each employer's workers still stay together.
    TfrmRelEmpregados porNome({Alfa}, false, QStringLiteral("NO_RAZAO_SOCIAL"));
    porNome.Opcoes[1]->setChecked(true);
    EXPECT_EQ(porNome.Ordem(), QStringLiteral("EMP.NO_RAZAO_SOCIAL,EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO,NO_EMPREGADO"));
    TfrmSelecionarEmpresas selecao;
    EXPECT_EQ(selecao.Carregar(), 2);
}

TEST_F(Listagens, LinhaDeComandoGravaUmaListagemPeloNome)
{
    const QString caminho = m_banco.CaminhoBanco();
    m_banco.Desconectar();
    auto executar = [&](const QStringList& argumentos) {
        QProcess processo;
        processo.start(QStringLiteral(RUVO_TOOLS_DIR "/ruvo-cli"), argumentos);
        EXPECT_TRUE(processo.waitForFinished(60000));
        return processo.exitCode();
    };
    const QString pdf = m_pasta.path() + QStringLiteral("/empresas.pdf");
    EXPECT_EQ(executar({QStringLiteral("relatorio"), QStringLiteral("--db"), caminho, QStringLiteral("empresa"),
                        QStringLiteral("--pdf"), pdf}),
              0);
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("ALFA COMERCIO D'OESTE LTDA")));
    // Nothing to print, an unknown name, a missing option.
    EXPECT_EQ(executar({QStringLiteral("relatorio"), QStringLiteral("--db"), caminho, QStringLiteral("alteracao-cadastral"),
                        QStringLiteral("--pdf"), pdf + QStringLiteral("2")}),
              1);
    EXPECT_EQ(executar({QStringLiteral("relatorio"), QStringLiteral("--db"), caminho, QStringLiteral("nenhum"),
                        QStringLiteral("--pdf"), pdf}),
              2);
    EXPECT_EQ(executar({QStringLiteral("relatorio"), QStringLiteral("--db"), caminho, QStringLiteral("saldo-empresa"),
                        QStringLiteral("--pdf"), pdf}),
              2);
}

}  // namespace

// The window that asks the order of the worker listing is wide enough for
// its title beside the title bar's buttons.
TEST(JanelaRelatorioTrabalhadores, TituloInteiro)
{
    TfrmRelEmpregados janela({1}, false, QString());
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relatório de Trabalhadores"));
    EXPECT_GE(janela.width(), janela.fontMetrics().horizontalAdvance(janela.windowTitle()) + 120);
    janela.hide();
}
