#include "uApresentadorQt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QWidget>
#include <type_traits>
#include <utility>

#include "base/unChamadaBloqueante.h"
#include "uDialogoConta.h"
#include "uDialogoMensagem.h"
#include "uDialogoSenha.h"

namespace {

// Runs the function on the user-interface thread and returns its result; a
// caller on another thread waits for it.
template <typename Funcao>
auto NaThreadDaInterface(Funcao funcao) -> decltype(funcao())
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return funcao();
    using Resultado = decltype(funcao());
    if constexpr (std::is_void_v<Resultado>) {
        ExecutarEAguardar(app, funcao);
    } else {
        Resultado resultado{};
        ExecutarEAguardar(app, [&resultado, &funcao] { resultado = funcao(); });
        return resultado;
    }
}

// Where a file dialog opens: the folder, with the suggested name pre-filled.
QString CaminhoInicial(const TPedidoArquivo& pedido)
{
    if (pedido.NomeSugerido.isEmpty())
        return pedido.PastaInicial;
    return pedido.PastaInicial.isEmpty() ? pedido.NomeSugerido : QDir(pedido.PastaInicial).filePath(pedido.NomeSugerido);
}

QWidget* JanelaPai()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The internal name of a widget: its object name, else its class name.
QString NomeInterno(const QWidget* widget)
{
    if (!widget)
        return QString();
    const QString nome = widget->objectName();
    return nome.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : nome;
}

QMessageBox::Icon IconeCaixa(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso: return QMessageBox::Warning;
    case TTipoMensagem::Erro: return QMessageBox::Critical;
    case TTipoMensagem::Informacao: return QMessageBox::Information;
    case TTipoMensagem::Confirmacao: return QMessageBox::Question;
    case TTipoMensagem::Personalizado: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

TBotao TApresentadorQt::Mostrar(const QString& texto, TTipoMensagem tipo, const TBotoes& botoes,
                                TBotao padrao)
{
    return NaThreadDaInterface([&] {
        TDialogoMensagem dialogo(texto, tipo, botoes, padrao, JanelaPai());
        return dialogo.Executar();
    });
}

void TApresentadorQt::MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem tipo)
{
    NaThreadDaInterface([&] {
        QMessageBox caixa(IconeCaixa(tipo), titulo, texto, QMessageBox::Ok, JanelaPai());
        caixa.setObjectName(QStringLiteral("cxMensagem"));
        caixa.exec();
    });
}

QString TApresentadorQt::EscolherArquivoAbrir(const TPedidoArquivo& pedido)
{
    return NaThreadDaInterface([&] {
        return QFileDialog::getOpenFileName(JanelaPai(), pedido.Titulo, CaminhoInicial(pedido), pedido.Filtro);
    });
}

QString TApresentadorQt::EscolherArquivoSalvar(const TPedidoArquivo& pedido)
{
    return NaThreadDaInterface([&] {
        return QFileDialog::getSaveFileName(JanelaPai(), pedido.Titulo, CaminhoInicial(pedido), pedido.Filtro);
    });
}

QString TApresentadorQt::EscolherPasta(const TPedidoArquivo& pedido)
{
    return NaThreadDaInterface([&] {
        return QFileDialog::getExistingDirectory(JanelaPai(), pedido.Titulo, pedido.PastaInicial);
    });
}

bool TApresentadorQt::PedirConta(TPedidoConta& pedido)
{
    return NaThreadDaInterface([&] {
        TDialogoConta dialogo(pedido, JanelaPai());
        return dialogo.Executar(pedido);
    });
}

bool TApresentadorQt::PedirSenha(TPedidoSenha& pedido)
{
    return NaThreadDaInterface([&] {
        TDialogoSenha dialogo(pedido, JanelaPai());
        return dialogo.Executar(pedido);
    });
}

QString TApresentadorQt::LegendaJanelaAtiva() const
{
    return NaThreadDaInterface([] {
        const QWidget* janela = QApplication::activeWindow();
        return janela ? janela->windowTitle() : QString();
    });
}

QString TApresentadorQt::NomeJanelaAtiva() const
{
    return NaThreadDaInterface([] { return NomeInterno(QApplication::activeWindow()); });
}

QString TApresentadorQt::NomeControleFoco() const
{
    return NaThreadDaInterface([] { return NomeInterno(QApplication::focusWidget()); });
}
