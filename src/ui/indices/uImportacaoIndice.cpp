#include "uImportacaoIndice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "base/unMensagem.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/indices/unImportacaoIndices.h"
#include "navigation/unConfiguracao.h"
#include "uCursorEspera.h"

namespace {

// The file dialog takes only the archive's own names; anything else is
// explained and the dialog opens again.
QString EscolherArquivo()
{
    TPedidoArquivo pedido;
    pedido.Titulo = QStringLiteral("Importar arquivo de índice...");
    pedido.Filtro = QStringLiteral("Arquivos de importação (*.zip)");
    // The name the fund publishes the package under (the older name is still taken).
    pedido.NomeSugerido = QStringLiteral("IndicesRUVO.zip");
    for (;;) {
        const QString arquivo = Apresentador().EscolherArquivoAbrir(pedido);
        if (arquivo.isEmpty() || NomeArquivoIndiceAceito(arquivo))
            return arquivo;
        Apresentador().MostrarCaixa(TituloSistema,
                                    QStringLiteral("O arquivo de índices deve existir e se chamar IndicesRUVO.zip "
                                                   "ou IND_RUVO.ZIP."),
                                    TTipoMensagem::Aviso);
    }
}

}  // namespace

TfrmImportacaoIndice::TfrmImportacaoIndice(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_etapa(new QLabel(this)),
      m_barra(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmImportacaoIndice"));
    setWindowTitle(TituloSistema);
    auto* aviso = new QLabel(QStringLiteral("Aguarde. Importando Índices do FGTS..."), this);
    aviso->setObjectName(QStringLiteral("lblAguarde"));
    QFont fonte = aviso->font();
    fonte.setBold(true);
    aviso->setFont(fonte);
    m_etapa->setObjectName(QStringLiteral("lblEtapa"));
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    m_barra->setRange(0, 0);
    m_barra->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(aviso);
    layout->addWidget(m_etapa);
    layout->addWidget(m_barra);
    setFixedSize(380, 120);
}

void TfrmImportacaoIndice::DefinirEtapa(const QString& etapa, int atual, int total)
{
    m_etapa->setText(etapa);
    if (total > 0) {
        m_barra->setRange(0, total);
        m_barra->setValue(atual);
    } else {
        m_barra->setRange(0, 0);
    }
    // The import keeps this thread busy: paint now, and take no input meanwhile.
    if (isVisible()) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString TfrmImportacaoIndice::Executar(QWidget* pai)
{
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty())
        return QString();

    TImportacaoIndices importacao;
    QString codigo;
    {
        CursorEspera ampulheta;
        TfrmImportacaoIndice janela(pai);
        janela.setWindowModality(Qt::ApplicationModal);
        janela.show();
        importacao.Progresso = [&janela](const QString& etapa, int atual, int total) {
            janela.DefinirEtapa(etapa, atual, total);
        };
        codigo = importacao.Importar(arquivo);
    }
    // The edition in memory follows the database, whatever the outcome.
    Sistema::CarregarDataEdital();
    if (codigo != QLatin1String(IndicesImportados) && !importacao.Detalhe.isEmpty())
        Utilitarios().RegistrarErro(QStringLiteral("Importação de índices de ") + arquivo + QStringLiteral(": ")
                                        + importacao.Detalhe,
                                    QStringLiteral("EImportacaoIndices"));
    const TTipoMensagem tipo =
        codigo == QLatin1String(IndicesImportados) ? TTipoMensagem::Informacao : TTipoMensagem::Erro;
    Utilitarios().ShowMessage(importacao.MensagemResultado(), tipo, {TBotao::OK}, TBotao::OK);
    return codigo;
}
