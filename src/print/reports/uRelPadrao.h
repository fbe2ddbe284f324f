#pragma once
// The two page frames of the listings: Letter portrait (TRelPadrao) and A4
// landscape (TRelPadraoPaisagem), with the page header every page repeats:
// logo, "DATA:", "HORA:", "PAG: nnn/ttt", the version line and the centred
// title lines. A listing fills its title, its own header lines and its rows.

#include <QDateTime>
#include <QStringList>

#include "uRelatorio.h"

class QObject;

// The fonts the printed pages share.
namespace FonteRel {
inline TFonteRel Normal() { return {7, false, false}; }
inline TFonteRel Negrito() { return {7, true, false}; }
inline TFonteRel Pequena() { return {5.5, false, false}; }
inline TFonteRel Titulo() { return {10, true, false}; }
inline TFonteRel Grande() { return {11, true, false}; }
}  // namespace FonteRel

// Alignment flags (Qt::Alignment values) for the band texts.
namespace Alinhar {
inline constexpr int Esquerda = 0x0001 | 0x0080;
inline constexpr int Direita = 0x0002 | 0x0080;
inline constexpr int Centro = 0x0004 | 0x0080;
inline constexpr int Quebra = 0x1000;  // Qt::TextWordWrap
}  // namespace Alinhar

// The logo of the forms, drawn as vectors.
void DesenharLogo(TBanda& banda, double x, double y, double largura, double altura);

class TRelPadrao : public TRelatorio {
public:
    TRelPadrao();
    explicit TRelPadrao(const TFormatoPagina& formato);
    TFormatoPagina Formato() const override { return m_formato; }
    // The preview at 100%, as every listing opens it.
    void Visualizar(QObject* dono = nullptr);
    // RE0086, "nothing to print", as information.
    static void NadaParaImprimir();
    void Montar(TCompositor& compositor) final;
    // The first title line that names the listing.
    QString Nome() const override;
    // Every listing has its rows as a spreadsheet.
    bool TemPlanilha() const override { return true; }

    QStringList LinhasTitulo;        // centred under the header, one per line
    bool VersaoAlternativa = false;  // "RUVO ELETRÔNICA " and the version instead of "Versão do Aplicativo: "
    // "003/012": the page number and the page total, three digits each.
    static QString TextoPagina(int pagina, int total);

protected:
    // The listing's own lines under the title, on every page.
    virtual void CabecalhoListagem(TCompositor&) {}
    virtual void MontarCorpo(TCompositor& compositor) = 0;

    // A row of texts at the given columns: {x, width, text, alignment}.
    struct TColuna {
        double X;
        double Largura;
        QString Texto;
        int Alinhamento = Alinhar::Esquerda;
    };
    static void Linha(TBanda& banda, double y, double altura, const QList<TColuna>& colunas,
                      const TFonteRel& fonte = FonteRel::Normal());

    TFormatoPagina m_formato;

private:
    void CabecalhoPadrao(TCompositor& compositor);

    QDateTime m_momento;
    QString m_versao;
};

class TRelPadraoPaisagem : public TRelPadrao {
public:
    TRelPadraoPaisagem();
};
