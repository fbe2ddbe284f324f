// The payroll import of well-formed files: what is stored, to the centavo;
// a re-import over a registered link; line ends; the gauge; cancelling at
// every pass; and the failures that must leave the register as it was.
#include <QFile>

#include <functional>

#include "FixtureFolha.h"
#include "ImpressaoQt.h"
#include "base/unSistema.h"
#include "files/worker/UThread.h"
#include "persistence/unTDBUtils.h"

using namespace GeradorFolha;

namespace {

QString Texto(BancoTeste& banco, const QString& sql)
{
    return banco.Texto(sql).trimmed();
}

// A gauge that counts, notes the steps and cancels after a number of units.
class TProgressoTeste : public TProgresso {
public:
    void DefinirMaximo(int maximo) override { Maximo = maximo; }
    void AvancarProgresso(bool crescer) override
    {
        if (crescer)
            ++Maximo;
        ++Posicao;
    }
    void MarcarEtapa(int etapa) override { Etapas << etapa; }
    bool Cancelado() const override { return CancelarApos >= 0 && Posicao >= CancelarApos; }
    bool DesabilitarCancelamento() override { return true; }

    int Maximo = 0;
    int Posicao = 0;
    int CancelarApos = -1;
    QList<int> Etapas;
};

}  // namespace

// A worker without bank data and without CPF, as payroll systems write one:
// blanks in the bank, agency, account and CPF fields. Blanks are empty
// fields, read as 0 without a finding, and the rules accept a bank not given.
TEST_F(FixtureFolha, CamposEmBrancoSaoCamposVazios)
{
    const TDadosEmpresa empresa = EmpresaNumero(1);
    TDadosVinculo semBanco = VinculoNumero(1, 1);
    semBanco.CPF = QString(11, QLatin1Char(' '));
    semBanco.Banco = QStringLiteral("   ");
    semBanco.Agencia = QStringLiteral("    ");
    semBanco.Conta = QString(13, QLatin1Char(' '));
    TDadosVinculo comBanco = VinculoNumero(1, 2);
    comBanco.Banco = QStringLiteral("001");
    comBanco.Agencia = QStringLiteral("0123");
    comBanco.Conta = QStringLiteral("0000012345678");
    const QStringList linhas{Cabecalho().Linha(), Empresa(empresa).Linha(), Vinculo(empresa, semBanco).Linha(),
                             Vinculo(empresa, comBanco).Linha(), Trailer().Linha()};
    ASSERT_TRUE(Importar(linhas)) << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_TRUE(Achados().isEmpty());
    BancoTeste& b = *m_banco;
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT COALESCE(NU_BANCO_CONTA, -1) || '|' || COALESCE(NU_AGENCIA_CONTA, -1) "
                                      "|| '|' || COALESCE(NU_CONTA_BANCARIA, -1) FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                      "WHERE NU_PIS = %1").arg(semBanco.PIS)),
              QStringLiteral("-1|-1|-1"));
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT COALESCE(NU_INSCRICAO_CPF, -1) FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1")
                           .arg(semBanco.PIS)),
              QStringLiteral("-1"));
}

// A fresh database has no index edition: the collection date is not judged
// against a window that does not exist; the finding says to load the index
// package, and names the menu.
TEST_F(FixtureFolha, SemEdicaoDeIndicesPedeOPacote)
{
    m_banco->Exec(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    Sistema::DataEdital = DataNula;
    EXPECT_FALSE(Importar(ArquivoValido(1, 1, 0)));
    const QList<TAchado> achados = Achados();
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0].Mensagem, 700);
    EXPECT_EQ(achados[0].Linha, 1);
    EXPECT_EQ(achados[0].Conteudo, QStringLiteral("Data Recolhimento: 13052024"));
    EXPECT_TRUE(Texto(*m_banco, QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 700"))
                    .contains(QStringLiteral("Ferramentas > Carga > Índices do FGTS")));
}

TEST_F(FixtureFolha, ArquivoValidoGravaCadastroEValoresAoCentavo)
{
    ASSERT_TRUE(Importar(ArquivoValido(2, 3, 1))) << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(m_arquivo->Contagem.Empresas, 2);
    EXPECT_EQ(m_arquivo->Contagem.Trabalhadores, 6);
    EXPECT_EQ(m_arquivo->Contagem.Vinculos, 6);
    EXPECT_EQ(m_arquivo->Contagem.Complementos, 6);

    BancoTeste& b = *m_banco;
    // The responsible party and the open collection of the header.
    EXPECT_EQ(Texto(b, "SELECT IC_ESTADO_EMPRESA || '|' || NO_RAZAO_SOCIAL || '|' || NU_DDD || '|' || NU_TELEFONE "
                       "FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = 11222333000181"),
              "R|ESCRITORIO CONTABIL D OESTE|61|32255000");
    EXPECT_EQ(Texto(b, "SELECT NU_INSCRICAO || '|' || DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"),
              "11222333000181|2024-05-13");
    // Employers with their codes.
    const TDadosEmpresa primeira = EmpresaNumero(1);
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT IC_ESTADO_EMPRESA || '|' || NU_SIMPLES || '|' || NU_IBGE || '|' || "
                                      "NU_INSS || '|' || NU_CEP FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                           .arg(primeira.Inscricao)),
              "E|1|4711302|515|70390100");
    // A link with its worker and termination data; the amounts read with two implied decimals.
    const TDadosVinculo vinculo = VinculoNumero(1, 1);
    const QString chave = QStringLiteral(" WHERE NU_PIS = %1").arg(vinculo.PIS);
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT NO_EMPREGADO || '|' || NU_CTPS || '|' || NU_SERIE_CTPS || '|' || "
                                      "DT_NASCIMENTO FROM SFGTBG03_EMPREGADO") + chave),
              vinculo.Nome + QStringLiteral("|1234567|12345|1980-05-12"));
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT IC_ESTADO_MOVIMENTO || '|' || IC_VALIDACAO_VINCULO || '|' || "
                                      "CO_MOVIMENTACAO || '|' || CO_SAQUE || '|' || DT_MOVIMENTACAO_VINCULO || '|' || "
                                      "IC_AVISO_PREVIO || '|' || IC_CONSIGNADO FROM SFGTBG04_VINCULO_EMPREGATICIO")
                           + chave),
              QStringLiteral("0|N|I1|01|") + vinculo.Movimentacao.toString(Qt::ISODate) + QStringLiteral("|2|N"));
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO || '|' || VR_REMUNERACAO_RESCISAO || '|' "
                                      "|| VR_AVISO_PREVIO || '|' || IC_ORIGEM_SALDO_RESCISORIO || '|' || "
                                      "IC_TIPO_PNSO_ALMNA || '|' || VR_PENSAO_ALMNA FROM "
                                      "SFGTBG06_INFORMACAO_RESCISAO")
                           + chave),
              "2001.00|1250.55|2500.00|N|N|0.00");
    // Complement deposits: 8% cut to centavos, plus the edition's interest on it, and their sum.
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT LIST(MM_COMPETENCIA || '=' || VR_DEPOSITO, ' ') FROM "
                                      "(SELECT MM_COMPETENCIA, VR_DEPOSITO FROM SFGTBG07_COMPLEMENTO_SALDO")
                           + chave + QStringLiteral(" ORDER BY MM_COMPETENCIA)")),
              "10=145.77 11=149.82 12=153.94");
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT '' || VR_DEPOSITO_CMPLO_SALDO FROM SFGTBG06_INFORMACAO_RESCISAO") + chave),
              "449.53");

    // Every line keeps its identification; a complement names its link's worker and company.
    const TArrRegRegistro indice = m_arquivo->IndiceLinhas();
    ASSERT_EQ(indice.size(), 2 + 2 * (1 + 3 + 1));
    const TRegRegistro& complemento = indice[3];
    EXPECT_EQ(complemento.TipoRegistro, "43");
    EXPECT_EQ(complemento.Nome, primeira.Nome);
    EXPECT_EQ(complemento.NomeEmpregado, vinculo.Nome);
    EXPECT_EQ(complemento.PIS.toLongLong(), vinculo.PIS);
}

TEST_F(FixtureFolha, PensaoSaldoEComplementosDeTiposDiferentes)
{
    TDadosEmpresa empresa = EmpresaNumero(1);
    TDadosVinculo percentual = VinculoNumero(1, 1);
    percentual.TipoPensao = QStringLiteral("P");
    percentual.PercentualPensao = 3050;  // 30,50%
    TDadosVinculo valor = VinculoNumero(1, 2);
    valor.TipoPensao = QStringLiteral("V");
    valor.ValorPensao = 412.37;
    valor.Saldo = 15000.01;
    // The same competence in a 43 and a 44 of one link is two complements.
    const QList<TPar> pares{{QStringLiteral("202310"), 1000}};
    ASSERT_TRUE(Importar({Cabecalho().Linha(), Empresa(empresa).Linha(), Vinculo(empresa, percentual).Linha(),
                          Complemento(43, empresa, percentual, pares).Linha(),
                          Complemento(44, empresa, percentual, pares).Linha(), Vinculo(empresa, valor).Linha(),
                          Trailer().Linha()}))
        << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_EQ(Texto(*m_banco, QStringLiteral("SELECT IC_TIPO_PNSO_ALMNA || '|' || VR_PENSAO_ALMNA || '|' || "
                                             "IC_ORIGEM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO "
                                             "WHERE NU_PIS = %1")
                                  .arg(percentual.PIS)),
              "P|30.50|N");
    EXPECT_EQ(Texto(*m_banco, QStringLiteral("SELECT IC_TIPO_PNSO_ALMNA || '|' || VR_PENSAO_ALMNA || '|' || "
                                             "IC_ORIGEM_SALDO_RESCISORIO || '|' || VR_SALDO_RESCISORIO FROM "
                                             "SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1")
                                  .arg(valor.PIS)),
              "V|412.37|E|15000.01");
    EXPECT_EQ(m_banco->Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1")
                                  .arg(percentual.PIS)),
              2);
}

TEST_F(FixtureFolha, ResponsavelQueTambemEmpregaFicaNumaSoLinha)
{
    TDadosEmpresa escritorio = EmpresaNumero(1);
    escritorio.Inscricao = 11222333000181LL;  // the header's own registration
    const TDadosVinculo vinculo = VinculoNumero(1, 1);
    ASSERT_TRUE(Importar({Cabecalho().Linha(), Empresa(escritorio).Linha(), Vinculo(escritorio, vinculo).Linha(),
                          Trailer().Linha()}))
        << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_EQ(Texto(*m_banco, "SELECT LIST(IC_ESTADO_EMPRESA || '|' || NU_INSS) FROM SFGTBG02_EMPRESA"), "A|515");
}

TEST_F(FixtureFolha, EmpresaDeOutroTipoComOsMesmosDigitosEOutraEmpresa)
{
    // 123456790794 is a valid CEI and, written with 14 digits, a valid CNPJ.
    constexpr qint64 Digitos = 123456790794LL;
    m_banco->Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                 "NU_INSS, IC_ESTADO_EMPRESA) VALUES (2, %1, 'OBRA CEI', 515, 'E')")
                      .arg(Digitos));
    TDadosEmpresa cnpj = EmpresaNumero(1);
    cnpj.Inscricao = Digitos;
    const TDadosVinculo vinculo = VinculoNumero(1, 1);
    ASSERT_TRUE(Importar({Cabecalho().Linha(), Empresa(cnpj).Linha(), Vinculo(cnpj, vinculo).Linha(),
                          Trailer().Linha()}))
        << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_EQ(Texto(*m_banco, QStringLiteral("SELECT LIST(NU_TIPO_INSO_EMPRA || ':' || TRIM(NO_RAZAO_SOCIAL), ';') "
                                             "FROM (SELECT * FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1 "
                                             "ORDER BY NU_TIPO_INSO_EMPRA)")
                                  .arg(Digitos)),
              QStringLiteral("1:") + cnpj.Nome + QStringLiteral(";2:OBRA CEI"));
    // Every imported link has its employer's row.
    EXPECT_EQ(m_banco->Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO V WHERE NOT EXISTS (SELECT 1 FROM "
                              "SFGTBG02_EMPRESA E WHERE E.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND "
                              "E.NU_INSCRICAO = V.NU_INSCRICAO)"),
              0);
}

TEST_F(FixtureFolha, NovaImportacaoDeVinculoCadastradoSubstituiOQueVeioDaFolhaEDoBanco)
{
    ASSERT_TRUE(Importar(ArquivoValido(1, 2, 1)));
    const TDadosEmpresa empresa = EmpresaNumero(1);
    const TDadosVinculo vinculo = VinculoNumero(1, 1);
    const QString chave = QStringLiteral("NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = %1 AND NU_PIS = %2 AND "
                                         "NU_CATEGORIA = 1 AND DT_ADMISSAO_VINCULO = '2015-03-02'")
                              .arg(empresa.Inscricao)
                              .arg(vinculo.PIS);
    const QString valores = QStringLiteral("1, %1, %2, 1, '2015-03-02'").arg(empresa.Inscricao).arg(vinculo.PIS);
    // What the link gathered since: a closed movement, a bank account, a
    // name change, a consigned loan, another complement, calculated interest.
    BancoTeste& b = *m_banco;
    b.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2, IC_CONSIGNADO = 'S' "
                          "WHERE ") + chave);
    b.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 12.34 WHERE ") + chave);
    b.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NU_SITUACAO_CONTA_EMPREGADO, "
                          "NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (") + valores + QStringLiteral(", 77, 0, 1, 900)"));
    b.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                          "NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (") + valores + QStringLiteral(", 406, 'OUTRO NOME', 'N', 77)"));
    b.Exec(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) "
                          "SELECT ") + valores + QStringLiteral(", CO_INSTITUICAO_CNSGTRA, 'C1', '2020-01-01' FROM "
                                                              "SFGTBT24_INSTITUICAO_CNSGTRA"));
    b.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                          "VR_REMUNERACAO, VR_DEPOSITO) VALUES (") + valores + QStringLiteral(", 2, 2020, 1, 10, 0.8)"));

    QStringList linhas = ArquivoValido(1, 2, 1);
    TDadosVinculo novo = vinculo;
    novo.RemuneracaoRescisao = 999.99;
    linhas[2] = Vinculo(empresa, novo).Linha();
    ASSERT_TRUE(Importar(linhas)) << m_arquivo->CodigoMensagem.toStdString();

    EXPECT_EQ(b.Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO"), 2);
    EXPECT_EQ(b.Numero("SELECT COUNT(*) FROM SFGTBG02_EMPRESA"), 2);
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT IC_ESTADO_MOVIMENTO || '|' || IC_CONSIGNADO FROM "
                                      "SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + chave),
              "0|N");
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT VR_REMUNERACAO_RESCISAO || '|' || VR_JAM_SALDO_RESCISORIO || '|' || "
                                      "VR_SALDO_RESCISORIO || '|' || IC_ORIGEM_SALDO_RESCISORIO FROM "
                                      "SFGTBG06_INFORMACAO_RESCISAO WHERE ") + chave),
              "999.99|0.00|0.00|N");
    for (const char* tabela : {"SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG05_ALTERACAO_CADASTRAL",
                               "SFGTBG22_EMPREGADO_CNSGTRA"})
        EXPECT_EQ(b.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0) << tabela;
    // Only the file's complements are left, with their sum.
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT LIST(NU_COMPLEMENTO || '/' || MM_COMPETENCIA) FROM "
                                      "SFGTBG07_COMPLEMENTO_SALDO WHERE ") + chave),
              "1/10,1/11,1/12");
    EXPECT_EQ(Texto(b, QStringLiteral("SELECT '' || VR_DEPOSITO_CMPLO_SALDO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                           + chave),
              "449.53");
}

TEST_F(FixtureFolha, QualquerFimDeLinhaEBrancosNoFimDoArquivo)
{
    const QStringList valido = ArquivoValido(1, 2, 1);
    struct Caso {
        const char* nome;
        QStringList linhas;
        QByteArray fim;
    };
    QStringList comLixoNoFim = valido;
    comLixoNoFim << QString() << QStringLiteral("   ") << valido.last().left(120);
    const Caso casos[] = {
        {"crlf", valido, "\r\n"},
        {"lf", valido, "\n"},
        {"brancos_e_linha_cortada_no_fim", comLixoNoFim, "\r\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        NovoBanco();
        ASSERT_TRUE(Gravar(Caminho(), caso.linhas, caso.fim));
        EXPECT_TRUE(ImportarArquivo(Caminho())) << m_arquivo->CodigoMensagem.toStdString();
        EXPECT_EQ(m_banco->Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO"), 2);
    }
    // The last line without any line end.
    NovoBanco();
    ASSERT_TRUE(Gravar(Caminho(), valido, "\r\n"));
    QFile arquivo(Caminho());
    ASSERT_TRUE(arquivo.resize(arquivo.size() - 2));
    EXPECT_TRUE(ImportarArquivo(Caminho())) << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_EQ(m_banco->Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO"), 2);
}

TEST_F(FixtureFolha, ArquivosQueNaoSaoFolhaSaoRecusadosSemGravarNada)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        int codigo;
        int linha;
    };
    QByteArray lixo;
    for (int i = 0; i < 100000; ++i)
        lixo.append(static_cast<char>((i * 7919 + 13) % 256));
    QByteArray utf8;
    for (QString linha : ArquivoValido(1, 1, 0))
        utf8 += linha.replace(QStringLiteral("JOSE"), QStringLiteral("JOSÉ")).toUtf8() + "\r\n";
    QByteArray semAsterisco;
    for (const QString& linha : ArquivoValido(1, 1, 0))
        semAsterisco += linha.left(359).toLatin1() + "\r\n";
    const Caso casos[] = {
        {"vazio", QByteArray(), 385, 0},
        {"binario", lixo, 385, 0},
        {"utf8_desloca_os_campos", utf8, 211, 3},
        {"nenhuma_linha_com_fim", semAsterisco, 385, 0},
    };
    const QStringList antes = Retrato();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile arquivo(Caminho());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(caso.bytes);
        arquivo.close();
        EXPECT_FALSE(ImportarArquivo(Caminho()));
        bool achou = false;
        for (const TAchado& a : Achados())
            achou = achou || (a.Mensagem == caso.codigo && a.Linha == caso.linha);
        EXPECT_TRUE(achou);
        EXPECT_EQ(Retrato(), antes);
    }
}

TEST_F(FixtureFolha, ArquivoAusenteRegistra151ComONome)
{
    for (const QString& nome : {Caminho(QStringLiteral("nao-existe/RUVO.re")), Caminho(QStringLiteral("RUVO.re")),
                                QString()}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(ImportarArquivo(nome));
        const QList<TAchado> achados = Achados();
        ASSERT_EQ(achados.size(), 1);
        EXPECT_EQ(achados[0].Mensagem, 151);
        EXPECT_EQ(achados[0].Linha, 0);
        EXPECT_EQ(achados[0].Conteudo, nome.left(70));
        EXPECT_EQ(m_arquivo->CodigoMensagem, "0151");
    }
}

TEST_F(FixtureFolha, ArquivoGrandeComErroNoInicioTerminaSemGravar)
{
    // About 200 MB of records whose fourth line has an unknown type.
    QStringList linhas = ArquivoValido(1, 1, 0);
    const QString desconhecido = QStringLiteral("77") + linhas[2].mid(2);
    {
        QFile arquivo(Caminho());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < 3; ++i)
            arquivo.write(linhas[i].toLatin1() + "\r\n");
        const QByteArray registro = desconhecido.toLatin1() + "\r\n";
        QByteArray bloco;
        for (int i = 0; i < 1000; ++i)
            bloco += registro;
        while (arquivo.size() < 200LL * 1024 * 1024)
            arquivo.write(bloco);
        arquivo.write(linhas.last().toLatin1() + "\r\n");
    }
    EXPECT_FALSE(ImportarArquivo(Caminho()));
    const QList<TAchado> achados = Achados();
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0].Mensagem, 113);
    EXPECT_EQ(achados[0].Linha, 4);
    EXPECT_EQ(m_banco->Numero("SELECT COUNT(*) FROM SFGTBG02_EMPRESA"), 0);
}

TEST_F(FixtureFolha, MilharesDeAchadosSaoTodosRegistradosESobrevivem)
{
    // Every link with the sex 0: one finding per link, written in batches.
    constexpr int Vinculos = 3000;
    QStringList linhas = ArquivoValido(1, Vinculos, 0);
    for (int i = 2; i < linhas.size() - 1; ++i)
        linhas[i].replace(135, 1, QLatin1Char('0'));
    EXPECT_FALSE(Importar(linhas));
    auto outra = m_banco->NovaConexao();  // what any other connection sees: committed rows
    EXPECT_EQ(outra->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE "
                                              "NU_ARQUIVO = 1 AND NU_MENSAGEM = 121"))
                  ->Field(0)
                  .AsInt64(),
              Vinculos);
    EXPECT_EQ(m_banco->Numero("SELECT MIN(NU_LINHA_ERRO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"), 3);
    EXPECT_EQ(m_banco->Numero("SELECT MAX(NU_LINHA_ERRO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"), Vinculos + 2);
    // A second run replaces the findings of the first.
    linhas[2].replace(135, 1, QLatin1Char('1'));
    EXPECT_FALSE(Importar(linhas));
    EXPECT_EQ(m_banco->Numero("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1"),
              Vinculos - 1);
}

TEST_F(FixtureFolha, FalhaAoGravarDesfazTudoERegistra250NaLinha)
{
    // A register that exists before the run must come out of it untouched.
    ASSERT_TRUE(Importar(ArquivoValido(1, 1, 0)));
    const QStringList antes = Retrato();
    m_banco->ProvocarFalha(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("INSERT"));
    QStringList linhas = ArquivoValido(2, 2, 0);
    EXPECT_FALSE(Importar(linhas));
    const QList<TAchado> achados = Achados();
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0].Mensagem, 250);
    EXPECT_EQ(achados[0].Linha, 4);  // link one of employer one is registered; its second link is new
    EXPECT_EQ(Retrato(), antes);
}

TEST_F(FixtureFolha, DepositoSemIndiceDesfazTudoERegistra372)
{
    m_banco->Exec("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2023-11-01'");
    EXPECT_FALSE(Importar(ArquivoValido(1, 2, 1)));
    bool achou = false;
    for (const TAchado& a : Achados())
        achou = achou || (a.Mensagem == 372 && a.Linha == 4 && a.Conteudo == "112023");
    EXPECT_TRUE(achou);
    for (const char* tabela : {"SFGTBG01_ABERTURA_RECOLHIMENTO", "SFGTBG02_EMPRESA", "SFGTBG04_VINCULO_EMPREGATICIO",
                               "SFGTBG07_COMPLEMENTO_SALDO"})
        EXPECT_EQ(m_banco->Numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0) << tabela;
}

TEST_F(FixtureFolha, MensagemAusenteDaTabelaAbortaCom0396)
{
    m_banco->Exec("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 385");
    ASSERT_TRUE(Gravar(Caminho(), ArquivoValido(1, 1, 0).mid(0, 3)));
    m_arquivo = std::make_unique<TArqFolha>();
    m_arquivo->NomeArquivo = Caminho();
    EXPECT_THROW(m_arquivo->Processar(), EAbortoSilencioso);
    EXPECT_EQ(m_arquivo->CodigoMensagem, "0396");

    // Through the worker the job ends with the code its end handling shows.
    TProgressoCompartilhado progresso;
    TMyThread worker(TModoExecucao::Folha, std::make_unique<TTrabalhoFolha>(Caminho(), 0), progresso);
    worker.start();
    worker.wait();
    EXPECT_FALSE(worker.Resultado().Sucesso);
    EXPECT_EQ(worker.Resultado().CodigoResultado, "0396");
}

TEST_F(FixtureFolha, CancelarEmQualquerPassoNadaGravaNemRegistra)
{
    const QStringList linhas = ArquivoValido(1, 3, 1);
    const int n = static_cast<int>(linhas.size());
    ASSERT_TRUE(Gravar(Caminho(), linhas));
    const QStringList antes = Retrato();
    // Units done before each pass: 2n for the structure, n - 1 for the identification, n for the records.
    for (const int apos : {0, n + 1, 2 * n + 1, 3 * n, 4 * n, 4 * n + 3}) {
        SCOPED_TRACE(apos);
        TProgressoTeste progresso;
        progresso.CancelarApos = apos;
        m_arquivo = std::make_unique<TArqFolha>();
        m_arquivo->NomeArquivo = Caminho();
        m_arquivo->Progresso = &progresso;
        EXPECT_FALSE(m_arquivo->Processar());
        EXPECT_EQ(Retrato(), antes);
        EXPECT_TRUE(Achados().isEmpty());
    }
}

TEST_F(FixtureFolha, OGaugeContaCincoUnidadesPorLinhaMaisAsEntradasDaArvore)
{
    const QStringList linhas = ArquivoValido(2, 2, 1);
    const int n = static_cast<int>(linhas.size());
    ASSERT_TRUE(Gravar(Caminho(), linhas));
    TProgressoTeste progresso;
    m_arquivo = std::make_unique<TArqFolha>();
    m_arquivo->NomeArquivo = Caminho();
    m_arquivo->Progresso = &progresso;
    m_arquivo->EntradasArvore = 0;
    ASSERT_TRUE(m_arquivo->Processar());
    // New tree entries grow the maximum: the responsible party, two employers, four links.
    EXPECT_EQ(progresso.Maximo, 5 * n + 1 + 2 + 4);
    EXPECT_EQ(progresso.Posicao, 5 * n - 1);  // the trailer has no identification to check
    EXPECT_EQ(progresso.Etapas, (QList<int>{1, 5, 2, 6, 3, 7}));
}
