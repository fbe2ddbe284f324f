#include "files/consignees/unInstituicaoConsignataria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include "base/unSistema.h"
#include "base/unWindows1252.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTResultSet.h"
#include "persistence/unTransacao.h"

namespace {

constexpr int TamanhoCodigo = 5;
constexpr int TamanhoNome = 70;
// Line numbers named in the detail of a run; the count says the rest.
constexpr int LinhasNoDetalhe = 20;

QByteArray SemMarcaUtf8(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

// The bank writes single-byte text; a list saved as UTF-8 is read as such.
QString Decodificar(const QByteArray& bytes)
{
    const QByteArray corpo = SemMarcaUtf8(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(corpo);
    return utf8.hasError() ? Windows1252::Decodificar(corpo) : texto;
}

QStringList Linhas(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.split(QLatin1Char('\n'));
}

// Control characters (a tab, a stray end-of-file mark) count as blanks, and
// what the database's code page cannot hold becomes "?", so every name read
// can be stored.
QString TextoArmazenavel(QString texto)
{
    for (QChar& c : texto)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return Windows1252::Decodificar(Windows1252::Codificar(texto));
}

bool CodigoValido(const QString& codigo)
{
    if (codigo.isEmpty() || codigo.size() > TamanhoCodigo)
        return false;
    for (QChar c : codigo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString DescreverRecusadas(const QList<int>& linhas)
{
    QStringList numeros;
    for (int i = 0; i < linhas.size() && i < LinhasNoDetalhe; ++i)
        numeros << QString::number(linhas[i]);
    QString texto = QStringLiteral("%1 linha(s) recusada(s) por código ou nome inválido: ").arg(linhas.size())
        + numeros.join(QStringLiteral(", "));
    if (linhas.size() > LinhasNoDetalhe)
        texto += QStringLiteral(", ...");
    return texto;
}

// Why a download is no list: a web page, or no line that reads as an institution.
QString DescreverNaoLista(const TListaInstituicoes& lista)
{
    if (lista.PaginaWeb)
        return QStringLiteral("O conteúdo obtido é uma página web");
    return QStringLiteral("Nenhuma linha com código e nome de instituição (%1 recusada(s))")
        .arg(lista.LinhasRecusadas.size());
}

// The list written, with the outcome code; what the run and the loader share.
QString GravarLista(TDBUtils& conexao, const TListaInstituicoes& lista, TCargaInstituicoes& carga, QString& detalhe)
{
    if (!lista.EhLista()) {
        detalhe = DescreverNaoLista(lista);
        return QString::fromLatin1(ArquivoNaoEhListaInstituicoes);
    }
    try {
        carga = GravarInstituicoes(conexao, lista.Instituicoes);
    } catch (const std::exception& erro) {
        detalhe = QString::fromUtf8(erro.what());
        return QString::fromLatin1(ErroGravarInstituicoes);
    }
    carga.LinhasRecusadas = lista.LinhasRecusadas.size();
    detalhe = lista.LinhasRecusadas.isEmpty() ? QString() : DescreverRecusadas(lista.LinhasRecusadas);
    return QString::fromLatin1(InstituicoesAtualizadas);
}

}  // namespace

TListaInstituicoes LerListaInstituicoes(const QByteArray& conteudo)
{
    TListaInstituicoes lista;
    bool primeira = true;
    int numero = 0;
    for (const QString& bruta : Linhas(Decodificar(conteudo))) {
        ++numero;
        const QString linha = TextoArmazenavel(bruta);
        if (linha.trimmed().isEmpty())
            continue;
        if (primeira && linha.trimmed().startsWith(QLatin1Char('<'))) {
            lista.PaginaWeb = true;
            return lista;
        }
        primeira = false;
        const QString codigo = linha.left(TamanhoCodigo).trimmed();
        const QString nome = linha.mid(TamanhoCodigo, TamanhoNome).trimmed();
        if (!CodigoValido(codigo) || nome.isEmpty()) {
            lista.LinhasRecusadas << numero;
            continue;
        }
        lista.Instituicoes.append({codigo.rightJustified(TamanhoCodigo, QLatin1Char('0')), nome});
    }
    return lista;
}

TCargaInstituicoes GravarInstituicoes(TDBUtils& conexao, const QList<TInstituicao>& instituicoes)
{
    TCargaInstituicoes carga;
    TEscopoTransacao transacao(conexao);
    QSet<QString> existentes;
    auto dados = conexao.OpenQuery(QStringLiteral("SELECT CO_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA"));
    for (dados->First(); !dados->Eof(); dados->Next())
        existentes.insert(dados->FieldByName(QStringLiteral("CO_INSTITUICAO_CNSGTRA")).AsString().trimmed());

    for (const TInstituicao& instituicao : instituicoes) {
        if (existentes.contains(instituicao.Codigo)) {
            conexao.ExecSQL(QStringLiteral("UPDATE SFGTBT24_INSTITUICAO_CNSGTRA SET DE_INSTITUICAO_CNSGTRA = ")
                            + Sql::Texto(instituicao.Nome) + QStringLiteral(" WHERE CO_INSTITUICAO_CNSGTRA = ")
                            + Sql::Texto(instituicao.Codigo));
            ++carga.Alteradas;
        } else {
            conexao.ExecSQL(QStringLiteral("INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA "
                                           "(CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA) VALUES (")
                            + Sql::Texto(instituicao.Codigo) + QStringLiteral(", ") + Sql::Texto(instituicao.Nome)
                            + QLatin1Char(')'));
            existentes.insert(instituicao.Codigo);
            ++carga.Incluidas;
        }
    }
    transacao.Confirmar();
    return carga;
}

QString CarregarInstituicoes(TDBUtils& conexao, const QByteArray& conteudo, TCargaInstituicoes* carga,
                             QString* detalhe)
{
    TCargaInstituicoes resultado;
    QString motivo;
    const QString codigo = GravarLista(conexao, LerListaInstituicoes(conteudo), resultado, motivo);
    if (carga)
        *carga = resultado;
    if (detalhe)
        *detalhe = motivo;
    return codigo;
}

TConfServidor LerConfServidor(const QString& pastaPrograma)
{
    TConfServidor conf;
    QFile arquivo(QDir(pastaPrograma).filePath(QString::fromLatin1(NomeConfServidor)));
    if (!arquivo.open(QIODevice::ReadOnly))
        return conf;
    // Two short lines; whatever follows them is not read.
    const QStringList linhas = Linhas(Decodificar(arquivo.read(64 * 1024)));
    if (linhas.size() < 2)
        return conf;
    const QString base = linhas[0].trimmed();
    const QString caminho = linhas[1].trimmed();
    if (base.isEmpty() || caminho.isEmpty())
        return conf;

    // The copy stays inside the program folder, whatever the path says.
    const QString pasta = QDir::cleanPath(QFileInfo(pastaPrograma).absoluteFilePath());
    QString relativo = caminho;
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString copia = QDir::cleanPath(pasta + QLatin1Char('/') + relativo);
    if (!copia.startsWith(pasta + QLatin1Char('/')))
        return conf;
    conf.Endereco = QUrl(base + caminho);
    conf.CopiaLocal = copia;
    return conf;
}

// ---- The run ---------------------------------------------------------------------------

TAtualizacaoInstituicoes::TAtualizacaoInstituicoes(TDBUtils* conexao)
    : PastaPrograma(Sistema::PastaHost), m_conexao(conexao ? conexao : Sistema::Conexao)
{
}

QString TAtualizacaoInstituicoes::Executar()
{
    Carga = {};
    Detalhe.clear();
    Avisar(10, QString());

    QUrl endereco = Endereco;
    QString copia;
    if (endereco.isEmpty()) {
        const TConfServidor conf = LerConfServidor(PastaPrograma);
        if (!conf.Completa())
            return Falhar(ServidorInstituicoesNaoConfigurado,
                          QDir(PastaPrograma).filePath(QString::fromLatin1(NomeConfServidor))
                              + QStringLiteral(" ausente, incompleto ou com caminho fora da pasta do programa"));
        endereco = conf.Endereco;
        copia = conf.CopiaLocal;
    }
    if (!Conectado || !Conectado(endereco))
        return Falhar(SemConexaoInternet, QStringLiteral("Sem conexão de rede para ") + endereco.toString());

    Avisar(25, QStringLiteral("Obtendo Arquivo do Servidor da TIRVA."));
    TPedidoHttp pedido;
    pedido.Endereco = endereco;
    pedido.TempoLimiteMs = TempoLimiteMs;
    pedido.Cabecalhos = {{"Accept", "text/html, */*"}, {"User-Agent", "RUVO"}};
    const TRespostaHttp resposta = ObterHttp(pedido);
    if (!resposta.Obtida)
        return Falhar(ArquivoInstituicoesNaoObtido, resposta.Erro);

    Avisar(50, QStringLiteral("Processando Arquivo Baixado..."));
    const TListaInstituicoes lista = LerListaInstituicoes(resposta.Conteudo);
    if (!lista.EhLista())
        return Falhar(ArquivoNaoEhListaInstituicoes, DescreverNaoLista(lista) + QStringLiteral(" (")
                                                         + endereco.toString() + QLatin1Char(')'));
    // Only a list replaces the copy of the last one.
    if (!copia.isEmpty() && !GuardarCopia(copia, resposta.Conteudo))
        return CodigoMensagem;

    Avisar(80, QStringLiteral("Atualizando informações de Instituição Consignatária."));
    if (!m_conexao)
        return Falhar(ErroGravarInstituicoes, QStringLiteral("Sem conexão com a base de dados"));
    QString detalhe;
    const QString codigo = GravarLista(*m_conexao, lista, Carga, detalhe);
    if (codigo != QLatin1String(InstituicoesAtualizadas))
        return Falhar(ErroGravarInstituicoes, detalhe);
    Detalhe = detalhe;
    CodigoMensagem = codigo;
    return CodigoMensagem;
}

bool TAtualizacaoInstituicoes::GuardarCopia(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.commit())
        return true;
    Falhar(ArquivoInstituicoesNaoObtido,
           QStringLiteral("Não foi possível gravar a cópia local ") + caminho + QStringLiteral(": ")
               + arquivo.errorString());
    return false;
}

QString TAtualizacaoInstituicoes::Falhar(const char* codigo, const QString& detalhe)
{
    CodigoMensagem = QString::fromLatin1(codigo);
    Detalhe = detalhe;
    return CodigoMensagem;
}

void TAtualizacaoInstituicoes::Avisar(int progresso, const QString& situacao) const
{
    if (Progresso)
        Progresso(progresso, situacao);
}
