// System messages: look the code up in SFGTBT13_MENSAGEM_SISTEMA, fill in the
// placeholders and hand the dialog to the installed presenter. Also the two
// values read from the parameter table and the database clock.

#include <QDate>
#include <cmath>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unTDBUtils.h"

namespace {

// Trailing blanks of a CHAR column are padding, not text.
QString SemBrancosFinais(QString texto)
{
    while (!texto.isEmpty() && texto.back() == QLatin1Char(' '))
        texto.chop(1);
    return texto;
}

// The number part of a code (its last four characters) when it is a plain
// number; empty otherwise, so nothing but digits ever reaches the statement.
QString NumeroMensagem(const QString& codigo)
{
    const QString numero = codigo.right(4).trimmed();
    if (numero.isEmpty())
        return QString();
    for (QChar c : numero)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return numero;
}

// Each argument takes the first "&" still in the text, so an argument that
// carries an "&" of its own is subject to the next replacement.
QString Preencher(QString texto, const QStringList& argumentos)
{
    for (const QString& argumento : argumentos) {
        const int posicao = texto.indexOf(QLatin1Char('&'));
        if (posicao < 0)
            break;
        texto.replace(posicao, 1, argumento);
    }
    return texto;
}

TDBUtils& ConexaoCompartilhada()
{
    if (!Sistema::Conexao)
        throw EBancoDados(QStringLiteral("Sem conexão com a base de dados"));
    return *Sistema::Conexao;
}

}  // namespace

QString TUtilitarios::TextoMensagem(const QString& codigo, const QStringList& argumentos,
                                    TTipoMensagem& tipo)
{
    if (codigo.trimmed().isEmpty())
        throw ENegocio(QStringLiteral("Código de mensagem inválida: ''"));

    QString texto;
    const QString numero = NumeroMensagem(codigo);
    try {
        std::unique_ptr<TResultSet> dados;
        if (!numero.isEmpty())
            dados = ConexaoCompartilhada().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM ")
                                                     + QStringLiteral("FROM  SFGTBT13_MENSAGEM_SISTEMA ")
                                                     + QStringLiteral("WHERE NU_MENSAGEM = ") + numero);
        if (dados && !dados->IsEmpty()) {
            const QString descricao = SemBrancosFinais(dados->FieldByName(QStringLiteral("DE_MENSAGEM")).AsString());
            texto = codigo.length() == 6 ? codigo + QStringLiteral(" - ") + descricao : descricao;
        } else {
            texto = QStringLiteral("Mensagem não encontrada - ") + codigo;
            tipo = TTipoMensagem::Erro;
        }
    } catch (const std::exception&) {
        // The failure itself is not shown; the user learns only that the base is unreachable.
        texto = QStringLiteral("Não foi possível acessar a base de dados");
        tipo = TTipoMensagem::Erro;
    }
    return Preencher(texto, argumentos);
}

TBotao TUtilitarios::ShowMessageArgs(const QString& codigo, TTipoMensagem tipo, const TBotoes& botoes,
                                     const QStringList& argumentos, TBotao padrao)
{
    const QString texto = TextoMensagem(codigo, argumentos, tipo);
    return Apresentador().Mostrar(texto, tipo, botoes, padrao);
}

TBotao TUtilitarios::ShowMessage(const QString& codigo, TTipoMensagem tipo, const TBotoes& botoes,
                                 TBotao padrao, const QString& argumento)
{
    // The one argument always fills the first placeholder, even when empty.
    return ShowMessageArgs(codigo, tipo, botoes, QStringList{argumento}, padrao);
}

void TUtilitarios::ShowSaveResult(const QString& prefixo, TResultadoGravacao resultado)
{
    QString numero;
    switch (resultado) {
    case TResultadoGravacao::Inclusao: numero = QStringLiteral("0078"); break;
    case TResultadoGravacao::Alteracao: numero = QStringLiteral("0001"); break;
    case TResultadoGravacao::Exclusao: numero = QStringLiteral("0068"); break;
    }
    ShowMessage(prefixo + numero, TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
}

QString TUtilitarios::VersionText(bool comData)
{
    auto dados = ConexaoCompartilhada().OpenQuery(QStringLiteral(
        "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA "
        "ORDER BY DT_VERSAO_SISTEMA DESC"));
    QString texto = dados->FieldByName(QStringLiteral("CO_VERSAO_SISTEMA")).AsString().trimmed()
                    + QLatin1Char(' ');
    if (comData && !dados->IsEmpty()) {
        const TCampo data = dados->FieldByName(QStringLiteral("DT_VERSAO_SISTEMA"));
        if (!data.IsNull())
            texto += QStringLiteral(" - ") + Datas::ParaQDate(data.AsDateTime()).toString(QStringLiteral("dd/MM/yyyy"));
    }
    return texto;
}

TDateTime TUtilitarios::DatabaseNow(bool comHora)
{
    auto dados = ConexaoCompartilhada().OpenQuery(
        QStringLiteral("Select current_timestamp AS DATA from rdb$database"));
    const TDateTime agora = dados->FieldByName(QStringLiteral("DATA")).AsDateTime();
    return comHora ? agora : std::floor(agora);
}
