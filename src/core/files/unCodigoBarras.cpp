#include "files/unCodigoBarras.h"

#include <algorithm>

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace {

constexpr int TamanhoCodigo = 44;
constexpr int TamanhoBloco = 11;
constexpr int TamanhoLinha = 48;
const QString Gerador = QStringLiteral("GEN_SEGUNDO_CODIGO_BARRAS");

// One number per allocated second: the day's Julian number, then the seconds.
constexpr qint64 SegundosPorChave = 100000;

bool SoDigitos(const QString& texto, int tamanho)
{
    return texto.size() == tamanho && Utilitarios().EhNumerico(texto);
}

qint64 Chave(const TMomentoCodigoBarras& momento)
{
    return momento.Dia.toJulianDay() * SegundosPorChave + momento.Segundos;
}

TMomentoCodigoBarras Momento(qint64 chave)
{
    return {QDate::fromJulianDay(chave / SegundosPorChave), static_cast<int>(chave % SegundosPorChave)};
}

}  // namespace

QString MontarCodigoBarras(qint64 valorCentavos, TDateTime pagamento, const TMomentoCodigoBarras& momento,
                           qint64 inscricao)
{
    TUtilitarios& u = Utilitarios();
    const QString campoLivre = u.MascaraNumero(momento.Dia.dayOfYear(), 3)
        + QString::number(momento.Dia.year() % 10) + u.MascaraNumero(momento.Segundos, 5)
        + u.MascaraNumero(inscricao, 14).mid(1, 7) + QLatin1Char('1');
    const QString valor = u.MascaraNumero(valorCentavos, 11);
    const QString data = u.FormatarData(QStringLiteral("yyyymmdd"), false, pagamento);
    const QString corpo = QStringLiteral("858") + valor + QStringLiteral("0239") + data + campoLivre;
    return QStringLiteral("858") + QString::number(u.DigitoModulo11(corpo)) + valor + QStringLiteral("0239") + data
        + campoLivre;
}

QString LinhaDigitavel(const QString& codigoBarras)
{
    if (!SoDigitos(codigoBarras, TamanhoCodigo))
        return QString();
    QString linha;
    for (int inicio = 0; inicio < TamanhoCodigo; inicio += TamanhoBloco) {
        const QString bloco = codigoBarras.mid(inicio, TamanhoBloco);
        linha += bloco + QString::number(Utilitarios().DigitoModulo11(bloco));
    }
    return linha;
}

QString DigitosLinhaDigitavel(const QString& codigoBarras)
{
    const QString linha = LinhaDigitavel(codigoBarras);
    if (linha.isEmpty())
        return QString();
    QString digitos;
    for (int bloco = 0; bloco < 4; ++bloco)
        digitos += linha.at(bloco * (TamanhoBloco + 1) + TamanhoBloco);
    return digitos;
}

QString CodigoBarrasDaLinha(const QString& linhaDigitavel)
{
    if (!SoDigitos(linhaDigitavel, TamanhoLinha))
        return QString();
    QString codigo;
    for (int bloco = 0; bloco < 4; ++bloco)
        codigo += linhaDigitavel.mid(bloco * (TamanhoBloco + 1), TamanhoBloco);
    return codigo;
}

TAlocadorSegundos::TAlocadorSegundos(TDBUtils& conexao) : m_conexao(conexao) {}

void TAlocadorSegundos::Preparar(TDBUtils& conexao)
{
    auto existe = conexao.OpenQuery(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ")
                                    + Sql::TextoOuNulo(Gerador));
    if (existe->IsEmpty())
        conexao.ExecSQL(QStringLiteral("CREATE SEQUENCE ") + Gerador);
}

TMomentoCodigoBarras TAlocadorSegundos::Proximo(const QDateTime& agora)
{
    const TMomentoCodigoBarras atual{agora.date(), agora.time().msecsSinceStartOfDay() / 1000};
    const auto ler = [this](qint64 passo) {
        return m_conexao
            .OpenQuery(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(Gerador, Sql::Inteiro(passo)))
            ->Field(0)
            .AsInt64();
    };
    const qint64 ultimo = ler(0);
    const qint64 desejado = std::max(Chave(atual), ultimo + 1);
    // One increment moves the generator to the wanted second; what it answers
    // is ours even if another station moved it meanwhile.
    return Momento(ler(desejado - ultimo));
}
