#include "persistence/unMensagensPrograma.h"

#include <QRegularExpression>
#include <QStringList>

#include "base/unErros.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTResultSet.h"
#include "persistence/unTransacao.h"

namespace MensagensPrograma {

QMap<int, QString> Ler(const QString& script)
{
    static const QRegularExpression linha(QStringLiteral(
        "^INSERT INTO SFGTBT13_MENSAGEM_SISTEMA \\(NU_MENSAGEM, DE_MENSAGEM\\) VALUES \\((\\d+), '(.*)'\\);\\s*$"));
    QMap<int, QString> mensagens;
    for (const QString& texto : script.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch achado = linha.match(texto);
        if (achado.hasMatch())
            mensagens.insert(achado.captured(1).toInt(), achado.captured(2).replace(QStringLiteral("''"),
                                                                                   QStringLiteral("'")));
    }
    return mensagens;
}

int Sincronizar(TDBUtils& conexao)
{
    const QMap<int, QString> programa = Ler(QString::fromUtf8(TextoMensagensPrograma));
    int gravadas = 0;
    try {
        QMap<int, QString> banco;
        auto dados = conexao.OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA"));
        for (dados->First(); !dados->Eof(); dados->Next())
            banco.insert(dados->Field(0).AsInteger(), dados->Field(1).AsString().trimmed());
        TEscopoTransacao transacao(conexao);
        for (auto it = programa.cbegin(); it != programa.cend(); ++it) {
            const auto atual = banco.constFind(it.key());
            if (atual != banco.cend() && *atual == it.value().trimmed())
                continue;
            conexao.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) "
                                           "VALUES (%1, %2) MATCHING (NU_MENSAGEM)")
                                .arg(Sql::Inteiro(it.key()), Sql::Texto(it.value())));
            ++gravadas;
        }
        transacao.Confirmar();
    } catch (const EErro&) {
        return 0;  // logged by the access layer; the database's own texts stay
    }
    return gravadas;
}

}  // namespace MensagensPrograma
