#include "base/unContaEscritorio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

namespace ContaEscritorio {

namespace {

const QString ChaveUsuario = QStringLiteral("usuario");
const QString ChaveSenha = QStringLiteral("senha");

// The lines of a small text file, without their line ends; empty when it
// cannot be read.
QStringList Linhas(const QString& arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        return {};
    QStringList linhas;
    while (!entrada.atEnd()) {
        QString linha = QString::fromUtf8(entrada.readLine());
        while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        linhas << linha;
    }
    return linhas;
}

// The value of "chave=valor" (the key without regard to case or blanks
// around it); the value is kept as written: a password may hold anything.
bool Valor(const QString& linha, const QString& chave, QString& valor)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0 || linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) != 0)
        return false;
    valor = linha.mid(igual + 1);
    return true;
}

QString Erro(const QString& acao, const QString& arquivo)
{
    return QStringLiteral("%1 %2: %3").arg(acao, arquivo, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

bool CaminhoServidor(const QString& caminho)
{
    return caminho.contains(QLatin1Char(':')) && !QFileInfo(caminho).isAbsolute();
}

QString ArquivoPonteiro(const QString& arquivoBanco)
{
    return arquivoBanco + QStringLiteral(".servidor");
}

QString ArquivoConta(const QString& arquivoBanco)
{
    return arquivoBanco + QStringLiteral(".conta");
}

TPonteiro LerPonteiro(const QString& arquivoBanco)
{
    TPonteiro ponteiro;
    const QStringList linhas = Linhas(ArquivoPonteiro(arquivoBanco));
    if (linhas.isEmpty())
        return ponteiro;
    ponteiro.Caminho = linhas.first().trimmed();
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        QString usuario;
        if (Valor(linhas[i], ChaveUsuario, usuario))
            ponteiro.Usuario = usuario.trimmed();
    }
    return ponteiro;
}

TContaEscritorio LerArquivo(const QString& arquivo)
{
    TContaEscritorio conta;
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat estado {};
    if (::stat(nome.constData(), &estado) == 0 && (estado.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::chmod(nome.constData(), S_IRUSR | S_IWUSR);  // copied with wider modes: closed again
    for (const QString& linha : Linhas(arquivo)) {
        QString valor;
        if (Valor(linha, ChaveUsuario, valor))
            conta.Usuario = valor.trimmed();
        else if (Valor(linha, ChaveSenha, valor))
            conta.Senha = valor;
    }
    return conta;
}

bool GravarArquivo(const QString& arquivo, const TContaEscritorio& conta, QString& erro)
{
    if (conta.Senha.contains(QLatin1Char('\n')) || conta.Senha.contains(QLatin1Char('\r'))
        || conta.Usuario.contains(QLatin1Char('\n')) || conta.Usuario.contains(QLatin1Char('\r'))) {
        erro = QStringLiteral("usuário ou senha com quebra de linha");
        return false;
    }
    const QByteArray conteudo = (ChaveUsuario + QLatin1Char('=') + conta.Usuario + QLatin1Char('\n') + ChaveSenha
                                 + QLatin1Char('=') + conta.Senha + QLatin1Char('\n'))
                                    .toUtf8();
    // mkstemp creates the new file for its owner only, from its first byte.
    QByteArray temporario = QFile::encodeName(arquivo) + ".XXXXXX";
    const int descritor = ::mkstemp(temporario.data());
    if (descritor < 0) {
        erro = Erro(QStringLiteral("não foi possível criar"), arquivo);
        return false;
    }
    bool ok = ::fchmod(descritor, S_IRUSR | S_IWUSR) == 0;
    qsizetype escritos = 0;
    while (ok && escritos < conteudo.size()) {
        const ssize_t n = ::write(descritor, conteudo.constData() + escritos, size_t(conteudo.size() - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        escritos += ok ? n : 0;
    }
    ok = ok && ::fsync(descritor) == 0;
    if (!ok)
        erro = Erro(QStringLiteral("não foi possível gravar"), arquivo);
    ::close(descritor);
    if (ok && ::rename(temporario.constData(), QFile::encodeName(arquivo).constData()) != 0) {
        erro = Erro(QStringLiteral("não foi possível gravar"), arquivo);
        ok = false;
    }
    if (!ok)
        ::unlink(temporario.constData());
    return ok;
}

bool MesmoUsuario(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

TContaEscritorio Encontrar(const QString& arquivoBanco)
{
    const TContaEscritorio guardada = LerArquivo(ArquivoConta(arquivoBanco));
    TContaEscritorio conta;
    conta.Usuario = qEnvironmentVariable("ISC_USER").trimmed();
    if (conta.Usuario.isEmpty())
        conta.Usuario = LerPonteiro(arquivoBanco).Usuario;
    if (conta.Usuario.isEmpty())
        conta.Usuario = guardada.Usuario;
    conta.Senha = qEnvironmentVariable("ISC_PASSWORD");
    if (conta.Senha.isEmpty() && MesmoUsuario(guardada.Usuario, conta.Usuario))
        conta.Senha = guardada.Senha;
    return conta;
}

}  // namespace ContaEscritorio
