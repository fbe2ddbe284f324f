#include "uImportInstConsig.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "base/unMensagem.h"
#include "base/unUtilitarios.h"
#include "navigation/unConfiguracao.h"
#include "uCursorEspera.h"

namespace {

bool FalhaDoBanco(const QString& codigo)
{
    return codigo == QLatin1String(ErroGravarInstituicoes) || codigo == QLatin1String(ListaInstituicoesNaoAtualizada);
}

}  // namespace

TfrmImportInstConsig::TfrmImportInstConsig(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_situacao(new QLabel(this)),
      m_barra(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmImportInstConsig"));
    setWindowTitle(QStringLiteral("Atualização Instituição Consignatária."));
    auto* titulo = new QLabel(QStringLiteral("Atualização de Instituição Consignatária."), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    m_situacao->setObjectName(QStringLiteral("lblSituacao"));
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    m_barra->setRange(0, 100);
    m_barra->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(titulo);
    layout->addWidget(m_situacao);
    layout->addWidget(m_barra);
    setFixedSize(344, 136);
}

QString TfrmImportInstConsig::Situacao() const
{
    return m_situacao->text();
}

QString TfrmImportInstConsig::Atualizar()
{
    m_silencioso = false;
    return Executar();
}

QString TfrmImportInstConsig::AtualizarSilencioso()
{
    m_silencioso = true;
    m_atualizacao.TempoLimiteMs = std::min(m_atualizacao.TempoLimiteMs, TempoLimiteInstituicoesSilenciosoMs);
    return Executar();
}

QString TfrmImportInstConsig::Executar()
{
    m_finalizado = false;
    QString codigo;
    {
        CursorEspera ampulheta;
        DefinirProgresso(0, QString());
        if (!m_silencioso) {
            setWindowModality(Qt::ApplicationModal);
            if (QScreen* tela = screen())
                move(tela->availableGeometry().center() - rect().center());
            show();
        }
        m_atualizacao.Progresso = [this](int progresso, const QString& situacao) {
            DefinirProgresso(progresso, situacao);
        };
        codigo = m_atualizacao.Executar();
        if (codigo == QLatin1String(InstituicoesAtualizadas)) {
            DefinirProgresso(95, QStringLiteral("Concluindo Atualização."));
            try {
                if (AoAtualizar)
                    AoAtualizar();
                DefinirProgresso(100, QStringLiteral("Processo Finalizado com Sucesso."));
            } catch (const std::exception& erro) {
                m_atualizacao.Detalhe = QString::fromUtf8(erro.what());
                codigo = QString::fromLatin1(ListaInstituicoesNaoAtualizada);
            }
        }
        m_finalizado = true;
        hide();
    }
    Relatar(codigo);
    return codigo;
}

void TfrmImportInstConsig::DefinirProgresso(int progresso, const QString& situacao)
{
    m_progresso = progresso;
    m_barra->setValue(progresso);
    m_situacao->setText(situacao);
    // The run keeps this thread busy: paint now, and take no input meanwhile.
    if (isVisible()) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TfrmImportInstConsig::Relatar(const QString& codigo)
{
    const bool sucesso = codigo == QLatin1String(InstituicoesAtualizadas);
    // A start-up run without a network or a server fails every day: only a
    // database that refused the list is worth a line in the log then.
    if (!sucesso && !m_atualizacao.Detalhe.isEmpty() && (!m_silencioso || FalhaDoBanco(codigo)))
        Utilitarios().RegistrarErro(QStringLiteral("Atualização de instituições consignatárias: ")
                                        + m_atualizacao.Detalhe,
                                    QStringLiteral("EInstituicaoConsignataria"));
    if (m_silencioso)
        return;
    if (!sucesso) {
        Utilitarios().ShowMessage(codigo, TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK);
        return;
    }
    Utilitarios().ShowMessage(QString::fromLatin1(InstituicoesAtualizadas), TTipoMensagem::Informacao, {TBotao::OK},
                              TBotao::OK);
    if (m_atualizacao.Carga.LinhasRecusadas > 0)
        Utilitarios().ShowMessage(QString::fromLatin1(LinhasInstituicoesRecusadas), TTipoMensagem::Aviso, {TBotao::OK},
                                  TBotao::OK, QString::number(m_atualizacao.Carga.LinhasRecusadas));
}

QString AtualizarInstituicoesConsignatarias(QWidget* pai, bool silencioso, const std::function<void()>& aoAtualizar)
{
    TfrmImportInstConsig janela(pai);
    janela.AoAtualizar = aoAtualizar;
    return silencioso ? janela.AtualizarSilencioso() : janela.Atualizar();
}
