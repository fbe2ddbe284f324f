// The balance request and the balance load: the request file line by line,
// its protocol and send rows, what a refusal or a failed recording leaves;
// the stand-in's answer loaded back; every finding of the balance file; the
// storage rules (replacement, refresh, name changes, links in a movement).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CadastroTeste.h"
#include "FixtureSaldo.h"
#include "base/unSistema.h"
#include "base/unWindows1252.h"
#include "files/balance/unArqCargaSaldo.h"
#include "files/balance/unSolicitacaoSaldoRecisorio.h"
#include "standin/unRespostasBanco.h"

using namespace Saldo;

namespace {

QString C(const QString& linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

QStringList Numeros(const QStringList& linhas)
{
    QStringList numeros;
    for (const QString& l : linhas)
        numeros << l.left(1) + QLatin1Char(':') + C(l, 62, 6);
    return numeros;
}

// ---- The request file ------------------------------------------------------------------

TEST(SolicitacaoSaldo, LinhasNumeradasComUmaEmpresaPorSequencia)
{
    const QString inicio =
        TSolicitacaoSaldoRecisorio::InicioCabecalho(1, Inscricoes::Escritorio, Datas::Codificar(2024, 5, 2));
    const QString controle = QStringLiteral("202405021030150000000000012345");
    const QStringList linhas = TSolicitacaoSaldoRecisorio::MontarLinhas(inicio, controle, FixtureSaldo::Indice());
    EXPECT_EQ(Numeros(linhas), (QStringList{"0:000001", "1:000002", "2:000003", "2:000004", "1:000005",
                                            "2:000006", "9:000007"}));
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), TSolicitacaoSaldoRecisorio::TamanhoLinha) << l.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("0111222333000181") + QStringLiteral("02052024") + QString(6, ' ')
                             + QStringLiteral("1") + controle + QStringLiteral("000001"));
    EXPECT_EQ(linhas[1], QStringLiteral("1112345678000195") + QString(10, ' ') + QStringLiteral("1")
                             + QString(34, ' ') + QStringLiteral("000002"));
    EXPECT_EQ(linhas[2], QStringLiteral("2112345678000195") + QStringLiteral("12034567899") + QStringLiteral("01")
                             + QStringLiteral("01032010") + QString(24, ' ') + QStringLiteral("000003"));
    EXPECT_EQ(linhas[6], QStringLiteral("9000002") + QString(54, ' ') + QStringLiteral("000007"));
}

TEST(SolicitacaoSaldo, IndiceDaFolhaEscreveAsMesmasLinhasQueATela)
{
    TArrRegRegistro folha;
    TRegRegistro outro;
    for (const char* tipo : {"00", "10"}) {
        outro.TipoRegistro = QString::fromLatin1(tipo);
        folha << outro;
    }
    const TArrRegRegistro vinculos = FixtureSaldo::Indice();
    folha << vinculos[0];
    for (const char* tipo : {"43", "44", "45"}) {
        outro.TipoRegistro = QString::fromLatin1(tipo);
        folha << outro;
    }
    folha << vinculos[1] << vinculos[2];
    outro.TipoRegistro = QStringLiteral("90");
    folha << outro;
    const QString inicio = TSolicitacaoSaldoRecisorio::InicioCabecalho(1, 1, Datas::Codificar(2024, 1, 1));
    EXPECT_EQ(TSolicitacaoSaldoRecisorio::MontarLinhas(inicio, QStringLiteral("1"), folha),
              TSolicitacaoSaldoRecisorio::MontarLinhas(inicio, QStringLiteral("1"), vinculos));
}

TEST(SolicitacaoSaldo, ResponsavelCeiComDoisZerosAEsquerda)
{
    const QString inicio = TSolicitacaoSaldoRecisorio::InicioCabecalho(2, Inscricoes::Delta, Datas::Codificar(2024, 1, 1));
    EXPECT_EQ(C(inicio, 1, 16), QStringLiteral("0200123456789010"));
}

// ---- Sending and recording ---------------------------------------------------------------

TEST(SolicitacaoSaldo, AceitaRegistraProtocoloEEnviosEApagaArquivos)
{
    FixtureSaldo f;
    const QString protocolo = f.Solicitar();
    ASSERT_FALSE(protocolo.isEmpty());
    EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("SS0005")});
    const QString condicao = QStringLiteral("CO_PROTOCOLO = '") + protocolo + QLatin1Char('\'');
    EXPECT_EQ(f.Banco.Texto(QStringLiteral("SELECT T.DE_ARQUIVO FROM SFGTBG13_PROTOCOLO P JOIN SFGTBT12_TIPO_ARQUIVO T "
                                           "ON T.NU_ARQUIVO = P.NU_ARQUIVO WHERE P.")
                            + condicao)
                  .trimmed(),
              TSolicitacaoSaldoRecisorio::DescricaoArquivo);
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), condicao), 2);
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), condicao), 3);
    EXPECT_EQ(f.Banco.Texto(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG16_ENVIO_EMPREGADO WHERE NU_PIS_ENVIO = ")
                            + QString::number(Pis2))
                  .trimmed(),
              NomePis2);
    // The sent copy carries the header's control number, which is the protocol's identifier.
    const QList<TArquivoEnviado> enviados = f.Caixa().Enviados();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].Tipo, QStringLiteral("GES"));
    QFile copia(f.Caixa().PastaEnviado(enviados[0].Protocolo) + QStringLiteral("SolicitacaoIS.GRF"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(C(QString::fromLatin1(copia.readLine()), 32, 30), f.UltimoIdentificador());
    const QString temp = f.Caixa().Caminho() + QStringLiteral("/DALK/TEMP/");
    EXPECT_FALSE(QFile::exists(temp + TSolicitacaoSaldoRecisorio::NomeGRF));
    EXPECT_FALSE(QFile::exists(temp + TSolicitacaoSaldoRecisorio::NomeGR1));
}

TEST(SolicitacaoSaldo, RecusasDoComponenteNaoDeixamRastro)
{
    struct Caso {
        int Resultado;
        QStringList Mensagens;
    };
    // A result the component does not document is still a refusal the clerk must see.
    for (const Caso& caso : {Caso{10, {}}, Caso{3, {"SS0159"}}, Caso{17, {"SS0173"}}, Caso{18, {"SS0250"}},
                             Caso{40, {"SS0173"}}, Caso{-1, {"SS0173"}}}) {
        FixtureSaldo f;
        f.Caixa().ForcarResultado(QStringLiteral("EnviarDALK"), caso.Resultado);
        EXPECT_TRUE(f.Solicitar().isEmpty());
        EXPECT_EQ(f.Roteiro->Codigos(), caso.Mensagens) << caso.Resultado;
        EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG13_PROTOCOLO")), 0);
        EXPECT_FALSE(QFile::exists(f.Caixa().Caminho() + QStringLiteral("/DALK/TEMP/SolicitacaoIS.GRF")));
    }
}

TEST(SolicitacaoSaldo, CertificadoDeOutroResponsavelNaoEnvia)
{
    FixtureSaldo f;
    f.Caixa().DefinirCertificado(QStringLiteral("01") + QString::number(Inscricoes::Gama));
    EXPECT_TRUE(f.Solicitar().isEmpty());
    EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("SS0380")});
    EXPECT_TRUE(f.Caixa().Enviados().isEmpty());
}

TEST(SolicitacaoSaldo, FalhaAoRegistrarAposAceiteAvisaENaoAnunciaSucesso)
{
    FixtureSaldo f;
    f.Banco.ProvocarFalha(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), QStringLiteral("INSERT"));
    EXPECT_TRUE(f.Solicitar().isEmpty());
    EXPECT_EQ(f.Roteiro->Codigos(), QStringList{QStringLiteral("SS0144")});
    EXPECT_EQ(f.Caixa().Enviados().size(), 1);
    // All or nothing: no protocol without its send rows.
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG13_PROTOCOLO")), 0);
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA")), 0);
}

TEST(SolicitacaoSaldo, IndiceDasEmpresasTemOsVinculosComRescisao)
{
    FixtureSaldo f;
    const TArrRegRegistro todos = TSolicitacaoSaldoRecisorio::IndiceEmpresas();
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos[0].Inscricao, QStringLiteral("12345678000195"));
    EXPECT_EQ(todos[0].Admissao, QStringLiteral("01032010"));
    EXPECT_EQ(todos[0].NomeEmpregado, NomePis1);
    EXPECT_EQ(TSolicitacaoSaldoRecisorio::IndiceEmpresas({{1, Inscricoes::Beta}}).size(), 1);
}

// ---- The stand-in's answer loaded back ---------------------------------------------------

QByteArray Conteudo(const QStringList& linhas)
{
    return Windows1252::Codificar(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct Carga {
    explicit Carga(const QStringList& linhas, TDateTime data = Datas::Codificar(2024, 5, 21))
        : Trabalho(Conteudo(linhas), data)
    {
        TProgressoNulo progresso;
        Resultado = Trabalho.Executar(progresso);
    }
    TTrabalhoCargaSaldo Trabalho;
    bool Resultado = false;
    TArqCargaSaldo& A() { return Trabalho.Arquivo(); }
};

TEST(CargaSaldo, RespostaDoBancoCarregaSaldosEMarcaOProtocolo)
{
    FixtureSaldo f;
    const QString protocolo = f.Solicitar();
    ASSERT_FALSE(protocolo.isEmpty());
    const QList<TRespostaBanco> respostas = RespostasBanco::ResponderTudo(f.Caixa(), TOpcoesResposta());
    ASSERT_EQ(respostas.size(), 1);
    EXPECT_EQ(respostas[0].TipoResposta, QStringLiteral("GRS"));
    QByteArray conteudo;
    ASSERT_EQ(f.Caixa().ObterArqMsgDALK(respostas[0].Identificador, conteudo, QStringLiteral("INBOX")), 0);

    TTrabalhoCargaSaldo trabalho(conteudo, Datas::Hoje());
    TProgressoNulo progresso;
    EXPECT_TRUE(trabalho.Executar(progresso)) << trabalho.CodigoMensagem().toStdString();
    TArqCargaSaldo& carga = trabalho.Arquivo();
    EXPECT_EQ(carga.ContasGravadas, 2);
    EXPECT_DOUBLE_EQ(f.Saldo(AlfaPis1), RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
    EXPECT_DOUBLE_EQ(f.Saldo(AlfaPis2), RespostaSaldo::SaldoPrevistoCentavos(Pis2) / 100.0);
    // The participating link waits for the confirmation screen.
    ASSERT_EQ(carga.ContasPendentes.size(), 1);
    EXPECT_EQ(carga.ContasPendentes[0].Chave.Inscricao, Inscricoes::Beta);
    EXPECT_EQ(f.Contas(BetaPis1), 0);
    EXPECT_EQ(f.Banco.Texto(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '")
                            + protocolo + QLatin1Char('\'')),
              QStringLiteral("S"));
    EXPECT_FALSE(f.Banco.Texto(QStringLiteral("SELECT DT_RETORNO_PROTOCOLO FROM SFGTBG13_PROTOCOLO")).isEmpty());

    const TResultadoPendentes salvas = TArqCargaSaldo::SalvarPendentes(carga.ContasPendentes);
    ASSERT_TRUE(salvas.Sucesso);
    EXPECT_TRUE(salvas.Completas);
    ASSERT_EQ(salvas.Atualizados.size(), 1);
    EXPECT_EQ(salvas.Atualizados[0].Inscricao, Inscricoes::Beta);
    EXPECT_TRUE(salvas.Preservados.isEmpty());
    EXPECT_EQ(f.Contas(BetaPis1), 1);
    EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                             + BetaPis1.Condicao()),
              0);
}

// The confirmation of a pending account, by the state the link is in when it
// is saved: only a participating link leaves the movement with its new
// balance; a sent or processed one keeps its state, its results and the
// balance its termination was computed with, and the account is kept as
// information.
TEST(CargaSaldo, ConfirmacaoNuncaDevolveAoMovimentoUmVinculoFechado)
{
    const struct {
        const char* nome;
        int estado;
        bool saiDoMovimento;
    } casos[] = {{"participando", 1, true}, {"fechado", 2, false}, {"guia processada", 3, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FixtureSaldo f;
        ASSERT_FALSE(f.Solicitar().isEmpty());
        TArqCargaSaldo carga;
        carga.NomeArquivo =
            RespostaSaldo::Escrever(FixtureSaldo::Arquivo(f.UltimoIdentificador())).join(QStringLiteral("\r\n"));
        carga.Processar();
        ASSERT_EQ(carga.ContasPendentes.size(), 1);
        // The state may have moved on since the file was read: what counts is the state now.
        f.Banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE ")
                         .arg(caso.estado)
                     + BetaPis1.Condicao());
        f.Banco.Exec(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = 1234.56, "
                                    "VR_DEPOSITO_MULTA_RESCISORIA = 4176, DT_DEVIDA_MULTA_RESCISORIA = '2015-03-12' "
                                    "WHERE ")
                     + BetaPis1.Condicao());

        const TResultadoPendentes salvas = TArqCargaSaldo::SalvarPendentes(carga.ContasPendentes);
        ASSERT_TRUE(salvas.Sucesso);
        EXPECT_EQ(salvas.ContasGravadas, 1);
        EXPECT_EQ(f.Contas(BetaPis1), 1);
        EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                                 + BetaPis1.Condicao()),
                  caso.saiDoMovimento ? 0 : caso.estado);
        EXPECT_DOUBLE_EQ(f.Saldo(BetaPis1),
                         caso.saiDoMovimento ? RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0 : 1234.56);
        EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT VR_DEPOSITO_MULTA_RESCISORIA FROM SFGTBG06_INFORMACAO_RESCISAO "
                                                "WHERE ")
                                 + BetaPis1.Condicao()),
                  4176);
        EXPECT_EQ(salvas.Atualizados.size(), caso.saiDoMovimento ? 1 : 0);
        ASSERT_EQ(salvas.Preservados.size(), caso.saiDoMovimento ? 0 : 1);
        if (!caso.saiDoMovimento)
            EXPECT_EQ(salvas.Preservados[0].Estado, caso.estado);
    }
}

TEST(CargaSaldo, SituacaoForcadaNaRespostaNaoGravaContas)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    TOpcoesResposta opcoes;
    opcoes.Situacao = 1;
    const QList<TRespostaBanco> respostas = RespostasBanco::ResponderTudo(f.Caixa(), opcoes);
    ASSERT_EQ(respostas.size(), 1);
    QByteArray conteudo;
    ASSERT_EQ(f.Caixa().ObterArqMsgDALK(respostas[0].Identificador, conteudo, QStringLiteral("INBOX")), 0);
    TTrabalhoCargaSaldo trabalho(conteudo, Datas::Hoje());
    TProgressoNulo progresso;
    EXPECT_FALSE(trabalho.Executar(progresso));
    EXPECT_EQ(trabalho.CodigoMensagem(), QStringLiteral("0402"));
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"), QStringLiteral("NU_MENSAGEM = 439")),
              2);
}

// A partial load points the user to the inconsistency listing: every account
// that left it incomplete or was left out is there, at its line, with why.
TEST(CargaSaldo, CargaParcialDizPorQueCadaContaFicouIncompletaOuDeFora)
{
    const auto achados = [](FixtureSaldo& f) {
        return f.Banco.Texto(QStringLiteral("SELECT LIST(NU_MENSAGEM || '@' || NU_LINHA_ERRO, ' ') FROM "
                                            "(SELECT NU_MENSAGEM, NU_LINHA_ERRO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                            "WHERE NU_ARQUIVO = 2 ORDER BY NU_LINHA_ERRO, NU_MENSAGEM)"))
            .trimmed();
    };
    {
        FixtureSaldo f;
        ASSERT_FALSE(f.Solicitar().isEmpty());
        TArquivoSaldoBanco arquivo = FixtureSaldo::Arquivo(f.UltimoIdentificador());
        arquivo.Empresas[0].Contas[0].Nome = QStringLiteral("JOSE DAVILA");  // the bank's name differs
        arquivo.Empresas[0].Contas[1].SituacaoConta = 2;                      // pending at the bank
        arquivo.Empresas[0].Contas[1].SaldoCentavos = 0;
        Carga carga(RespostaSaldo::Escrever(arquivo));
        EXPECT_FALSE(carga.Resultado);
        EXPECT_EQ(carga.A().CodigoMensagem, QStringLiteral("0253"));
        // Lines: 3 and 4 Alfa's accounts, stored but incomplete; 7 Beta's,
        // participating, stored only if the clerk confirms it.
        EXPECT_EQ(achados(f), QStringLiteral("233@3 236@4 708@7"));
        EXPECT_EQ(f.Contas(AlfaPis1), 1);
        EXPECT_EQ(f.Contas(AlfaPis2), 1);
    }
    {
        FixtureSaldo f;
        ASSERT_FALSE(f.Solicitar().isEmpty());
        TArquivoSaldoBanco arquivo = FixtureSaldo::Arquivo(f.UltimoIdentificador());
        arquivo.Empresas[1].Situacao = 1;  // Beta's registration unknown at the bank
        Carga carga(RespostaSaldo::Escrever(arquivo));
        EXPECT_FALSE(carga.Resultado);
        // Beta's record is refused, with its own findings; its account, left
        // out, says so at its own line.
        EXPECT_TRUE(achados(f).endsWith(QStringLiteral("@6 709@7"))) << achados(f).toStdString();
        EXPECT_EQ(f.Contas(BetaPis1), 0);
    }
}

// ---- Storage rules ------------------------------------------------------------------------

TEST(CargaSaldo, DuasContasDoMesmoVinculoSubstituemAsAnteriores)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    f.Registro.Conta(AlfaPis1, 99, QStringLiteral("JOSE"), 0, 0, 50.0);  // from an earlier file
    TArquivoSaldoBanco arquivo = FixtureSaldo::Arquivo(f.UltimoIdentificador());
    TContaSaldoBanco segunda = arquivo.Empresas[0].Contas[0];
    segunda.NumeroEmpregadoTirva = 12345;
    segunda.SaldoCentavos = 12345;
    arquivo.Empresas[0].Contas.insert(1, segunda);
    Carga carga(RespostaSaldo::Escrever(arquivo));
    EXPECT_TRUE(carga.Resultado) << carga.A().CodigoMensagem.toStdString();
    EXPECT_EQ(f.Contas(AlfaPis1), 2);
    EXPECT_EQ(f.Banco.Texto(QStringLiteral("SELECT VR_SALDO_RESCISORIO FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE "
                                           "NU_EMPREGADO_TIRVA = 12345")),
              QStringLiteral("123,45"));
    EXPECT_DOUBLE_EQ(f.Saldo(AlfaPis1), 123.45 + RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
}

TEST(CargaSaldo, NomesDiferentesDeixamCargaIncompletaOuAlteracao)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    TArquivoSaldoBanco arquivo = FixtureSaldo::Arquivo(f.UltimoIdentificador());
    arquivo.Empresas[0].Contas[0].Nome = QStringLiteral("JOSE DAVILA");      // PIS situation 1
    arquivo.Empresas[0].Contas[1].Nome = QStringLiteral("MARIA S SOUZA");    // PIS situation 2
    arquivo.Empresas[0].Contas[1].SituacaoPIS = 2;
    Carga carga(RespostaSaldo::Escrever(arquivo));
    EXPECT_FALSE(carga.Resultado);
    EXPECT_EQ(carga.A().CodigoMensagem, QStringLiteral("0253"));
    EXPECT_EQ(f.Contas(AlfaPis1), 1);
    EXPECT_TRUE(carga.A().AlteracaoRegistrada);
    EXPECT_EQ(f.Banco.Texto(QStringLiteral("SELECT DE_CONTEUDO_ANTERIOR FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE ")
                            + AlfaPis2.Condicao())
                  .trimmed(),
              QStringLiteral("MARIA S SOUZA"));
    // Only PIS situation 1 counts in the link's balance.
    EXPECT_DOUBLE_EQ(f.Saldo(AlfaPis2), 0.0);
}

TEST(CargaSaldo, EmpresaDepoisDaLinha10000AindaEhLida)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    TArquivoSaldoBanco arquivo = FixtureSaldo::Arquivo(f.UltimoIdentificador());
    const TEmpresaSaldoBanco alfa = arquivo.Empresas[0];
    arquivo.Empresas.clear();
    TEmpresaSaldoBanco encerrada;
    encerrada.Inscricao = Inscricoes::Gama;
    encerrada.Situacao = 3;
    for (int i = 0; i < 5000; ++i)
        arquivo.Empresas << encerrada;
    arquivo.Empresas << alfa;
    const QStringList linhas = RespostaSaldo::Escrever(arquivo);
    ASSERT_GT(linhas.size(), 10000);
    Carga carga(linhas);
    // Each employer in situation 3 leaves the load incomplete, and says so.
    EXPECT_EQ(f.Registro.Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 5000);
    EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 707")),
              5000);
    EXPECT_EQ(f.Contas(AlfaPis1), 1);
    EXPECT_EQ(f.Contas(AlfaPis2), 1);
}

TEST(CargaSaldo, ErroDeBancoPerdeSoAquelaConta)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    f.Registro.Conta(AlfaPis2, 77, QStringLiteral("MARIA"), 0, 0, 40.0);  // from an earlier file
    ConexaoComFalha falha(f.Banco.Conexao());
    falha.FalharEm = QStringLiteral("17098765439, '2012-07-16', 1, 'MARIA SOUZA'");  // AlfaPis2's new account
    TDBUtils* anterior = Sistema::Conexao;
    Sistema::Conexao = &falha;
    bool completa = true;
    int gravadas = 0;
    {
        TArqCargaSaldo carga;
        carga.NomeArquivo =
            RespostaSaldo::Escrever(FixtureSaldo::Arquivo(f.UltimoIdentificador())).join(QStringLiteral("\r\n"));
        completa = carga.Processar();
        gravadas = carga.ContasGravadas;
    }
    Sistema::Conexao = anterior;
    EXPECT_FALSE(completa);
    EXPECT_EQ(gravadas, 1);
    EXPECT_EQ(f.Contas(AlfaPis1), 1);
    EXPECT_DOUBLE_EQ(f.Saldo(AlfaPis1), RespostaSaldo::SaldoPrevistoCentavos(Pis1) / 100.0);
    // The failed account's link keeps what it had: the deletion went back with it.
    EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT COUNT(*) FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                             + AlfaPis2.Condicao() + QStringLiteral(" AND NU_EMPREGADO_TIRVA = 77")),
              1);
}

TEST(CargaSaldo, FalhaNoCommitNaoDeixaVinculoSemSuasContas)
{
    FixtureSaldo f;
    ASSERT_FALSE(f.Solicitar().isEmpty());
    f.Registro.Conta(AlfaPis1, 77, QStringLiteral("JOSE"), 0, 0, 40.0);  // from an earlier file
    ConexaoComFalha falha(f.Banco.Conexao());
    falha.FalharCommit = true;
    TDBUtils* anterior = Sistema::Conexao;
    Sistema::Conexao = &falha;
    QString codigo;
    {
        TArqCargaSaldo carga;
        carga.NomeArquivo =
            RespostaSaldo::Escrever(FixtureSaldo::Arquivo(f.UltimoIdentificador())).join(QStringLiteral("\r\n"));
        EXPECT_FALSE(carga.Processar());
        EXPECT_EQ(carga.ContasGravadas, 0);
        EXPECT_FALSE(carga.ContaGravada);
        codigo = carga.CodigoMensagem;
    }
    Sistema::Conexao = anterior;
    EXPECT_EQ(codigo, QStringLiteral("0402"));
    // The batch went back whole: the earlier account is still the link's only one.
    EXPECT_EQ(f.Contas(AlfaPis1), 1);
    EXPECT_EQ(f.Banco.Numero(QStringLiteral("SELECT NU_EMPREGADO_TIRVA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                             + AlfaPis1.Condicao()),
              77);
}

// ---- Findings -------------------------------------------------------------------------------

// A change to one line of the valid file (line numbers from 1).
struct Achado {
    const char* Nome;
    std::function<void(QStringList&)> Alterar;
    int Mensagem;
    int Linha;
    bool AlfaGravada;  // Alfa's first account is still stored
};

void Trocar(QString& linha, int posicao, const QString& texto)
{
    linha.replace(posicao - 1, texto.size(), texto);
}

TEST(CargaSaldo, CadaAchadoTemSeuCodigo)
{
    // Lines: 1 header, 2 Alfa, 3-4 its accounts, 5 trailer, 6 Beta, 7 account, 8 trailer, 9 file trailer.
    const QList<Achado> casos{
        {"tipo de remessa", [](QStringList& l) { Trocar(l[0], 2, "4"); }, 131, 1, false},
        {"codigo de servico", [](QStringList& l) { Trocar(l[0], 3, "05"); }, 246, 1, false},
        {"FGTS", [](QStringList& l) { Trocar(l[0], 5, "FGTX"); }, 247, 1, false},
        {"identificador zerado", [](QStringList& l) { Trocar(l[0], 62, QString(30, '0')); }, 450, 1, false},
        {"solicitacao desconhecida", [](QStringList& l) { Trocar(l[0], 62, QString(30, '7')); }, 551, 1, false},
        {"outro responsavel", [](QStringList& l) { Trocar(l[0], 10, "44555666000181"); }, 550, 1, false},
        {"brancos do cabecalho", [](QStringList& l) { Trocar(l[0], 100, "X"); }, 9, 1, false},
        {"zeros do cabecalho", [](QStringList& l) { Trocar(l[0], 130, "1"); }, 13, 1, false},
        {"situacao 1", [](QStringList& l) { Trocar(l[5], 87, "01"); Trocar(l[5], 2, QString(14, '0'));
                                            Trocar(l[5], 16, QString(56, ' ')); Trocar(l[5], 56, QString(16, '0')); },
         439, 6, true},
        {"situacao 4", [](QStringList& l) { Trocar(l[5], 87, "04"); }, 248, 6, true},
        {"numero tirva com situacao", [](QStringList& l) { Trocar(l[5], 87, "02"); }, 280, 6, true},
        {"credito antigo", [](QStringList& l) { Trocar(l[5], 56, "01011960"); }, 369, 6, true},
        {"data contabil ausente", [](QStringList& l) { Trocar(l[5], 64, "00000000"); }, 370, 6, true},
        {"zeros da empresa", [](QStringList& l) { Trocar(l[5], 100, "5"); }, 13, 6, true},
        {"data de credito invalida", [](QStringList& l) { Trocar(l[5], 56, "31022024"); }, 212, 6, true},
        {"pis invalido", [](QStringList& l) { Trocar(l[6], 105, "12345678900"); }, 109, 7, true},
        {"situacao do pis", [](QStringList& l) { Trocar(l[6], 116, "05"); }, 285, 7, true},
        {"situacao da conta", [](QStringList& l) { Trocar(l[6], 118, "07"); }, 216, 7, true},
        {"saldo com situacao", [](QStringList& l) { Trocar(l[6], 118, "01"); }, 379, 7, true},
        {"mes da competencia", [](QStringList& l) { Trocar(l[6], 124, "13"); }, 34, 7, true},
        {"ano da competencia", [](QStringList& l) { Trocar(l[6], 120, "1950"); }, 102, 7, true},
        {"saldo ilegivel", [](QStringList& l) { Trocar(l[6], 75, "00000000012X4"); }, 11, 7, true},
        {"zeros da conta", [](QStringList& l) { Trocar(l[6], 130, "9"); }, 13, 7, true},
        {"vinculo desconhecido", [](QStringList& l) { Trocar(l[6], 67, "02022002"); }, 289, 7, true},
        {"sequencia com lacuna", [](QStringList& l) { Trocar(l[6], 155, "000070"); }, 553, 7, true},
        {"conta repetida", [](QStringList& l) { l[3] = l[2]; Trocar(l[3], 155, "000004"); }, 552, 4, true},
        {"quantidade da empresa", [](QStringList& l) { Trocar(l[7], 16, "0000002"); }, 357, 8, true},
        {"total da empresa", [](QStringList& l) { Trocar(l[7], 38, "0"); }, 358, 8, true},
        {"quantidade de empresas", [](QStringList& l) { Trocar(l[8], 2, "0000003"); }, 295, 9, true},
        {"quantidade de contas", [](QStringList& l) { Trocar(l[8], 9, "0000004"); }, 343, 9, true},
        {"quantidade de trailers", [](QStringList& l) { Trocar(l[8], 16, "0000001"); }, 344, 9, true},
        {"total do arquivo", [](QStringList& l) { Trocar(l[8], 38, "9"); }, 330, 9, true},
        {"linha truncada", [](QStringList& l) { l[6] = l[6].left(80); }, 554, 7, true},
        {"tipo desconhecido", [](QStringList& l) { Trocar(l[4], 1, "7"); }, 113, 5, false},
        {"segundo trailer", [](QStringList& l) { l.insert(5, l[8]); }, 135, 6, false},
        {"segundo cabecalho", [](QStringList& l) { l.insert(3, l[0]); }, 135, 4, false},
        {"ordem dos registros", [](QStringList& l) { l.swapItemsAt(4, 5); }, 135, 5, false},
        {"arquivo curto", [](QStringList& l) { l = l.mid(0, 2); }, 401, 0, false},
        {"arquivo vazio", [](QStringList& l) { l.clear(); }, 401, 0, false},
    };
    for (const Achado& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        FixtureSaldo f;
        // Beta's link is outside the movement here, so both employers store.
        f.Banco.Exec(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0"));
        ASSERT_FALSE(f.Solicitar().isEmpty());
        QStringList linhas = RespostaSaldo::Escrever(FixtureSaldo::Arquivo(f.UltimoIdentificador()));
        ASSERT_EQ(linhas.size(), 9);
        caso.Alterar(linhas);
        Carga carga(linhas);
        EXPECT_FALSE(carga.Resultado);
        const int achados = f.Registro.Contar(
            QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"),
            QStringLiteral("NU_ARQUIVO = 2 AND NU_MENSAGEM = %1 AND NU_LINHA_ERRO = %2").arg(caso.Mensagem).arg(caso.Linha));
        EXPECT_GE(achados, 1) << f.Banco.Texto(QStringLiteral(
                                     "SELECT LIST(NU_MENSAGEM || '@' || NU_LINHA_ERRO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"))
                                     .toStdString();
        EXPECT_EQ(f.Contas(AlfaPis1) == 1, caso.AlfaGravada);
        if (caso.Linha >= 6 && caso.Linha <= 7) {
            EXPECT_EQ(f.Contas(BetaPis1), 0);
        }
        EXPECT_EQ(carga.A().CodigoMensagem, caso.AlfaGravada ? QStringLiteral("0253") : QStringLiteral("0402"));
    }
}

}  // namespace
