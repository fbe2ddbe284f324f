#include "AmbienteFuzz.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "persistence/unTransacao.h"

namespace AmbienteFuzz {

namespace {

struct TAmbiente {
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<BancoTeste> banco;
    std::unique_ptr<RoteiroInstalado> roteiro;
    std::unique_ptr<Movimento::Caixa> caixa;
};

TAmbiente& Estado()
{
    static TAmbiente ambiente;
    return ambiente;
}

}  // namespace

BancoTeste& Banco()
{
    TAmbiente& a = Estado();
    if (!a.banco) {
        a.banco = std::make_unique<BancoTeste>();
        a.roteiro = std::make_unique<RoteiroInstalado>();
    }
    return *a.banco;
}

Movimento::Caixa& Mailbox()
{
    Banco();
    TAmbiente& a = Estado();
    if (!a.caixa)
        a.caixa = std::make_unique<Movimento::Caixa>();
    return *a.caixa;
}

QString Pasta()
{
    TAmbiente& a = Estado();
    if (!a.pasta)
        a.pasta = std::make_unique<QTemporaryDir>();
    return a.pasta->path() + QLatin1Char('/');
}

QString Gravar(const QString& nome, const QByteArray& bytes)
{
    const QString caminho = Pasta() + nome;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(bytes) != bytes.size())
        Falha("ambiente", QStringLiteral("não foi possível gravar ") + caminho);
    return caminho;
}

void Desfeito(const std::function<void()>& acao)
{
    {
        TEscopoTransacao externo(*Sistema::Conexao);
        acao();
    }  // left without Confirmar: rolled back
    if (Estado().roteiro) {
        (*Estado().roteiro)->Mostradas.clear();
        (*Estado().roteiro)->Respostas.clear();
    }
}

void Responder(TBotao botao)
{
    Banco();
    (*Estado().roteiro)->Respostas.enqueue(botao);
}

bool Desfeito(const char* alvo, const std::function<bool()>& leitor)
{
    bool aceito = false;
    Desfeito([&] { SemExcecao(alvo, [&] { aceito = leitor(); }); });
    return aceito;
}

void Falha(const char* alvo, const QString& motivo)
{
    std::fprintf(stderr, "\n[%s] %s\n", alvo, motivo.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

void SemExcecao(const char* alvo, const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EErro& e) {
        Falha(alvo, QStringLiteral("exceção escapou do leitor: ") + e.Mensagem());
    } catch (const std::exception& e) {
        Falha(alvo, QStringLiteral("exceção escapou do leitor: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Falha(alvo, QStringLiteral("exceção desconhecida escapou do leitor"));
    }
}

void Encerrar()
{
    TAmbiente& a = Estado();
    a.caixa.reset();
    a.roteiro.reset();
    a.banco.reset();
    a.pasta.reset();
}

}  // namespace AmbienteFuzz
