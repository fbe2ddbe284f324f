#include "ApoioProgresso.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include "base/unChamadaBloqueante.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "files/UnArquivo.h"
#include "persistence/unTDBUtils.h"

namespace {
constexpr int LimiteEsperaMs = 10000;
}

namespace {
class TArquivoTeste : public TArquivo {
public:
    void Inicializar() override {}
    void Limpar() override {}
};
}  // namespace

void TerminarAnormalmente(TFimAnormal fim, TTrabalhoTeste& trabalho, const QString& codigo)
{
    Sistema::Conexao->StartTransaction();
    Sistema::Conexao->ExecSQL(
        QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                       "VALUES ('T1', '2020-01-01')"));
    trabalho.Codigo = codigo;
    if (fim == TFimAnormal::ErroBanco)
        throw EBancoDados(QStringLiteral("deadlock update conflicts with concurrent update"));
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = 5;
    if (fim == TFimAnormal::InconsistenciaNaoGravada) {
        arquivo.ComandoSql = Sistema::Conexao;
        arquivo.RegistrarInconsistencia(QStringLiteral("conteudo"), QStringLiteral("10"), 1, 377);
        trabalho.Codigo = arquivo.CodigoMensagem;  // not reached: the failed recording aborts the run
        throw std::logic_error("the finding that was not stored did not abort the run");
    }
    arquivo.RegistrarInconsistencia(QStringLiteral("conteudo"), QStringLiteral("10"), 1, 9999);
    trabalho.Codigo = arquivo.CodigoMensagem;  // not reached: the recording aborts the run
    throw std::logic_error("the missing message number did not abort the run");
}

bool TPortao::Aguardar(const TProgresso& progresso)
{
    Chegou.store(true);
    QDeadlineTimer limite(LimiteEsperaMs);
    while (!Aberto.load() && !progresso.Cancelado() && !limite.hasExpired())
        QThread::msleep(1);
    return Aberto.load();
}

bool EsperarAte(const std::function<bool()>& condicao)
{
    return QTest::qWaitFor(condicao, LimiteEsperaMs);
}

QString CodigoMostrado(const QString& texto)
{
    static const QString naoEncontrada = QStringLiteral("Mensagem não encontrada - ");
    if (texto.startsWith(naoEncontrada))
        return texto.mid(naoEncontrada.size()).trimmed();
    const int separador = texto.indexOf(QStringLiteral(" - "));
    return separador > 0 ? texto.left(separador) : texto;
}

QStringList CodigosMostrados(const ApresentadorRoteiro& roteiro)
{
    QStringList codigos;
    for (const TMensagemMostrada& mensagem : roteiro.Mostradas)
        codigos << CodigoMostrado(mensagem.Texto);
    return codigos;
}

namespace {
template <typename Funcao>
void NaInterface(Funcao funcao)
{
    ExecutarEAguardar(QCoreApplication::instance(), funcao);
}
}  // namespace

TBotao ApresentadorNaInterface::Mostrar(const QString& texto, TTipoMensagem tipo,
                                        const TBotoes& botoes, TBotao padrao)
{
    QThread* pedido = QThread::currentThread();
    TBotao botao = TBotao::Nenhum;
    NaInterface([&] {
        ThreadsPedido.append(pedido);
        ThreadsExibicao.append(QThread::currentThread());
        botao = ApresentadorRoteiro::Mostrar(texto, tipo, botoes, padrao);
    });
    return botao;
}

void ApresentadorNaInterface::MostrarCaixa(const QString& titulo, const QString& texto,
                                           TTipoMensagem tipo)
{
    QThread* pedido = QThread::currentThread();
    NaInterface([&] {
        ThreadsPedido.append(pedido);
        ThreadsExibicao.append(QThread::currentThread());
        ApresentadorRoteiro::MostrarCaixa(titulo, texto, tipo);
    });
}

InterfaceInstalada::InterfaceInstalada()
{
    auto apresentador = std::make_unique<ApresentadorNaInterface>();
    m_apresentador = apresentador.get();
    m_anterior = InstalarApresentador(std::move(apresentador));
}

InterfaceInstalada::~InterfaceInstalada()
{
    InstalarApresentador(std::move(m_anterior));
}
