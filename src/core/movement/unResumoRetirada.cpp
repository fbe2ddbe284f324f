#include "movement/unResumoRetirada.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "base/unUtilitarios.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTResultSet.h"

namespace {

// Names listed in a question before the rest is only counted.
constexpr int VinculosListados = 10;

const QString ColunasChave = QStringLiteral("VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
                                            "VINC.DT_ADMISSAO_VINCULO");

QString JuncaoVinculo(const QString& alias)
{
    QStringList partes;
    for (const char* coluna : {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO"})
        partes << alias + QLatin1Char('.') + QLatin1String(coluna) + QStringLiteral(" = VINC.") + QLatin1String(coluna);
    return partes.join(QStringLiteral(" AND "));
}

TChaveVinculo LerChave(const TResultSet& dados)
{
    TChaveVinculo k;
    k.TipoInscricao = dados.Field(0).AsInteger();
    k.Inscricao = dados.Field(1).AsInt64();
    k.PIS = dados.Field(2).AsInt64();
    k.Categoria = dados.Field(3).AsInteger();
    k.Admissao = dados.Field(4).AsDateTime();
    return k;
}

QString TextoChave(const TChaveVinculo& k)
{
    return QStringLiteral("%1;%2;%3;%4;%5").arg(k.TipoInscricao).arg(k.Inscricao).arg(k.PIS).arg(k.Categoria)
        .arg(static_cast<qint64>(k.Admissao));
}

QString Moeda(double valor)
{
    return QStringLiteral("R$ ") + Utilitarios().FormatarMoeda(valor);
}

QString Pis(qint64 pis)
{
    return Utilitarios().FormatarPIS(QString::number(pis).rightJustified(11, QLatin1Char('0')));
}

QString Momento(TDateTime envio)
{
    return Datas::ParaQDateTime(envio).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace

QString FiltroRetirados(const TEscopoMovimento& escopo, const QString& prefixo)
{
    QString filtro = escopo.Filtro(prefixo);
    if (escopo.Alcance != TAlcanceMovimento::Vinculo)
        filtro += QStringLiteral(" AND ") + prefixo + QStringLiteral("IC_ESTADO_MOVIMENTO IN (2, 3)");
    return filtro;
}

TResumoRetirada TResumoRetirada::Ler(TDBUtils& conexao, const TEscopoMovimento& escopo,
                                     const QList<TSituacaoVinculo>& retirados)
{
    TResumoRetirada r;
    QHash<QString, QString> nomes;
    for (const TSituacaoVinculo& v : retirados) {
        ++r.Vinculos;
        if (v.Estado == 2)
            ++r.Fechados;
        else if (v.Estado == 3)
            ++r.Processados;
        else if (v.Estado == 1)
            ++r.Participando;
        nomes.insert(TextoChave(v.Chave), v.NomeEmpregado.trimmed());
    }
    if (retirados.isEmpty())
        return r;
    const QString filtro = FiltroRetirados(escopo, QStringLiteral("VINC."));

    // The last termination file that carried each link: the one the bank holds now.
    auto envios = conexao.OpenQuery(
        QStringLiteral("SELECT ") + ColunasChave + QStringLiteral(", E.CO_PROTOCOLO, E.DT_ENVIO_PROTOCOLO "
                                                                  "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                                                                  "JOIN SFGTBG16_ENVIO_EMPREGADO E ON "
                                                                  "E.NU_PIS_ENVIO = VINC.NU_PIS AND "
                                                                  "E.NU_TIPO_INSCRICAO_ENVIO = VINC.NU_TIPO_INSO_EMPRA AND "
                                                                  "E.NU_INSCRICAO_ENVIO = VINC.NU_INSCRICAO AND "
                                                                  "E.NU_CATEGORIA_ENVIO = VINC.NU_CATEGORIA AND "
                                                                  "E.DT_ADMISSAO_ENVIO = VINC.DT_ADMISSAO_VINCULO "
                                                                  "JOIN SFGTBG13_PROTOCOLO P ON "
                                                                  "P.CO_PROTOCOLO = E.CO_PROTOCOLO AND "
                                                                  "P.DT_ENVIO_PROTOCOLO = E.DT_ENVIO_PROTOCOLO "
                                                                  "WHERE P.NU_ARQUIVO IN (3, 9)")
        + filtro + QStringLiteral(" ORDER BY E.DT_ENVIO_PROTOCOLO"));
    QHash<QString, QPair<QString, TDateTime>> ultimo;
    for (envios->First(); !envios->Eof(); envios->Next())
        ultimo.insert(TextoChave(LerChave(*envios)),
                      {envios->Field(5).AsString().trimmed(), envios->Field(6).AsDateTime()});
    for (auto e = ultimo.cbegin(); e != ultimo.cend(); ++e) {
        auto arquivo = std::find_if(r.Arquivos.begin(), r.Arquivos.end(), [&](const TArquivoNoBanco& a) {
            return a.Protocolo == e->first && a.Envio == e->second;
        });
        if (arquivo == r.Arquivos.end())
            arquivo = r.Arquivos.insert(r.Arquivos.end(), TArquivoNoBanco{e->first, e->second, 0});
        ++arquivo->Vinculos;
    }
    std::sort(r.Arquivos.begin(), r.Arquivos.end(),
              [](const TArquivoNoBanco& a, const TArquivoNoBanco& b) { return a.Envio > b.Envio; });

    auto complementos = conexao.OpenQuery(
        QStringLiteral("SELECT ") + ColunasChave + QStringLiteral(", COUNT(*), SUM(C.VR_DEPOSITO) "
                                                                  "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                                                                  "JOIN SFGTBG07_COMPLEMENTO_SALDO C ON ")
        + JuncaoVinculo(QStringLiteral("C")) + QStringLiteral(" WHERE 1 = 1") + filtro
        + QStringLiteral(" GROUP BY ") + ColunasChave);
    for (complementos->First(); !complementos->Eof(); complementos->Next()) {
        TComplementosVinculo c;
        c.Chave = LerChave(*complementos);
        c.Nome = nomes.value(TextoChave(c.Chave));
        c.Quantidade = complementos->Field(5).AsInteger();
        c.Total = complementos->Field(6).AsFloat();
        r.Complementos << c;
    }
    std::sort(r.Complementos.begin(), r.Complementos.end(),
              [](const TComplementosVinculo& a, const TComplementosVinculo& b) { return a.Nome < b.Nome; });

    auto alteracoes = conexao.OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                                                       "JOIN SFGTBG05_ALTERACAO_CADASTRAL A ON ")
                                        + JuncaoVinculo(QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1") + filtro);
    r.Alteracoes = alteracoes->Field(0).AsInteger();
    return r;
}

int TResumoRetirada::QuantidadeComplementos() const
{
    int total = 0;
    for (const TComplementosVinculo& c : Complementos)
        total += c.Quantidade;
    return total;
}

double TResumoRetirada::TotalComplementos() const
{
    double total = 0;
    for (const TComplementosVinculo& c : Complementos)
        total += c.Total;
    return total;
}

QString TResumoRetirada::Pergunta() const
{
    QStringList texto;
    if (Fechamento())
        texto << QStringLiteral("Confirma a retirada do fechamento de %1 vínculo(s)?").arg(Vinculos);
    else
        texto << QStringLiteral("Confirma a retirada da participação de movimento?");
    QStringList estados;
    if (Fechados > 0)
        estados << QStringLiteral("%1 fechado(s)").arg(Fechados);
    if (Processados > 0)
        estados << QStringLiteral("%1 com guia processada").arg(Processados);
    if (Participando > 0)
        estados << QStringLiteral("%1 participando").arg(Participando);
    if (!estados.isEmpty())
        texto.last() += QStringLiteral(" (") + estados.join(QStringLiteral(", ")) + QLatin1Char(')');

    if (!Arquivos.isEmpty()) {
        QStringList arquivos{QStringLiteral("O arquivo rescisório já está na TIRVA:")};
        for (const TArquivoNoBanco& a : Arquivos)
            arquivos << QStringLiteral("- protocolo %1, enviado em %2 (%3 vínculo(s))")
                            .arg(Utilitarios().FormatarProtocolo(a.Protocolo), Momento(a.Envio))
                            .arg(a.Vinculos);
        if (Processados > 0)
            arquivos << QStringLiteral("As guias de %1 vínculo(s) já foram processadas pela TIRVA.").arg(Processados);
        arquivos << QStringLiteral("Retirar o fechamento não cancela o que a TIRVA já recebeu.");
        texto << arquivos.join(QLatin1Char('\n'));
    }

    QStringList apagados{QStringLiteral("Serão apagados:")};
    if (Fechamento())
        apagados << QStringLiteral("- os valores calculados da rescisão destes vínculos;");
    if (!Complementos.isEmpty()) {
        apagados << QStringLiteral("- %1 complemento(s) de saldo, digitados ou carregados, de %2 vínculo(s), "
                                   "somando %3 em depósitos:")
                        .arg(QuantidadeComplementos())
                        .arg(Complementos.size())
                        .arg(Moeda(TotalComplementos()));
        for (int i = 0; i < Complementos.size(); ++i) {
            if (i == VinculosListados) {
                apagados << QStringLiteral("    ... e mais %1 vínculo(s)").arg(Complementos.size() - VinculosListados);
                break;
            }
            const TComplementosVinculo& c = Complementos[i];
            apagados << QStringLiteral("    %1 (PIS %2): %3 competência(s), %4")
                            .arg(c.Nome, Pis(c.Chave.PIS))
                            .arg(c.Quantidade)
                            .arg(Moeda(c.Total));
        }
    }
    if (Alteracoes > 0)
        apagados << QStringLiteral("- %1 alteração(ões) cadastral(is) do trabalhador;").arg(Alteracoes);
    if (apagados.size() > 1)
        texto << apagados.join(QLatin1Char('\n'));
    return texto.join(QStringLiteral("\n\n"));
}

QString TResumoRetirada::Resultado() const
{
    QStringList texto;
    texto << (Fechamento() ? QStringLiteral("Fechamento retirado: %1 vínculo(s) voltaram para fora do movimento.")
                           : QStringLiteral("Participação retirada: %1 vínculo(s) voltaram para fora do movimento."))
                 .arg(Vinculos);
    QStringList apagados;
    if (Fechamento())
        apagados << QStringLiteral("os valores calculados da rescisão");
    if (!Complementos.isEmpty())
        apagados << QStringLiteral("%1 complemento(s) de saldo de %2 vínculo(s) (%3)")
                        .arg(QuantidadeComplementos())
                        .arg(Complementos.size())
                        .arg(Moeda(TotalComplementos()));
    if (Alteracoes > 0)
        apagados << QStringLiteral("%1 alteração(ões) cadastral(is)").arg(Alteracoes);
    if (!apagados.isEmpty())
        texto << QStringLiteral("Apagados: ") + apagados.join(QStringLiteral("; ")) + QLatin1Char('.');
    return texto.join(QLatin1Char('\n'));
}
