#include "uRelPadrao.h"

#include "base/unUtilitarios.h"

void DesenharLogo(TBanda& banda, double x, double y, double largura, double altura)
{
    banda.Caixa(x, y, largura, altura, 1.5);
    banda.Barra(x, y, largura * 0.22, altura);
    banda.Texto(x + largura * 0.22, y, largura * 0.78, altura * 0.62, QStringLiteral("RUVO"),
                {11, true, false}, Alinhar::Centro);
    banda.Texto(x + largura * 0.22, y + altura * 0.55, largura * 0.78, altura * 0.4, QStringLiteral("ELETRÔNICA"),
                {5, true, false}, Alinhar::Centro);
}

TRelPadrao::TRelPadrao() : TRelPadrao(TFormatoPagina::Carta())
{
}

TRelPadrao::TRelPadrao(const TFormatoPagina& formato) : m_formato(formato)
{
}

TRelPadraoPaisagem::TRelPadraoPaisagem() : TRelPadrao(TFormatoPagina::A4Paisagem())
{
}

QString TRelPadrao::Nome() const
{
    for (const QString& linha : LinhasTitulo) {
        const QString texto = linha.simplified();
        // "For checking" says what the paper is for, not what it lists.
        if (!texto.isEmpty() && texto != QStringLiteral("RELATÓRIO PARA CONFERÊNCIA"))
            return texto;
    }
    return TRelatorio::Nome();
}

void TRelPadrao::Visualizar(QObject* dono)
{
    MostrarRelatorio(*this, 100, dono);
}

void TRelPadrao::NadaParaImprimir()
{
    Utilitarios().ShowMessage(QStringLiteral("RE0086"), TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
}

QString TRelPadrao::TextoPagina(int pagina, int total)
{
    return QString::number(pagina).rightJustified(3, QLatin1Char('0')) + QLatin1Char('/')
           + QString::number(total).rightJustified(3, QLatin1Char('0'));
}

void TRelPadrao::Linha(TBanda& banda, double y, double altura, const QList<TColuna>& colunas,
                       const TFonteRel& fonte)
{
    for (const TColuna& c : colunas)
        banda.Texto(c.X, y, c.Largura, altura, c.Texto, fonte, c.Alinhamento);
}

void TRelPadrao::Montar(TCompositor& compositor)
{
    // The moment and the version are taken once, so both passes print the same.
    if (!m_momento.isValid()) {
        m_momento = QDateTime::currentDateTime();
        m_versao = Utilitarios().VersionText(true).trimmed();
    }
    compositor.CabecalhoPagina = [this](TCompositor& c) {
        CabecalhoPadrao(c);
        CabecalhoListagem(c);
    };
    MontarCorpo(compositor);
}

void TRelPadrao::CabecalhoPadrao(TCompositor& c)
{
    const QString data = m_momento.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = m_momento.toString(QStringLiteral("hh:mm:ss"));
    const QString pagina = TextoPagina(c.Pagina(), c.TotalPaginas());
    const QString versao = VersaoAlternativa ? QStringLiteral("RUVO ELETRÔNICA ") + m_versao
                                             : QStringLiteral("Versão do Aplicativo: ") + m_versao;
    c.Banda(46, [&](TBanda& b) {
        const double w = b.Largura();
        DesenharLogo(b, 0, 2, 110, 38);
        const TFonteRel n = FonteRel::Negrito();
        const TFonteRel f = FonteRel::Normal();
        b.Texto(w - 150, 2, 40, 12, QStringLiteral("DATA:"), n);
        b.Texto(w - 105, 2, 105, 12, data, f);
        b.Texto(w - 150, 14, 40, 12, QStringLiteral("HORA:"), n);
        b.Texto(w - 105, 14, 105, 12, hora, f);
        b.Texto(w - 150, 26, 40, 12, QStringLiteral("PAG:"), n);
        b.Texto(w - 105, 26, 105, 12, pagina, f);
        b.Texto(120, 26, w - 280, 12, versao, f);
    });
    for (const QString& titulo : LinhasTitulo)
        c.Banda(16, [&](TBanda& b) { b.Texto(0, 0, b.Largura(), 16, titulo, FonteRel::Titulo(), Alinhar::Centro); });
    c.Banda(6, [](TBanda& b) { b.Linha(0, 3, b.Largura(), 3, 1); });
}
