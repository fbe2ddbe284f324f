#include "uIconesArvore.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "navigation/UnArvore.h"

namespace {

// Marks drawn in the lower right corner, over the main figure.
enum class TSelo { Nenhum, Estrela, Participando, Fechado, Processado };

const QColor CorEstabelecimento(0x2f, 0x5f, 0x9e);
const QColor CorPessoa(0x4a, 0x6f, 0x8f);
const QColor CorParticipando(0x23, 0x9a, 0x3b);
const QColor CorFechado(0x8a, 0x8a, 0x8a);
const QColor CorProcessado(0x1e, 0x6f, 0xd9);
const QColor CorPendente(0xf0, 0xa2, 0x0c);

// Everything is drawn on a 16 by 16 grid and scaled to the pixmap's size.
void Predio(QPainter& p, const QColor& cor, bool grande)
{
    const QRectF corpo = grande ? QRectF(1.5, 2.5, 11, 12.5) : QRectF(2.5, 4.5, 9, 10.5);
    p.setPen(QPen(cor.darker(150), 1));
    p.setBrush(cor);
    p.drawRect(corpo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf7, 0xfb));
    for (qreal y = corpo.top() + 1.5; y < corpo.bottom() - 3; y += 3) {
        for (qreal x = corpo.left() + 1.5; x < corpo.right() - 1; x += 3)
            p.drawRect(QRectF(x, y, 1.6, 1.6));
    }
    p.setBrush(cor.darker(170));
    p.drawRect(QRectF(corpo.center().x() - 1, corpo.bottom() - 3, 2, 3));
}

void Pessoa(QPainter& p, const QColor& cor)
{
    p.setPen(QPen(cor.darker(150), 1));
    p.setBrush(cor);
    p.drawEllipse(QRectF(4, 1.5, 6, 6));
    QPainterPath corpo;
    corpo.moveTo(1.5, 15);
    corpo.cubicTo(1.5, 9, 12.5, 9, 12.5, 15);
    corpo.closeSubpath();
    p.drawPath(corpo);
}

void Pendente(QPainter& p)
{
    p.setPen(QPen(CorPendente.darker(160), 1));
    p.setBrush(CorPendente);
    QPainterPath triangulo;
    triangulo.moveTo(8, 1);
    triangulo.lineTo(15.5, 15);
    triangulo.lineTo(0.5, 15);
    triangulo.closeSubpath();
    p.drawPath(triangulo);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    p.drawPoint(QPointF(8, 13));
}

void Selo(QPainter& p, TSelo selo)
{
    if (selo == TSelo::Nenhum)
        return;
    const QRectF area(8.5, 8.5, 7, 7);
    if (selo == TSelo::Estrela) {
        QPainterPath estrela;
        const QPointF c = area.center();
        for (int i = 0; i < 10; ++i) {
            const qreal raio = (i % 2 == 0) ? 4.2 : 1.8;
            const qreal angulo = -M_PI / 2 + i * M_PI / 5;
            const QPointF ponto(c.x() + raio * std::cos(angulo), c.y() + raio * std::sin(angulo));
            if (i == 0)
                estrela.moveTo(ponto);
            else
                estrela.lineTo(ponto);
        }
        estrela.closeSubpath();
        p.setPen(QPen(QColor(0x9a, 0x6b, 0x00), 0.8));
        p.setBrush(QColor(0xff, 0xc8, 0x1e));
        p.drawPath(estrela);
        return;
    }

    const QColor cor = selo == TSelo::Participando ? CorParticipando
                       : selo == TSelo::Fechado    ? QColor(0xc6, 0x28, 0x28)
                                                   : CorProcessado;
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(cor);
    p.drawEllipse(area);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = area.center();
    switch (selo) {
    case TSelo::Participando:  // plus: added to the movement
        p.drawLine(QPointF(c.x() - 2, c.y()), QPointF(c.x() + 2, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - 2), QPointF(c.x(), c.y() + 2));
        break;
    case TSelo::Fechado:  // padlock bar: closed
        p.drawRect(QRectF(c.x() - 1.6, c.y() - 0.5, 3.2, 2.2));
        p.drawArc(QRectF(c.x() - 1.1, c.y() - 2.4, 2.2, 3), 0, 180 * 16);
        break;
    default:  // tick: guide processed
        p.drawPolyline(QPolygonF{QPointF(c.x() - 2, c.y()), QPointF(c.x() - 0.5, c.y() + 1.6),
                                 QPointF(c.x() + 2.2, c.y() - 1.6)});
        break;
    }
}

void Desenhar(QPainter& p, int numero)
{
    using namespace IconeArvore;
    switch (numero) {
    case Responsavel:
        Predio(p, CorEstabelecimento.darker(120), true);
        Selo(p, TSelo::Estrela);
        break;
    case Empresa:
        Predio(p, CorEstabelecimento, false);
        break;
    case EmpresaParticipando:
        Predio(p, CorParticipando, false);
        Selo(p, TSelo::Participando);
        break;
    case EmpresaEncerrada:
        Predio(p, CorFechado, false);
        Selo(p, TSelo::Fechado);
        break;
    case Vinculo:
        Pessoa(p, CorPessoa);
        break;
    case VinculoParticipando:
        Pessoa(p, CorParticipando);
        Selo(p, TSelo::Participando);
        break;
    case VinculoFechado:
        Pessoa(p, CorFechado);
        Selo(p, TSelo::Fechado);
        break;
    case VinculoGuiaProcessada:
        Pessoa(p, CorFechado);
        Selo(p, TSelo::Processado);
        break;
    case AlteracaoPendente:
        Pendente(p);
        break;
    default:
        break;
    }
}

QPixmap Imagem(int numero, int lado)
{
    QPixmap imagem(lado, lado);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 16.0, lado / 16.0);
    Desenhar(p, numero);
    return imagem;
}

}  // namespace

QIcon IconeNoArvore(int numero)
{
    // The same few icons are asked for thousands of times while a tree is built.
    static QHash<int, QIcon> prontos;
    auto achado = prontos.constFind(numero);
    if (achado != prontos.constEnd())
        return *achado;
    QIcon icone;
    for (int lado : {16, 24, 32})
        icone.addPixmap(Imagem(numero, lado));
    prontos.insert(numero, icone);
    return icone;
}
