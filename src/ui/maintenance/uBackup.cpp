#include "uBackup.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "base/unArquivoPrivado.h"
#include "base/unDatas.h"
#include "base/unMensagem.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/worker/UThread.h"
#include "maintenance/unBackup.h"
#include "persistence/unTravaOperacao.h"
#include "uComandosRelatorios.h"
#include "uCursorEspera.h"

namespace {

// Every message of these dialogs is an information dialog with OK (only
// the questions 0477, 0478 and 0663 ask).
void Mensagem(const QString& codigo, const QString& argumento = QString())
{
    Utilitarios().ShowMessage(QStringLiteral("99") + codigo, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK,
                              argumento);
}

const QString FiltroZip = QStringLiteral("Arquivos Zip (*.zip)");

}  // namespace

TfrmDialogoBackup::TfrmDialogoBackup(const QString& titulo, const QString& texto1, const QString& texto2,
                                     QWidget* pai)
    : QDialog(pai)
{
    setWindowTitle(titulo);
    setModal(true);
    auto* figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    figura->setAlignment(Qt::AlignTop);
    auto* lbl1 = new QLabel(texto1, this);
    auto* lbl2 = new QLabel(texto2, this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setVisible(false);
    btnAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
    btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    btnAvancar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    connect(btnAvancar, &QPushButton::clicked, this, [this] { Avancar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* textos = new QVBoxLayout;
    textos->addWidget(lbl1);
    textos->addSpacing(12);
    textos->addWidget(lbl2);
    textos->addStretch(1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(figura);
    topo->addSpacing(12);
    topo->addLayout(textos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblStatus, 1);
    botoes->addWidget(btnAvancar);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo, 1);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);
    setMinimumWidth(460);
}

void TfrmDialogoBackup::Status(const QString& texto)
{
    lblStatus->setText(texto);
    lblStatus->repaint();
}

void TfrmDialogoBackup::Ocupado(bool ocupado)
{
    btnAvancar->setEnabled(!ocupado);
    btnCancelar->setEnabled(!ocupado);
    if (!ocupado) {
        Status(QString());
        pbProgresso->setVisible(false);
    }
}

bool TfrmDialogoBackup::CriarPastaBackup()
{
    if (Privado::CriarPasta(TBackup::PastaBackup()))
        return true;
    Mensagem(QStringLiteral("0137"));
    return false;
}

// ---- Backup ---------------------------------------------------------------------------------

TfrmBackup::TfrmBackup(QWidget* pai)
    : TfrmDialogoBackup(QStringLiteral("Backup do Sistema"),
                        QStringLiteral("O Backup permite a geração de uma cópia de segurança\n"
                                       "dos dados cadastrais do sistema."),
                        QStringLiteral("Serão armazenados os dados do responsável, empresas \ne empregados."), pai)
{
    setObjectName(QStringLiteral("frmBackup"));
}

void TfrmBackup::Avancar()
{
    if (!CriarPastaBackup())
        return;
    const QDateTime agora = Datas::ParaQDateTime(Utilitarios().DatabaseNow(true));
    const QString destino = Apresentador().EscolherArquivoSalvar(
        {QStringLiteral("Salvar Backup da Base de Dados"), TBackup::PastaBackup(), FiltroZip,
         TBackup::NomeProposto(agora)});
    if (destino.isEmpty())
        return;
    Status(QStringLiteral("Aguarde geração do Backup!"));
    Ocupado(true);
    QString codigo;
    {
        CursorEspera ampulheta;
        TBackup backup(*Sistema::Conexao);
        backup.AoCompactar = [this] { Status(QStringLiteral("Aguarde compactação do Backup!")); };
        codigo = backup.GerarBackup(destino);
    }
    Ocupado(false);
    if (codigo.isEmpty())
        return;  // no database connection
    Mensagem(codigo, QDir::toNativeSeparators(destino));
    if (codigo == QLatin1String("0252"))
        accept();
}

// ---- Restore --------------------------------------------------------------------------------

TfrmRestaurarBackup::TfrmRestaurarBackup(int modo, std::function<void()> aoRestaurar, QWidget* pai)
    : TfrmDialogoBackup(QStringLiteral("Restaurar Backup"),
                        QStringLiteral("Ao restaurar o backup do sistema, todos os dados\nexistentes serão substituídos."),
                        QStringLiteral("Clique em Avançar e selecione o local onde se encontra \no arquivo do backup."),
                        pai),
      m_modo(modo),
      m_aoRestaurar(std::move(aoRestaurar))
{
    setObjectName(QStringLiteral("frmRestaurarBackup"));
}

void TfrmRestaurarBackup::Avancar()
{
    if (!CriarPastaBackup())
        return;
    const QString arquivo = Apresentador().EscolherArquivoAbrir(
        {QStringLiteral("Escolha o Arquivo de Backup"), TBackup::PastaBackup(), FiltroZip, QString()});
    if (arquivo.isEmpty())
        return;
    // No other desk may restore, close or import meanwhile.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoRestauracao))
        return;
    Status(QStringLiteral("Aguarde validação do Backup!"));
    Ocupado(true);
    TBackup backup(*Sistema::Conexao);
    QString codigo = backup.PrepararRestauracao(arquivo, m_modo);
    if (codigo.isEmpty() && !backup.ConfirmarRestauracao(arquivo)) {
        backup.EncerrarRestauracao();
        Ocupado(false);
        return;
    }
    if (codigo.isEmpty()) {
        // What the restore replaces is kept first, so that it can be undone.
        Status(QStringLiteral("Aguarde cópia dos dados atuais!"));
        CursorEspera ampulheta;
        backup.AoCompactar = [this] { Status(QStringLiteral("Aguarde compactação dos dados atuais!")); };
        codigo = backup.GuardarCopiaAnterior();
        if (codigo == QLatin1String("0252"))
            codigo.clear();
    }
    if (codigo.isEmpty()) {
        Status(QStringLiteral("Aguarde restauração do Backup!"));
        CursorEspera ampulheta;
        // The database step runs on the worker; the gauge follows it here.
        TProgressoCompartilhado progresso;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, this, [this, &progresso] {
            pbProgresso->setMaximum(qMax(1, progresso.Maximo()));
            pbProgresso->setValue(qMin(progresso.Posicao(), pbProgresso->maximum()));
        });
        pbProgresso->setValue(0);
        pbProgresso->setVisible(true);
        relogio.start(100);
        const TResultadoExecucao resultado = ExecutarEAguardar(
            TModoExecucao::Nenhum, std::make_unique<TTrabalhoRestauracao>(backup), progresso);
        relogio.stop();
        codigo = resultado.Sucesso ? QStringLiteral("0255")
                                   : (resultado.CodigoResultado.isEmpty() ? QStringLiteral("0104")
                                                                          : resultado.CodigoResultado);
    }
    backup.EncerrarRestauracao();
    // Restored or undone: the other desks need not wait for the messages.
    trava.Liberar();
    if (codigo != QLatin1String("0255")) {
        Ocupado(false);
        Utilitarios().RegistrarErro(backup.Erro(), QStringLiteral("TBackup"));
        Mensagem(codigo);
        return;
    }
    Status(QStringLiteral("Preparando visualização da tela!"));
    {
        CursorEspera ampulheta;
        if (m_aoRestaurar)
            m_aoRestaurar();
        Sistema::CarregarDataEdital();
    }
    Ocupado(false);
    if (backup.HouveInconsistencia
        && Utilitarios().ShowMessage(QStringLiteral("990478"), TTipoMensagem::Confirmacao, {TBotao::Sim, TBotao::Nao},
                                     TBotao::Sim)
               == TBotao::Sim) {
        ComandosRelatorios::RelatorioInconsistencia(3, this);
    } else if (!backup.HouveInconsistencia) {
        Mensagem(QStringLiteral("0255"), QDir::toNativeSeparators(backup.CopiaAnterior));
    }
    accept();
}
