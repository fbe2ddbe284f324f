#include "channel/unEnvioPendente.h"

#include "base/unSistema.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace EnvioPendente {

namespace {

const QString Tabela = QStringLiteral("SFGTBG91_ENVIO_PENDENTE");

TDBUtils& Conexao(TDBUtils* conexao)
{
    if (conexao)
        return *conexao;
    return Sistema::ConexaoAuxiliar ? *Sistema::ConexaoAuxiliar : *Sistema::Conexao;
}

// A database restored from an older layout has no such table.
bool TemTabela(TDBUtils& conexao)
{
    return !conexao
                .OpenQuery(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ") + Sql::Texto(Tabela))
                ->IsEmpty();
}

}  // namespace

void Registrar(const QString& identificador, const QString& arquivo, int tipoArquivo, TDBUtils* conexao)
{
    TDBUtils& banco = Conexao(conexao);
    if (!TemTabela(banco))
        return;
    // A record of the same file from a run that died goes: this one replaces it.
    banco.ExecSQL(QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                  + Sql::Texto(identificador));
    banco.ExecSQL(QStringLiteral("INSERT INTO ") + Tabela
                  + QStringLiteral(" (NU_IDENTIFICADOR_ARQUIVO, NO_ARQUIVO, NU_ARQUIVO, TS_INICIO) VALUES (")
                  + Sql::Texto(identificador) + QStringLiteral(", ") + Sql::Texto(arquivo.right(255))
                  + QStringLiteral(", ") + Sql::Inteiro(tipoArquivo) + QStringLiteral(", ")
                  + Sql::DataHora(Datas::Agora(), true) + QLatin1Char(')'));
}

void Esquecer(const QString& identificador, TDBUtils* conexao)
{
    TDBUtils& banco = Conexao(conexao);
    if (TemTabela(banco))
        banco.ExecSQL(QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                      + Sql::Texto(identificador));
}

QList<TEnvioPendente> Pendentes(int tipoArquivo, TDBUtils* conexao)
{
    TDBUtils& banco = Conexao(conexao);
    QList<TEnvioPendente> pendentes;
    if (!TemTabela(banco))
        return pendentes;
    auto dados = banco.OpenQuery(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NO_ARQUIVO, NU_ARQUIVO, TS_INICIO FROM ")
                                 + Tabela + QStringLiteral(" WHERE NU_ARQUIVO = ") + Sql::Inteiro(tipoArquivo)
                                 + QStringLiteral(" ORDER BY TS_INICIO"));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TEnvioPendente p;
        p.Identificador = dados->Field(0).AsString().trimmed();
        p.Arquivo = dados->Field(1).AsString().trimmed();
        p.TipoArquivo = dados->Field(2).AsInteger();
        p.Inicio = dados->Field(3).AsDateTime();
        pendentes << p;
    }
    return pendentes;
}

void EsquecerTodos(int tipoArquivo, TDBUtils* conexao)
{
    TDBUtils& banco = Conexao(conexao);
    if (TemTabela(banco))
        banco.ExecSQL(QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE NU_ARQUIVO = ")
                      + Sql::Inteiro(tipoArquivo));
}

}  // namespace EnvioPendente
