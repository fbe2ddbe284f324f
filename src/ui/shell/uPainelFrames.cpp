#include "uPainelFrames.h"

#include <QPushButton>

#include <QFont>
#include <QStackedLayout>
#include <QVBoxLayout>

void DizerPorQue(QWidget* frame, const QString& motivo)
{
    // Marked, so that a hint of the screen's own is never taken away.
    static const char* const Marca = "ruvoMotivo";
    for (QPushButton* botao : frame->findChildren<QPushButton*>()) {
        const bool nosso = botao->toolTip().isEmpty() || botao->property(Marca).toBool();
        if (!nosso)
            continue;
        const bool explicar = !botao->isEnabled() && !motivo.isEmpty();
        botao->setToolTip(explicar ? motivo : QString());
        botao->setProperty(Marca, explicar);
    }
}

TFrameProvisorio::TFrameProvisorio(const QString& titulo, QWidget* pai)
    : QWidget(pai), m_titulo(new QLabel(titulo, this)), m_conteudo(new QLabel(this))
{
    QFont fonte = m_titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    m_titulo->setFont(fonte);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    m_conteudo->setObjectName(QStringLiteral("lblConteudo"));
    m_conteudo->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titulo);
    layout->addWidget(m_conteudo);
    layout->addStretch(1);
}

void TFrameProvisorio::Exibir(const EntradaArvore& entrada)
{
    m_conteudo->setText(entrada.Texto);
}

TPainelFrames::TPainelFrames(QWidget* pai) : QWidget(pai), m_pilha(new QStackedLayout(this)), m_vazio(new QWidget(this))
{
    setObjectName(QStringLiteral("pnlFrames"));
    m_pilha->setContentsMargins(0, 0, 0, 0);  // each frame keeps its own margins
    m_pilha->addWidget(m_vazio);
    for (int i = 0; i < QuantidadeFrames; ++i) {
        const auto qual = static_cast<TFrameDireito>(i);
        Definir(qual, std::make_unique<TFrameProvisorio>(Titulo(qual)));
    }
    OcultarTodos();
}

TPainelFrames::~TPainelFrames() = default;

QString TPainelFrames::Titulo(TFrameDireito qual)
{
    switch (qual) {
    case TFrameDireito::Responsavel: return QStringLiteral("Cadastro de Responsável");
    case TFrameDireito::Empresa: return QStringLiteral("Cadastro de Empresa");
    case TFrameDireito::Trabalhador: return QStringLiteral("Cadastro de Trabalhador");
    case TFrameDireito::DadosComplementares: return QStringLiteral("Complemento de Saldo do Trabalhador");
    case TFrameDireito::AberturaMovimento: return QStringLiteral("Abertura de Movimento");
    }
    return QString();
}

void TPainelFrames::Definir(TFrameDireito qual, std::unique_ptr<TFramePainel> frame)
{
    const int i = Indice(qual);
    const bool visivel = m_visivel == i;
    if (m_frames[i])
        m_pilha->removeWidget(m_frames[i]->Janela());
    m_frames[i] = std::move(frame);
    m_listasPreenchidas[i] = false;
    QWidget* janela = m_frames[i]->Janela();
    janela->setParent(this);
    m_pilha->addWidget(janela);
    if (visivel)
        Mostrar(qual);
    else
        janela->hide();
}

TFramePainel& TPainelFrames::Frame(TFrameDireito qual) const
{
    return *m_frames[Indice(qual)];
}

void TPainelFrames::Mostrar(TFrameDireito qual)
{
    const int i = Indice(qual);
    if (!m_listasPreenchidas[i]) {
        m_frames[i]->PreencherListas();
        m_listasPreenchidas[i] = true;
    }
    m_visivel = i;
    QWidget* janela = m_frames[i]->Janela();
    m_pilha->setCurrentWidget(janela);
    // Never squeezed below what the frame asks for: the window scrolls instead.
    setMinimumHeight(janela->minimumSizeHint().height());
}

bool TPainelFrames::MostrarJanela(const QWidget* janela)
{
    for (int i = 0; i < QuantidadeFrames; ++i) {
        if (m_frames[i] && m_frames[i]->Janela() == janela) {
            Mostrar(static_cast<TFrameDireito>(i));
            return true;
        }
    }
    return false;
}

void TPainelFrames::OcultarTodos()
{
    m_visivel = -1;
    m_pilha->setCurrentWidget(m_vazio);
    setMinimumHeight(0);
}

TFramePainel* TPainelFrames::Visivel() const
{
    return m_visivel < 0 ? nullptr : m_frames[m_visivel].get();
}

bool TPainelFrames::EstaVisivel(TFrameDireito qual) const
{
    return m_visivel == Indice(qual);
}
