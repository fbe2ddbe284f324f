#include "uAplicacao.h"
#include "uRetornoFoco.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "base/unErros.h"
#include "base/unPastaDados.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/unConfiguracao.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unFBUtils.h"
#include "persistence/unVerificacaoBanco.h"
#include "standin/unComponenteLocal.h"
#include "uAjuda.h"
#include "uApresentadorQt.h"
#include "uEntrada.h"
#include "uPrincipal.h"
#include "uQReportPreview.h"

namespace {

// The application object: any error escaping an event handler goes to the
// global error handler, and the window that raised it stays open.
class TAplicacaoQt : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* destino, QEvent* evento) override
    {
        try {
            return QApplication::notify(destino, evento);
        } catch (const std::exception& erro) {
            Utilitarios().TratarErro(erro);
        } catch (...) {
            Utilitarios().TratarErro(QStringLiteral("Erro desconhecido"), QStringLiteral("Exception"));
        }
        return false;
    }
};

// The few texts of Qt's file dialog that its Portuguese translation leaves in
// English (the kind of a folder in the list); every other text is Qt's own.
class TTraducaoComplementar : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* contexto, const char* texto, const char* /*desambiguacao*/ = nullptr,
                      int /*n*/ = -1) const override
    {
        static const QHash<QByteArray, QString> tipos{
            {"Folder", QStringLiteral("Pasta")},     {"File Folder", QStringLiteral("Pasta")},
            {"Drive", QStringLiteral("Unidade")},    {"File", QStringLiteral("Arquivo")},
            {"Shortcut", QStringLiteral("Atalho")},  {"Alias", QStringLiteral("Atalho")},
            {"Unknown", QStringLiteral("Desconhecido")},
        };
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return QString();  // not here: the next translator is asked
        return tipos.value(QByteArray(texto));
    }
    bool isEmpty() const override { return false; }
};

// The connections opened by start-up, owned here until the exit or the return.
std::unique_ptr<TIbxUtils> g_conexao;
std::unique_ptr<TIbxUtils> g_auxiliar;

std::unique_ptr<TIbxUtils> NovaConexao()
{
    auto conexao = std::make_unique<TIbxUtils>();
    conexao->DatabasePath = Sistema::CaminhoConexao();
    conexao->PastaLog = Sistema::PastaHost;
    return conexao;
}

void Encerrar(std::unique_ptr<TIbxUtils>& conexao)
{
    if (!conexao)
        return;
    try {
        if (conexao->InTransaction())
            conexao->Rollback();
        conexao->Disconnect();
    } catch (const std::exception&) {
        // Leaving anyway: nothing to tell the user.
    }
    conexao.reset();
}

bool EmpresaCadastrada()
{
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG02_EMPRESA"));
    return !dados->IsEmpty();
}

}  // namespace

TFimExecucao TAplicacao::Executar()
{
    static int argc = 1;
    static char nome[] = "ruvo";
    static char* argv[] = {nome, nullptr};
    std::unique_ptr<TAplicacaoQt> aplicacao;
    if (!QCoreApplication::instance()) {
        PrepararLocaleSistema();
        aplicacao = std::make_unique<TAplicacaoQt>(argc, argv);
    }

    auto anterior = InstalarApresentador(std::make_unique<TApresentadorQt>());
    // No machine here has the bank's component: files go through the stand-in.
    auto componenteAnterior = InstalarComponenteLocal();
    auto previewAnterior = InstalarPreview();
    // The program's folder for a portable copy; an installed program's data
    // folder is the user's own, made on the first start.
    TFimExecucao fim = TFimExecucao::FalhaInicio;
    PastaDados::PrepararTravasMotor();
    const QString falha = PastaDados::Iniciar(true);
    if (falha.isEmpty())
        fim = Executar(Sistema::PastaHost);
    else
        Utilitarios().TratarErro(falha, QStringLiteral("EPastaDados"),
                                 QStringLiteral("A pasta de dados %1 não pôde ser preparada.").arg(Sistema::PastaHost));
    InstalarVisualizador(std::move(previewAnterior));
    InstalarNuxDALK(std::move(componenteAnterior));
    InstalarApresentador(std::move(anterior));
    return fim;
}

void TAplicacao::PrepararLocaleSistema()
{
    const bool havia = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray anterior = qgetenv("LC_ALL");
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QLocale::system();  // read now, the only time
    if (havia)
        qputenv("LC_ALL", anterior);
    else
        qunsetenv("LC_ALL");
}

void TAplicacao::PrepararInterface()
{
    // Every conversion of the system assumes Brazilian formats; the formatters
    // are explicit, this covers what Qt formats by itself.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TRetornoFoco::Instalar();
    Ajuda::InstalarTeclaF1();
    // The texts of Qt's own dialogs (files, colours, print) in Portuguese, from
    // the system's Qt translations; without them Qt speaks English, nothing fails.
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao || aplicacao->findChild<QTranslator*>(QStringLiteral("trdQtBase")))
        return;
    auto traducao = std::make_unique<QTranslator>(aplicacao);
    traducao->setObjectName(QStringLiteral("trdQtBase"));
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao.release());
    QCoreApplication::installTranslator(new TTraducaoComplementar(aplicacao));  // owned by the application
}

TFimExecucao TAplicacao::Executar(const QString& pastaHost)
{
    Sistema::PastaHost = pastaHost;
    PrepararInterface();

    if (!AbrirConexao())
        return TFimExecucao::FalhaInicio;

    TFimExecucao fim = TFimExecucao::Encerrada;
    try {
        Pastas::PrepararTemp();
        if (!EmpresaCadastrada()) {
            TfrmEntrada entrada;
            entrada.exec();
        }
        if (EmpresaCadastrada()) {
            TfrmPrincipal principal;
            principal.ExecutarModal();
        } else {
            fim = TFimExecucao::EntradaCancelada;
        }
    } catch (const std::exception& erro) {
        Utilitarios().TratarErro(erro);
        fim = TFimExecucao::Erro;
    }
    EncerrarConexao();
    return fim;
}

bool TAplicacao::AbrirConexao()
{
    EncerrarConexao();
    const QString ini = Sistema::ArquivoIni();
    if (!QFileInfo::exists(ini)) {
        Apresentador().MostrarCaixa(TituloSistema + QStringLiteral(" - Arquivo não encontrado"),
                                    QStringLiteral("Arquivo DALK.ini não existente."), TTipoMensagem::Erro);
        return false;
    }
    // Each failure keeps the system's message and adds, on a second line,
    // what the user can act on; the log keeps the engine's own words.
    QStringList linhas;
    try {
        linhas = TConfiguracao::LerLinhas(ini);
    } catch (const EErro& erro) {
        Utilitarios().TratarErro(erro.Mensagem(), erro.NomeClasse(), CausaFalhaLeitura(ini));
        return false;
    }

    const QString caminho = Sistema::CaminhoConexao();
    auto conexao = NovaConexao();
    try {
        // On a server the clerk may be asked for the office's account; a
        // clerk who gives up leaves nothing else to show.
        if (!AcessoBanco::Conectar(*conexao, Sistema::ArquivoBanco(), true))
            return false;
    } catch (const EErro& erro) {
        Utilitarios().TratarErro(erro.Mensagem(), erro.NomeClasse(), CausaFalhaConexao(caminho, erro.Mensagem()));
        return false;
    }
    // A database the program does not know (incomplete, or of a later
    // version) is refused before anything reads or changes it.
    const TRecusaBanco recusa = VerificarBanco(*conexao, caminho);
    if (recusa.Recusado()) {
        Encerrar(conexao);
        Utilitarios().TratarErro(recusa.Detalhe, QStringLiteral("EBancoDados"), recusa.Causa);
        return false;
    }

    try {
        g_conexao = std::move(conexao);
        Sistema::Conexao = g_conexao.get();

        // Defaults first; the two dates are read before the SQL log is switched on.
        TConfiguracao configuracao;
        Sistema::CanalArquivo = configuracao.CanalArquivo;
        Sistema::GravaArquivo = configuracao.GravaArquivo;
        Sistema::LogSql = false;
        g_conexao->SetLogSQL(false);
        Sistema::CarregarDataEdital();
        Sistema::CarregarDataPagamento();
        configuracao.Interpretar(linhas);
        configuracao.Aplicar();
        g_conexao->SetLogSQL(Sistema::LogSql);

        // Inconsistency records go through a connection of their own, so
        // that they survive a roll-back of the shared one.
        g_auxiliar = NovaConexao();
        AcessoBanco::ConectarComo(*g_auxiliar, *g_conexao);
        g_auxiliar->SetLogSQL(Sistema::LogSql);
        Sistema::ConexaoAuxiliar = g_auxiliar.get();
        return true;
    } catch (const std::exception& erro) {
        EncerrarConexao();
        Utilitarios().TratarErro(erro);
        return false;
    }
}

void TAplicacao::EncerrarConexao()
{
    if (g_auxiliar && Sistema::ConexaoAuxiliar == g_auxiliar.get())
        Sistema::ConexaoAuxiliar = nullptr;
    if (g_conexao && Sistema::Conexao == g_conexao.get())
        Sistema::Conexao = nullptr;
    Encerrar(g_auxiliar);
    Encerrar(g_conexao);
}
