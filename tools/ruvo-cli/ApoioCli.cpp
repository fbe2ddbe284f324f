#include "ApoioCli.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>

#include "base/unArquivoEntrada.h"
#include "base/unContaEscritorio.h"
#include "base/unErros.h"
#include "base/unMensagem.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unNegocio.h"
#include "channel/unComponenteTransferencia.h"
#include "files/UnArquivo.h"
#include "movement/unArquivosDisponiveis.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unFBUtils.h"
#include "persistence/unMensagensPrograma.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unVerificacaoBanco.h"
#include "standin/unComponenteLocal.h"

namespace {

QList<TComandoCli>& ListaComandos()
{
    static QList<TComandoCli> comandos;
    return comandos;
}

}  // namespace

TRegistroComando::TRegistroComando(const TComandoCli& comando)
{
    ListaComandos().append(comando);
}

const QList<TComandoCli>& TRegistroComando::Comandos()
{
    return ListaComandos();
}

TArgumentos::TArgumentos(const QStringList& argumentos, const QStringList& comValor, const QStringList& chaves)
{
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (comValor.contains(argumento)) {
            if (i + 1 >= argumentos.size() || m_opcoes.contains(argumento))
                throw UsoInvalido{};
            m_opcoes << argumento;
            m_valores << argumentos[++i];
        } else if (chaves.contains(argumento)) {
            m_opcoes << argumento;
            m_valores << QString();
        } else if (argumento.startsWith(QLatin1String("--"))) {
            throw UsoInvalido{};
        } else {
            m_posicionais << argumento;
        }
    }
}

bool TArgumentos::Tem(const QString& opcao) const
{
    return m_opcoes.contains(opcao);
}

QString TArgumentos::Valor(const QString& opcao) const
{
    const qsizetype i = m_opcoes.indexOf(opcao);
    return i >= 0 ? m_valores[i] : QString();
}

QString TArgumentos::Obrigatorio(const QString& opcao) const
{
    if (!Tem(opcao) || Valor(opcao).isEmpty())
        throw UsoInvalido{};
    return Valor(opcao);
}

void Escrever(const QString& linha)
{
    std::fputs((linha + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void Erro(const QString& texto)
{
    Apresentador().MostrarCaixa(QStringLiteral("ruvo-cli"), texto, TTipoMensagem::Erro);
}

void Progresso(const QString& texto)
{
    if (!isatty(fileno(stderr)))
        return;
    std::fputs(("\r" + texto + QStringLiteral("\x1b[K")).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

void EscreverInconsistencias(int tipoArquivo)
{
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT I.NU_MENSAGEM, I.NU_LINHA_ERRO, I.CO_REGISTRO, I.DE_CONTEUDO_CAMPO, M.DE_MENSAGEM "
        "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO I LEFT JOIN SFGTBT13_MENSAGEM_SISTEMA M ON M.NU_MENSAGEM = I.NU_MENSAGEM "
        "WHERE I.NU_ARQUIVO = %1 ORDER BY I.NU_INCONSISTENCIA").arg(Sql::Inteiro(tipoArquivo)));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        Escrever(QStringLiteral("inconsistencia;%1;%2;%3;%4;%5")
                     .arg(dados->FieldByName(QStringLiteral("NU_MENSAGEM")).AsInteger(), 4, 10, QLatin1Char('0'))
                     .arg(dados->FieldByName(QStringLiteral("NU_LINHA_ERRO")).AsInteger())
                     .arg(dados->FieldByName(QStringLiteral("CO_REGISTRO")).AsString().trimmed(),
                          dados->FieldByName(QStringLiteral("DE_CONTEUDO_CAMPO")).AsString().trimmed(),
                          dados->FieldByName(QStringLiteral("DE_MENSAGEM")).AsString().trimmed()));
    }
}

QString TextoData(TDateTime data)
{
    return data > 0 ? Datas::ParaQDate(data).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

TConexoes::TConexoes(const QString& pedido)
{
    // A desk in office mode is named by its database name, as its window
    // finds it: the pointer beside it says which server.
    const AcessoBanco::TDestino destino = AcessoBanco::DestinoFerramenta(pedido);
    const QString& caminho = destino.Caminho;
    // A server path ("host:/path") has no local file to check. A file this
    // user may not open is said so, not "not found".
    if (!ContaEscritorio::CaminhoServidor(caminho)) {
        if (ArquivoBancoAusente(caminho))
            throw EErro(QStringLiteral("Banco de dados não encontrado: ") + caminho);
        const QString causa = CausaArquivoBanco(caminho);
        if (!causa.isEmpty())
            throw EErro(causa);
    }
    m_principal = std::make_unique<TIbxUtils>();
    m_principal->DatabasePath = caminho;
    try {
        // Nobody to ask here: the office's account comes from the
        // environment or from what the desk keeps.
        AcessoBanco::Conectar(*m_principal, destino.Banco, false);
    } catch (const EErro& erro) {
        const QString causa = CausaFalhaConexao(caminho, erro.Mensagem());
        throw EErro(causa == erro.Mensagem() ? causa : causa + QStringLiteral(" (") + erro.Mensagem() + QLatin1Char(')'));
    }
    // The same refusal as the application's start-up: never work on a
    // database that is incomplete or of a later version.
    const TRecusaBanco recusa = VerificarBanco(*m_principal, caminho);
    if (recusa.Recusado())
        throw EErro(recusa.Causa);
    // A database made by an earlier version learns this program's messages.
    MensagensPrograma::Sincronizar(*m_principal);
    m_auxiliar = std::make_unique<TIbxUtils>();
    AcessoBanco::ConectarComo(*m_auxiliar, *m_principal);
    Sistema::Conexao = m_principal.get();
    Sistema::ConexaoAuxiliar = m_auxiliar.get();
    Sistema::CarregarDataEdital();
    Sistema::CarregarDataPagamento();
}

namespace {

QString CaminhoBanco(const TArgumentos& args)
{
    const bool proprio = !args.Tem(QStringLiteral("--db"));
    const QString falha = PastaDados::Iniciar(proprio);
    if (!falha.isEmpty())
        throw EErro(falha);
    return proprio ? Sistema::CaminhoConexao() : args.Valor(QStringLiteral("--db"));
}

}  // namespace

TConexoes::TConexoes(const TArgumentos& args) : TConexoes(CaminhoBanco(args)) {}

TConexoes::~TConexoes()
{
    Sistema::Conexao = nullptr;
    Sistema::ConexaoAuxiliar = nullptr;
    try {
        m_auxiliar->Disconnect();
        m_principal->Disconnect();
    } catch (const std::exception&) {
        // leaving anyway
    }
}

TDateTime LerData(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return DataNula;
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? Datas::DeQDate(data) : DataInvalida;
}

QPair<int, qint64> LerEmpresa(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    bool tipoOk = false;
    bool numeroOk = false;
    const int tipo = partes.value(0).toInt(&tipoOk);
    const qint64 numero = partes.value(1).toLongLong(&numeroOk);
    if (partes.size() != 2 || !tipoOk || !numeroOk)
        throw UsoInvalido{};
    return {tipo, numero};
}

TChaveVinculo LerVinculo(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 5)
        throw UsoInvalido{};
    TChaveVinculo chave;
    bool ok[4] = {};
    chave.TipoInscricao = partes[0].toInt(&ok[0]);
    chave.Inscricao = partes[1].toLongLong(&ok[1]);
    chave.PIS = partes[2].toLongLong(&ok[2]);
    chave.Categoria = partes[3].toInt(&ok[3]);
    chave.Admissao = LerData(partes[4]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !(chave.Admissao > 0))
        throw UsoInvalido{};
    return chave;
}

QString TextoChave(const TChaveVinculo& chave)
{
    return QStringList{QString::number(chave.TipoInscricao), QString::number(chave.Inscricao),
                       QString::number(chave.PIS), QString::number(chave.Categoria), TextoData(chave.Admissao)}
        .join(QLatin1Char(';'));
}

TBotao TApresentadorCli::Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes, TBotao padrao)
{
    const QString codigo = texto.section(QStringLiteral(" - "), 0, 0).trimmed();
    TBotao resposta = m_respostas.value(codigo, TBotao::Nenhum);
    static const QRegularExpression comCodigo(QStringLiteral("^[0-9A-Z]{2}[0-9]{4} - "));
    if (resposta == TBotao::Nenhum && tipo == TTipoMensagem::Confirmacao && !comCodigo.match(texto).hasMatch())
        resposta = m_semCodigo;
    if (resposta != TBotao::Nenhum && botoes.Contem(resposta)) {
        TApresentadorConsole::Mostrar(texto, tipo, botoes, resposta);
        return resposta;
    }
    return TApresentadorConsole::Mostrar(texto, tipo, botoes, padrao);
}

TRespostasCli::TRespostasCli()
{
    auto apresentador = std::make_unique<TApresentadorCli>();
    m_apresentador = apresentador.get();
    m_anterior = InstalarApresentador(std::move(apresentador));
}

TRespostasCli::~TRespostasCli()
{
    InstalarApresentador(std::move(m_anterior));
}

// ---- TCanalCli -----------------------------------------------------------------

QString PastaBanco(const TArgumentos& args)
{
    const QString pasta = args.Valor(QStringLiteral("--pasta-banco"));
    if (!QFileInfo(pasta).isDir())
        throw EErro(QStringLiteral("Pasta do banco não encontrada: ") + pasta);
    return pasta;
}

bool LerEntrada(const QString& caminho, int tipoArquivo, QByteArray& conteudo)
{
    const Entrada::TResultado lido = Entrada::Ler(caminho, TArquivo::Limite(tipoArquivo).Bytes, conteudo);
    if (!lido.Ok())
        Erro(lido.Erro);
    return lido.Ok();
}

bool VerificarEntrada(const QString& caminho, int tipoArquivo)
{
    QFile arquivo;
    const Entrada::TResultado aberto = Entrada::Abrir(arquivo, caminho, TArquivo::Limite(tipoArquivo).Bytes);
    if (!aberto.Ok())
        Erro(aberto.Erro);
    return aberto.Ok();
}

void ErroRecusa(const QString& nome, const QString& codigo)
{
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    // The values the message would name are in the findings printed: the
    // placeholders stay empty rather than showing "&".
    const QString texto = codigo.isEmpty() ? QStringLiteral("recusado")
                                           : Utilitarios().TextoMensagem(codigo, QStringList(4, QString()), tipo);
    QString detalhe = codigo.isEmpty() ? QString() : QStringLiteral(" (") + codigo + QLatin1Char(')');
    if (codigo.right(4) == CodigoErroBanco)
        detalhe += QStringLiteral("; a causa está em LogErro.log");
    Erro(nome + QStringLiteral(": ") + texto + detalhe);
}

TCanalCli::TCanalCli(const TArgumentos& args)
{
    if (args.Tem(QStringLiteral("--pasta-banco")))
        m_anterior = InstalarNuxDALK(std::make_unique<TComponenteLocal>(PastaBanco(args)));
    Sistema::CanalArquivo = args.Tem(QStringLiteral("--offline")) ? QStringLiteral("N") : QStringLiteral("S");
}

TCanalCli::~TCanalCli()
{
    if (m_anterior)
        InstalarNuxDALK(std::move(m_anterior));
}

// ---- The mailbox ---------------------------------------------------------------

int ReceberDaCaixa(int tipo, const QString& nenhum, const TProcessarArquivo& processar)
{
    namespace AD = ArquivosDisponiveis;
    QList<AD::TArquivo> lista;
    const int listagem = AD::Listar(tipo, lista);
    if (listagem == 999 || (listagem == 0 && lista.isEmpty())) {
        Escrever(nenhum);
        return 0;
    }
    if (listagem != 0) {
        Erro(QStringLiteral("Não foi possível consultar a caixa postal (resultado %1).").arg(listagem));
        return 2;
    }
    int codigo = 0;
    for (const AD::TArquivo& arquivo : lista) {
        const AD::TBusca busca = AD::Buscar(tipo, arquivo);
        if (busca.Resultado != 0) {
            Erro(QStringLiteral("%1: não foi possível obter o arquivo (resultado %2).").arg(arquivo.Nome).arg(busca.Resultado));
            codigo = 2;
            continue;
        }
        if (!busca.Copia.isEmpty())
            Escrever(QStringLiteral("copia: ") + busca.Copia);
        const bool gravado = processar(arquivo, busca);
        AD::Remover(tipo, arquivo, busca, gravado ? QString() : QStringLiteral("0209"));
        if (gravado && !busca.Copia.isEmpty())
            AD::MarcarImportada(busca.Copia);
        // A processed-guides file has left the mailbox: its copy is the way back.
        if (!gravado && tipo == AD::GuiasProcessadas && !busca.Copia.isEmpty())
            Escrever(QStringLiteral("guardado para nova importação: ruvo-cli receber --arquivo ") + busca.Copia);
        if (!gravado && codigo == 0)
            codigo = 1;
    }
    return codigo;
}

TEscopoMovimento LerEscopo(const TArgumentos& args)
{
    if (!args.Posicionais().isEmpty() || (args.Tem(QStringLiteral("--empresa")) && args.Tem(QStringLiteral("--vinculo"))))
        throw UsoInvalido{};
    if (args.Tem(QStringLiteral("--empresa"))) {
        const auto empresa = LerEmpresa(args.Obrigatorio(QStringLiteral("--empresa")));
        return TEscopoMovimento::DaEmpresa(empresa.first, empresa.second);
    }
    if (args.Tem(QStringLiteral("--vinculo")))
        return TEscopoMovimento::DoVinculo(LerVinculo(args.Obrigatorio(QStringLiteral("--vinculo"))));
    return TEscopoMovimento::Todos();
}
