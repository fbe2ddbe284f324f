// The payroll file, the balance file, the processed-guides file (and its
// field parser) and the rejection notice, each read against a register that
// its seeds belong to.
#include "AlvosArquivos.h"

#include "AmbienteFuzz.h"
#include "ApoioProgresso.h"
#include "BancoTeste.h"
#include "ChavesTeste.h"
#include "DadosMovimento.h"
#include "FixtureSaldo.h"
#include "GeradorFolha.h"
#include "RetornoTeste.h"
#include "base/unSistema.h"
#include "base/unWindows1252.h"
#include "files/UnArquivo.h"
#include "files/balance/unArqCargaSaldo.h"
#include "files/consignees/unInstituicaoConsignataria.h"
#include "files/guides/unArqGuia.h"
#include "files/guides/unArqRetornoGuia.h"
#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"
#include "files/payroll/UnArqFolha.h"
#include "files/resend/unArqReenvioRejeitado.h"
#include "files/unProgresso.h"
#include "standin/unRespostaRescisorio.h"
#include "standin/unRespostaSaldo.h"

namespace AlvosArquivos {

namespace {

QByteArray Bytes(const QStringList& linhas)
{
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += Windows1252::Codificar(linha) + "\r\n";
    return bytes;
}

// ---- Balance file: a register with a request answered under a fixed identifier.

const QString IdentificadorSaldo = QStringLiteral("201503061000000000000000000001");

std::unique_ptr<Saldo::FixtureSaldo>& FixtureDoSaldo()
{
    static std::unique_ptr<Saldo::FixtureSaldo> fixture;
    return fixture;
}

// ---- Processed guides: a closing of two links through the stand-in.

struct TFechamentoFuzz {
    Movimento::Dados Dados{AmbienteFuzz::Banco()};
    InterfaceInstalada Interface;
    QStringList Enviadas;
    QStringList Processadas;
};

std::unique_ptr<TFechamentoFuzz>& Fechamento()
{
    static std::unique_ptr<TFechamentoFuzz> fechamento;
    return fechamento;
}

}  // namespace

void PrepararFolha()
{
    GeradorFolha::CarregarEdicao(AmbienteFuzz::Banco().Conexao());
}

bool Folha(const QByteArray& entrada)
{
    const QString caminho = AmbienteFuzz::Gravar(QStringLiteral("RUVO.re"), entrada);
    return AmbienteFuzz::Desfeito("folha", [&] {
        TArqFolha arquivo;
        arquivo.NomeArquivo = caminho;
        return arquivo.Processar();
    });
}

QList<QByteArray> SementesFolha()
{
    return {Bytes(GeradorFolha::ArquivoValido(1, 2, 1)), Bytes(GeradorFolha::ArquivoValido(2, 3, 2))};
}

void PrepararCargaSaldo()
{
    auto& fixture = FixtureDoSaldo();
    if (fixture)
        return;
    fixture = std::make_unique<Saldo::FixtureSaldo>();
    fixture->Solicitar();
    // The request's identifier is made of the moment it was sent; the seeds
    // answer a fixed one, so every run of the target meets them.
    fixture->Banco.Exec(QStringLiteral("UPDATE SFGTBG13_PROTOCOLO SET NU_IDENTIFICADOR_ARQUIVO = '%1' "
                                       "WHERE NU_IDENTIFICADOR_ARQUIVO = '%2'")
                            .arg(IdentificadorSaldo, fixture->UltimoIdentificador()));
}

bool CargaSaldo(const QByteArray& entrada)
{
    const bool aceito = AmbienteFuzz::Desfeito("carga_saldo", [&] {
        TTrabalhoCargaSaldo trabalho(entrada, Datas::Codificar(2015, 3, 6));
        TProgressoNulo progresso;
        return trabalho.Executar(progresso) && trabalho.ArquivoValido();
    });
    FixtureDoSaldo()->Roteiro->Mostradas.clear();
    return aceito;
}

QList<QByteArray> SementesCargaSaldo()
{
    TArquivoSaldoBanco arquivo = Saldo::FixtureSaldo::Arquivo(IdentificadorSaldo);
    QList<QByteArray> sementes{Bytes(RespostaSaldo::Escrever(arquivo))};
    arquivo.Empresas.removeLast();
    sementes << Bytes(RespostaSaldo::Escrever(arquivo));
    return sementes;
}

void PrepararRetornoGuia()
{
    auto& f = Fechamento();
    if (f)
        return;
    f = std::make_unique<TFechamentoFuzz>();
    RetornoTeste::DoisVinculosEmMovimento(AmbienteFuzz::Banco(), f->Dados);
    f->Enviadas = RetornoTeste::FecharPeloBanco(AmbienteFuzz::Mailbox().Componente());
    if (f->Enviadas.isEmpty())
        AmbienteFuzz::Falha("retorno_guia", QStringLiteral("o fechamento da preparação não foi concluído"));
    f->Processadas = RetornoTeste::Responder(f->Enviadas);
}

bool RetornoGuia(const QByteArray& entrada)
{
    return AmbienteFuzz::Desfeito("retorno_guia", [&] {
        TArqRetornoGuia arquivo;
        arquivo.DefinirConteudo(entrada);
        return arquivo.Processar();
    });
}

QList<QByteArray> SementesRetornoGuia()
{
    PrepararRetornoGuia();
    return {Bytes(Fechamento()->Processadas)};
}

bool CamposGuia(const QByteArray& entrada)
{
    AmbienteFuzz::Banco();
    return AmbienteFuzz::Desfeito("campos_guia", [&] {
            TArqGuia guia(TArqGuia::GuiaProcessada);
            const QStringList linhas = TArquivo::DividirLinhas(entrada).ParaLista();
            for (int i = 0; i < linhas.size(); ++i) {
                TRegistroGuia registro;
                if (!guia.LerRegistro(linhas.at(i), i, registro))
                    continue;
                switch (registro.Tipo) {
                case 0: guia.LerResponsavel(registro); break;
                case 10: guia.CarregarEmpresa(registro); break;
                case 40: guia.CarregarTrabalhador(registro); break;
                case 42: guia.CarregarValores(registro); break;
                default: break;
                }
            }
            return guia.ArquivoValido;
    });
}

bool ReenvioRejeitado(const QByteArray& entrada)
{
    AmbienteFuzz::Banco();
    return AmbienteFuzz::Desfeito("reenvio_rejeitado", [&] {
        TArqReeenvioRejeitado aviso(TArqGuia::GuiaProcessada, Sistema::Conexao);
        aviso.Linhas = TArquivo::DividirLinhas(entrada);
        TProgressoNulo progresso;
        return aviso.Processar(progresso);
    });
}

QList<QByteArray> SementesReenvioRejeitado()
{
    PrepararRetornoGuia();
    // The bank refuses a file whose trailer is missing: its notice.
    QStringList truncado = Fechamento()->Enviadas;
    truncado.removeLast();
    const RespostaRescisorio::TResultado recusa = RespostaRescisorio::Responder(truncado, TOpcoesResposta{}, QDate(2015, 3, 9));
    return {Bytes(recusa.Linhas)};
}

void PrepararChaves()
{
    AmbienteFuzz::Banco();
    // Read from the bytes given, never from the offline file.
    Sistema::CanalArquivo = QStringLiteral("S");
}

bool ChaveIdentificacao(const QByteArray& entrada)
{
    return AmbienteFuzz::Desfeito("chave_identificacao", [&] {
        TArqChaveIdentificacao arquivo;
        arquivo.DefinirConteudo(entrada, QDate(2015, 3, 20));
        TProgressoNulo progresso;
        return arquivo.Executar(progresso);
    });
}

QList<QByteArray> SementesChaveIdentificacao()
{
    return {ChavesTeste::Bytes(ChavesTeste::Valido())};
}

// The consignee list as downloaded: every institution read has a code of
// five digits and a name, and only a list is ever loaded.
bool Instituicoes(const QByteArray& entrada)
{
    const TListaInstituicoes lista = LerListaInstituicoes(entrada);
    for (const TInstituicao& i : lista.Instituicoes) {
        bool numero = false;
        i.Codigo.toInt(&numero);
        if (i.Codigo.size() != 5 || !numero || i.Nome.trimmed().isEmpty() || i.Nome != i.Nome.trimmed())
            AmbienteFuzz::Falha("instituicoes", QStringLiteral("instituição mal lida: [") + i.Codigo + QStringLiteral("] [")
                                                    + i.Nome + QLatin1Char(']'));
    }
    AmbienteFuzz::Banco();
    const bool aceito = AmbienteFuzz::Desfeito("instituicoes", [&] {
        return CarregarInstituicoes(*Sistema::Conexao, entrada) == QLatin1String(InstituicoesAtualizadas);
    });
    if (aceito != lista.EhLista())
        AmbienteFuzz::Falha("instituicoes", QStringLiteral("carga e leitura discordam sobre a lista"));
    return aceito;
}

QList<QByteArray> SementesInstituicoes()
{
    return {QByteArrayLiteral("1    TIRVA S.A.\r\n237  BANCO DO VALE\r\n\r\n00341CREDITO D'OESTE\r\n"),
            QString::fromUtf8("12345COOPERATIVA DE CRÉDITO MÚTUO\n").toUtf8()};
}

void Encerrar()
{
    Fechamento().reset();
    FixtureDoSaldo().reset();
    Sistema::DataPagamentoRecolhimento = DataNula;
}

}  // namespace AlvosArquivos
