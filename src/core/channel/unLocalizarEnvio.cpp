#include "channel/unLocalizarEnvio.h"

#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace LocalizarEnvio {

namespace {

QList<TEnvioLocalizado> Procurar(TDBUtils& conexao, const QString& tabela, const QString& coluna, qint64 numero)
{
    auto dados = conexao.OpenQuery(
        QStringLiteral("SELECT TIPARQ.DE_ARQUIVO, PROT.NU_ARQUIVO, PROT.CO_PROTOCOLO, PROT.DT_ENVIO_PROTOCOLO, "
                       "ENV.NU_INSCRICAO_ENVIO FROM ")
        + tabela
        + QStringLiteral(" ENV JOIN SFGTBG13_PROTOCOLO PROT ON PROT.CO_PROTOCOLO = ENV.CO_PROTOCOLO "
                         "AND PROT.DT_ENVIO_PROTOCOLO = ENV.DT_ENVIO_PROTOCOLO "
                         "JOIN SFGTBT12_TIPO_ARQUIVO TIPARQ ON TIPARQ.NU_ARQUIVO = PROT.NU_ARQUIVO WHERE ENV.")
        + coluna + QStringLiteral(" = ") + Sql::Inteiro(numero)
        + QStringLiteral(" AND PROT.NU_ARQUIVO IN (3, 6, 7, 9) ORDER BY TIPARQ.DE_ARQUIVO, PROT.DT_ENVIO_PROTOCOLO, "
                         "PROT.CO_PROTOCOLO, ENV.NU_TIPO_INSCRICAO_ENVIO, ENV.NU_INSCRICAO_ENVIO"));
    QList<TEnvioLocalizado> encontrados;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TEnvioLocalizado e;
        e.TipoArquivo = dados->Field(0).AsString().trimmed();
        e.NumeroArquivo = dados->Field(1).AsInteger();
        e.Protocolo = dados->Field(2).AsString().trimmed();
        e.Envio = dados->Field(3).AsDateTime();
        e.Inscricao = dados->Field(4).AsInt64();
        const bool repetido = !encontrados.isEmpty() && encontrados.last().Protocolo == e.Protocolo
            && encontrados.last().Envio == e.Envio;
        if (!repetido)
            encontrados << e;
    }
    return encontrados;
}

}  // namespace

QList<TEnvioLocalizado> PorInscricao(TDBUtils& conexao, qint64 inscricao)
{
    return Procurar(conexao, QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), QStringLiteral("NU_INSCRICAO_ENVIO"), inscricao);
}

QList<TEnvioLocalizado> PorPIS(TDBUtils& conexao, qint64 pis)
{
    return Procurar(conexao, QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"), QStringLiteral("NU_PIS_ENVIO"), pis);
}

}  // namespace LocalizarEnvio
