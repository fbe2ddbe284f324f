#include "reports/unDadosListagens.h"

#include <QDate>
#include <QRegularExpression>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "indices/unIndices.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "registry/unTrabalhador.h"

namespace Listagem {

namespace {

QString DataBr(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Replaces the placeholders "&" one by one from the left.
QString Preencher(QString texto, const QStringList& argumentos)
{
    for (const QString& argumento : argumentos) {
        const qsizetype i = texto.indexOf(QLatin1Char('&'));
        if (i < 0)
            break;
        texto.replace(i, 1, argumento);
    }
    return texto;
}

// " AND (coluna = a OR coluna = b)"; for an empty list a condition nothing meets.
QString FiltroLista(const QString& coluna, const std::optional<QList<qint64>>& numeros)
{
    if (!numeros)
        return QString();
    if (numeros->isEmpty())
        return QStringLiteral(" AND 1 = 0");
    QStringList partes;
    for (qint64 n : *numeros)
        partes << coluna + QStringLiteral(" = ") + Sql::Inteiro(n);
    return QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString Ordenar(const QString& fixo, const QString& ordem)
{
    const QString segura = OrdemSegura(ordem);
    if (fixo.isEmpty())
        return segura.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + segura;
    return QStringLiteral(" ORDER BY ") + fixo + (segura.isEmpty() ? QString() : QStringLiteral(", ") + segura);
}

TDBUtils& Conexao()
{
    return *Sistema::Conexao;
}

}  // namespace

QString InscricaoPorTipo(int tipo, const QString& numero)
{
    const QString digitos = Utilitarios().SomenteDigitos(numero);
    if (tipo == 1)
        return Utilitarios().FormatarCNPJ(digitos);
    // A CEI has 12 digits; a register that keeps every registration with 14
    // pads it with two more zeros in front, which are no part of it.
    if (tipo == 2)
        return (digitos.size() > 12 && digitos.left(digitos.size() - 12).toLongLong() == 0 ? digitos.right(12) : digitos)
            .rightJustified(12, QLatin1Char('0'));
    return numero.trimmed();
}

QString Pis(const QString& numero)
{
    const QString digitos = Utilitarios().SomenteDigitos(numero);
    if (digitos.isEmpty() || digitos.toLongLong() == 0)
        return QString();
    const QString d = digitos.rightJustified(11, QLatin1Char('0'));
    return d.left(3) + QLatin1Char('.') + d.mid(3, 5) + QLatin1Char('.') + d.mid(8, 2) + QLatin1Char('-') + d.mid(10);
}

QString Telefone(const QString& ddd, const QString& numero)
{
    if (ddd.trimmed().isEmpty() && numero.trimmed().isEmpty())
        return QString();
    return QLatin1Char('(') + ddd.trimmed().rightJustified(4, QLatin1Char('0')) + QLatin1Char(')') + numero.trimmed();
}

QString Cep(const QString& cep)
{
    const QString d = Utilitarios().SomenteDigitos(cep);
    if (d.isEmpty())
        return QString();
    const QString c = d.rightJustified(8, QLatin1Char('0'));
    return c.left(2) + QLatin1Char('.') + c.mid(2, 3) + QLatin1Char('-') + c.mid(5);
}

QString OrdemSegura(const QString& ordem)
{
    static const QRegularExpression valida(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|DESC|asc|desc))?\\s*"
                       "(,\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(ASC|DESC|asc|desc))?\\s*)*$"));
    return valida.match(ordem).hasMatch() ? ordem.simplified() : QString();
}

QPair<QDate, QDate> JanelaPagamento(TDateTime edital)
{
    const QDate data = Datas::ParaQDate(edital);
    const QDate inicio(data.year(), data.month(), 10);
    const QDate seguinte = inicio.addMonths(1);
    return {inicio, QDate(seguinte.year(), seguinte.month(), 9)};
}

namespace {

// "NNN - text", and for a rule whose message alone does not say what to type
// (the worker's name), what the rule asks for: the screen's own words.
QString ComNumero(int numero, const QString& texto)
{
    QString mensagem = QString::number(numero) + QStringLiteral(" - ") + texto;
    if (numero == 93)
        mensagem += QLatin1Char(' ') + TTrabalhador::RegraNome();
    return mensagem;
}

}  // namespace

QString MensagemCarga(int numero, const QString& descricao, const QString& conteudo, TDateTime edital)
{
    QString texto = descricao;
    // Without an edition there is no window to show, only where to load one.
    if (numero == 201 && !(edital > 0)) {
        texto = Preencher(texto, {QString()}).trimmed();
        if (texto.endsWith(QLatin1Char(':')))
            texto.chop(1);
        return QString::number(numero) + QStringLiteral(" - ") + texto + TextoJanelaPagamento(edital, true);
    }
    if (numero == 201) {
        const auto janela = JanelaPagamento(edital);
        texto = Preencher(texto, {DataBr(janela.first) + QStringLiteral(" à ") + DataBr(janela.second)});
    } else if (numero == 372) {
        const QString c = conteudo.trimmed();
        texto = Preencher(texto, {c.mid(0, 2) + QLatin1Char('/') + c.mid(2, 4), Utilitarios().DataParaTexto(edital)});
    }
    return ComNumero(numero, texto);
}

QString MensagemFechamento(int numero, const QString& descricao, TDateTime edital)
{
    QString texto = descricao;
    if (numero == 201 && !(edital > 0))
        return QString::number(numero) + QStringLiteral(" - ") + texto + TextoJanelaPagamento(edital, true);
    if (numero == 201) {
        const auto janela = JanelaPagamento(edital);
        texto += QStringLiteral("(entre ") + DataBr(janela.first) + QStringLiteral(" e ") + DataBr(janela.second)
                 + QLatin1Char(')');
    }
    return ComNumero(numero, texto);
}

QStringList OcorrenciasConta(int situacaoPis, int situacaoConta, const QString& nomeSaldo,
                             const QString& nomeCadastro)
{
    QStringList codigos;
    const bool iguais = nomeSaldo.trimmed().toUpper() == nomeCadastro.trimmed().toUpper();
    if (situacaoPis == 1 && !iguais)
        codigos << QStringLiteral("0233");
    else if (situacaoPis == 2 && iguais)
        codigos << QStringLiteral("0234");
    if (situacaoConta >= 1 && situacaoConta <= 3)
        codigos << QStringLiteral("023%1").arg(4 + situacaoConta);
    return codigos;
}

QString QuebrarMotivo(const QString& texto)
{
    QString resultado = texto;
    resultado.replace(QRegularExpression(QStringLiteral("MOTIVO:"), QRegularExpression::CaseInsensitiveOption),
                      QStringLiteral("\nMOTIVO"));
    return resultado;
}

QString ChaveIdentificacao(const QString& chave)
{
    const QString c = chave.trimmed();
    if (c.isEmpty())
        return QString();  // a worker the bank gave no key
    const QList<int> partes = c.size() == 22 ? QList<int>{1, 11, 8, 2} : QList<int>{2, 11, 8, 2};
    QStringList grupos;
    qsizetype inicio = 0;
    for (int tamanho : partes) {
        grupos << c.mid(inicio, tamanho);
        inicio += tamanho;
    }
    return grupos.join(QLatin1Char('-'));
}

QString LinhaDigitavelEmBlocos(const QString& linha)
{
    const QString l = linha.trimmed();
    QStringList blocos;
    for (int i = 0; i < 4; ++i)
        blocos << l.mid(i * 12, 11) + QLatin1Char(' ') + l.mid(i * 12 + 11, 1);
    return blocos.join(QLatin1Char(' '));
}

QString TextoMensagem(int numero)
{
    auto dados = Conexao().OpenQuery(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ")
                                     + Sql::Inteiro(numero));
    return dados->IsEmpty() ? QString() : dados->Field(0).AsString().trimmed();
}

std::unique_ptr<TResultSet> Trabalhadores(const QString& ordem)
{
    return Conexao().OpenQuery(
        QStringLiteral("SELECT DISTINCT EMP.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, "
                       "CAST(EMP.NU_INSCRICAO AS VARCHAR(14)) AS NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, "
                       "CAST(TRAB.NU_PIS AS VARCHAR(11)) AS PIS_EMPREGADO, TRAB.NO_EMPREGADO, "
                       "TRAB.NU_CTPS AS NU_CTPS_EMPREGADO, TRAB.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, "
                       "TRAB.DT_NASCIMENTO AS DT_NASCIMENTO_EMPREGADO, VINC.NU_CATEGORIA AS CATEGORIA, "
                       "VINC.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, VINC.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, "
                       "VINC.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, VINC.DT_OPCAO AS DT_OPCAO_VINCULO, "
                       "VINC.NU_INSCRICAO_TMDR AS NU_INSCRICAO_TMDR_VINCULO, VINC.IC_AVISO_PREVIO, "
                       "VINC.DT_MOVIMENTACAO_VINCULO "
                       "FROM SFGTBG03_EMPREGADO TRAB "
                       "LEFT JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_PIS = TRAB.NU_PIS "
                       "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
                       "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO")
        + Ordenar(QString(), ordem.isEmpty() ? QStringLiteral("TP_INSCRICAO, NU_INSCRICAO, PIS_EMPREGADO") : ordem));
}

QString OrdemTrabalhadores(const QString& ordemEmpresas, const QString& colunaTrabalhador)
{
    QString ordem = ordemEmpresas.trimmed();
    static const QRegularExpression colunaEmpresa(
        QStringLiteral("(?<![\\w.])(NU_TIPO_INSO_EMPRA|NU_INSCRICAO|NO_RAZAO_SOCIAL)\\b"));
    ordem.replace(colunaEmpresa, QStringLiteral("EMP.\\1"));
    QStringList partes;
    if (!ordem.isEmpty())
        partes << ordem;
    if (!ordem.contains(QLatin1String("EMP.NU_INSCRICAO")))
        partes << QStringLiteral("EMP.NU_TIPO_INSO_EMPRA,EMP.NU_INSCRICAO");
    if (!colunaTrabalhador.isEmpty())
        partes << colunaTrabalhador;
    return partes.join(QLatin1Char(','));
}

std::unique_ptr<TResultSet> AlteracoesCadastrais()
{
    return Conexao().OpenQuery(QStringLiteral(
        "SELECT EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO AS DE_CONTEUDO_NOVO, ALT.NU_TIPO_INSO_EMPRA, "
        "ALT.NU_INSCRICAO, ALT.NU_PIS, ALT.NU_CATEGORIA, ALT.DT_ADMISSAO_VINCULO, ALT.NU_TIPO_ALTERACAO, "
        "ALT.DE_CONTEUDO_ANTERIOR, ALT.IC_CONFIRMACAO, "
        "CAST(ALT.NU_EMPRESA_TIRVA_ALT_CADASTRAL AS VARCHAR(14)) AS NU_EMPRESA_TIRVA_ALT_CADASTRAL, "
        "CAST(ALT.NU_EMPREGADO_TIRVA_ALT_CDSTL AS VARCHAR(11)) AS NU_EMPREGADO_TIRVA_ALT_CDSTL "
        "FROM SFGTBG05_ALTERACAO_CADASTRAL ALT "
        "JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = ALT.NU_TIPO_INSO_EMPRA "
        "AND EMP.NU_INSCRICAO = ALT.NU_INSCRICAO "
        "JOIN SFGTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = ALT.NU_PIS "
        "WHERE ALT.IC_CONFIRMACAO = 'S' "
        "ORDER BY ALT.NU_INSCRICAO, TRAB.NO_EMPREGADO"));
}

std::unique_ptr<TResultSet> OcorrenciasSaldo(const TChaveVinculo* vinculo)
{
    QString sql = QStringLiteral(
        "SELECT CTA.NU_TIPO_INSO_EMPRA, CAST(CTA.NU_INSCRICAO AS VARCHAR(14)) AS NU_INSCRICAO, "
        "CAST(CTA.NU_EMPRESA_TIRVA AS VARCHAR(14)) AS NU_EMPRESA_TIRVA, CTA.NU_SITUACAO_CONTA_EMPRESA, "
        "EMP.NO_RAZAO_SOCIAL, SIT.DE_SITUACAO_CONTA_EMPRESA, CTA.NO_EMPREGADO AS NOMESALDO, CTA.NU_PIS, "
        "CASE WHEN CTA.NU_EMPREGADO_TIRVA = 0 THEN '' ELSE CAST(CTA.NU_EMPREGADO_TIRVA AS VARCHAR(11)) END "
        "AS NU_EMPREGADO_TIRVA, CTA.NU_SITUACAO_PIS, CTA.NU_SITUACAO_CONTA_EMPREGADO, TRAB.NO_EMPREGADO AS NOMECAD "
        "FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTA "
        "JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = CTA.NU_TIPO_INSO_EMPRA "
        "AND EMP.NU_INSCRICAO = CTA.NU_INSCRICAO "
        "LEFT JOIN SFGTBT19_TPO_STCO_CONTA_EMPRESA SIT ON SIT.NU_SITUACAO_CONTA_EMPRESA = CTA.NU_SITUACAO_CONTA_EMPRESA "
        "LEFT JOIN SFGTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = CTA.NU_PIS "
        "JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = CTA.NU_TIPO_INSO_EMPRA "
        "AND VINC.NU_INSCRICAO = CTA.NU_INSCRICAO AND VINC.NU_PIS = CTA.NU_PIS "
        "AND VINC.NU_CATEGORIA = CTA.NU_CATEGORIA AND VINC.DT_ADMISSAO_VINCULO = CTA.DT_ADMISSAO_VINCULO "
        "WHERE VINC.IC_ESTADO_MOVIMENTO NOT IN (2, 3) AND ("
        "(COALESCE(CTA.NU_SITUACAO_CONTA_EMPRESA, 0) = 0 AND CTA.NU_SITUACAO_PIS = 1 "
        "AND UPPER(TRIM(CTA.NO_EMPREGADO)) <> UPPER(TRIM(TRAB.NO_EMPREGADO))) "
        "OR (CTA.NU_SITUACAO_PIS = 2 AND UPPER(TRIM(CTA.NO_EMPREGADO)) = UPPER(TRIM(TRAB.NO_EMPREGADO))) "
        "OR CTA.NU_SITUACAO_CONTA_EMPREGADO IN (1, 2, 3) OR CTA.NU_SITUACAO_CONTA_EMPRESA > 0) ");
    if (vinculo)
        sql += QStringLiteral("AND ") + vinculo->Condicao(QStringLiteral("CTA.")) + QLatin1Char(' ');
    sql += QStringLiteral("ORDER BY CTA.NU_TIPO_INSO_EMPRA, CTA.NU_INSCRICAO, CTA.NU_PIS");
    return Conexao().OpenQuery(sql);
}

std::unique_ptr<TResultSet> ArquivosEnviados(int tipoArquivo, const QString& protocolo, const QString& ordem,
                                             const std::optional<QList<qint64>>& empresas)
{
    QString sql = QStringLiteral(
        "SELECT EMP.CO_PROTOCOLO, EMP.NU_TIPO_INSCRICAO_ENVIO, EMP.DT_ENVIO_PROTOCOLO, "
        "CAST(EMP.NU_INSCRICAO_ENVIO AS VARCHAR(14)) AS NU_INSCRICAO_ENVIO, EMP.NO_RAZAO_SOCIAL, "
        "EMP.VR_TOTAL_RECOLHIDO, TRAB.NO_EMPREGADO, TRAB.NU_PIS_ENVIO, TRAB.DT_ADMISSAO_ENVIO, "
        "TRAB.NU_CATEGORIA_ENVIO, TRAB.DT_MOVIMENTACAO, TRAB.VR_TOTAL_RECOLHIDO AS VR_RECOLHIDO, "
        "CASE EMP.NU_TIPO_INSCRICAO_ENVIO WHEN 1 THEN 'CNPJ' WHEN 2 THEN 'CEI' END AS TIPO_INSCRICAO, "
        "TRAB.CO_MOVIMENTACAO "
        "FROM SFGTBG15_ENVIO_EMPRESA EMP "
        "JOIN SFGTBG13_PROTOCOLO PROT ON PROT.CO_PROTOCOLO = EMP.CO_PROTOCOLO "
        "AND PROT.DT_ENVIO_PROTOCOLO = EMP.DT_ENVIO_PROTOCOLO "
        "LEFT JOIN SFGTBG16_ENVIO_EMPREGADO TRAB ON TRAB.CO_PROTOCOLO = EMP.CO_PROTOCOLO "
        "AND TRAB.DT_ENVIO_PROTOCOLO = EMP.DT_ENVIO_PROTOCOLO "
        "AND TRAB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO "
        "AND TRAB.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO "
        "WHERE PROT.NU_ARQUIVO = ") + Sql::Inteiro(tipoArquivo);
    if (!protocolo.trimmed().isEmpty())
        sql += QStringLiteral(" AND PROT.CO_PROTOCOLO = ") + Sql::Texto(Utilitarios().RemoverPontos(protocolo.trimmed()));
    sql += FiltroLista(QStringLiteral("EMP.NU_INSCRICAO_ENVIO"), empresas);
    sql += Ordenar(QStringLiteral("EMP.DT_ENVIO_PROTOCOLO, EMP.CO_PROTOCOLO, EMP.NU_INSCRICAO_ENVIO"), ordem);
    return Conexao().OpenQuery(sql);
}

std::unique_ptr<TResultSet> SolicitacoesReenvio(int tipoArquivo, const QString& protocolo, const QString& ordem,
                                                const std::optional<QList<qint64>>& empresas)
{
    QString sql = QStringLiteral(
        "SELECT EMP.CO_PROTOCOLO, EMP.DT_ENVIO_PROTOCOLO, EMP.NU_TIPO_INSCRICAO_ENVIO, EMP.CO_BARRAS_ENVIO_EMPRESA, "
        "CAST(EMP.NU_INSCRICAO_ENVIO AS VARCHAR(14)) AS NU_INSCRICAO_ENVIO, EMP.DT_RECOLHIMENTO_ENVIO_EMPRESA, "
        "CASE EMP.NU_TIPO_INSCRICAO_ENVIO WHEN 1 THEN 'CNPJ' WHEN 2 THEN 'CEI' END AS TIPO_INSCRICAO "
        "FROM SFGTBG15_ENVIO_EMPRESA EMP "
        "JOIN SFGTBG13_PROTOCOLO PROT ON PROT.CO_PROTOCOLO = EMP.CO_PROTOCOLO "
        "WHERE PROT.NU_ARQUIVO = ") + Sql::Inteiro(tipoArquivo);
    if (!protocolo.trimmed().isEmpty())
        sql += QStringLiteral(" AND PROT.CO_PROTOCOLO = ") + Sql::Texto(Utilitarios().RemoverPontos(protocolo.trimmed()));
    sql += FiltroLista(QStringLiteral("EMP.NU_INSCRICAO_ENVIO"), empresas);
    sql += Ordenar(QString(), ordem);
    return Conexao().OpenQuery(sql);
}

std::unique_ptr<TResultSet> OcorrenciasChave(const QList<TSelecaoEmpresa>& empresas,
                                             const QList<TSelecaoTrabalhador>& trabalhadores, bool arquivoInteiro,
                                             const QString& ordem)
{
    QString sql = QStringLiteral(
        "SELECT RESP.NU_IDENTIFICADOR_ARQUIVO, RESP.NU_TIPO_INSCRICAO_RESPONSA, RESP.NU_INSCRICAO_RESPONSAVEL, "
        "RESP.TS_RETORNO_ARQUIVO, RESP.CO_MENSAGEM, RESP.DE_MENSAGEM, RESP.IC_ESTADO_HMLGO, "
        "TRIM(RESP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL_RESP, EMP.NU_IDENTIFICADOR_ARQUIVO AS ARQUIVO_EMP, "
        "EMP.NU_IDENTIFICADOR_GUIA, EMP.NU_TIPO_INSCRICAO_EMPRESA, EMP.NU_LINHA_ARQUIVO_EMPRESA, "
        "EMP.NU_INSCRICAO_EMPRESA, EMP.NU_ESTABELECIMENTO, TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL_EMP, "
        "EMP.CO_MENSAGEM AS CO_MSG_EMP, EMP.DE_MENSAGEM AS DE_MSG_EMP, TRAB.NU_IDENTIFICADOR_ARQUIVO AS ARQUIVO_TRAB, "
        "TRAB.NU_IDENTIFICADOR_GUIA AS GUIA_TRAB, TRAB.NU_PIS, TRAB.DT_ADMISSAO, TRAB.SG_BASE_DADOS, "
        "TRAB.NU_CATEGORIA, TRAB.NO_EMPREGADO, TRAB.NU_EMPREGADO, TRAB.CO_SAQUE, TRAB.DT_VALIDADE_GUIA, "
        "TRAB.CO_HOMOLOGACAO_TIRVA, TRAB.CO_MENSAGEM AS CO_MSG_TRAB, TRAB.DE_MENSAGEM AS DE_MSG_TRAB, "
        "TRAB.CO_MOVIMENTACAO, TRAB.DT_MOVIMENTACAO "
        "FROM SFGTBG19_RESPONSAVEL_HMLGO RESP "
        "LEFT JOIN SFGTBG20_EMPRESA_HMLGO EMP ON EMP.NU_IDENTIFICADOR_ARQUIVO = RESP.NU_IDENTIFICADOR_ARQUIVO "
        "LEFT JOIN SFGTBG21_EMPREGADO_HMLGO TRAB ON TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
        "AND TRAB.NU_LINHA_ARQUIVO_EMPRESA = EMP.NU_LINHA_ARQUIVO_EMPRESA WHERE ");
    if (!trabalhadores.isEmpty()) {
        QStringList linhas;
        for (const TSelecaoTrabalhador& t : trabalhadores)
            linhas << QStringLiteral("TRAB.NU_LINHA_ARQUIVO_EMPREGADO = ") + Sql::Inteiro(t.LinhaTrabalhador);
        sql += QLatin1Char('(') + linhas.join(QStringLiteral(" OR ")) + QStringLiteral(") AND EMP.NU_LINHA_ARQUIVO_EMPRESA = ")
               + Sql::Inteiro(trabalhadores.last().LinhaEmpresa) + QStringLiteral(" AND RESP.NU_IDENTIFICADOR_ARQUIVO = ")
               + Sql::Texto(trabalhadores.last().Arquivo);
    } else if (empresas.isEmpty()) {
        sql += QStringLiteral("1 = 0");
    } else if (arquivoInteiro) {
        sql += QStringLiteral("EMP.NU_IDENTIFICADOR_ARQUIVO = ") + Sql::Texto(empresas.last().Arquivo);
    } else {
        QStringList linhas;
        for (const TSelecaoEmpresa& e : empresas)
            linhas << QStringLiteral("EMP.NU_LINHA_ARQUIVO_EMPRESA = ") + Sql::Inteiro(e.LinhaEmpresa);
        sql += QLatin1Char('(') + linhas.join(QStringLiteral(" OR ")) + QStringLiteral(") AND EMP.NU_IDENTIFICADOR_ARQUIVO = ")
               + Sql::Texto(empresas.last().Arquivo);
    }
    sql += Ordenar(QString(), ordem.isEmpty() ? QStringLiteral("RESP.NU_IDENTIFICADOR_ARQUIVO, EMP.NU_LINHA_ARQUIVO_EMPRESA")
                                              : ordem);
    return Conexao().OpenQuery(sql);
}

}  // namespace Listagem
