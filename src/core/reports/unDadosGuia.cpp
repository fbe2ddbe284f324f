#include "reports/unDadosGuia.h"

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace Guia {

namespace {

// The order columns a caller may name: a column of the table, nothing else.
QString ColunaSegura(const QString& coluna)
{
    const QString limpa = coluna.trimmed();
    for (QChar c : limpa)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ')))
            return QString();
    const QStringList partes = limpa.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.size() > 2 || (partes.size() == 2 && partes[1].toUpper() != QLatin1String("ASC")
                              && partes[1].toUpper() != QLatin1String("DESC")))
        return QString();
    return partes.join(QLatin1Char(' '));
}

const QString SelectCabecalho = QStringLiteral(
    "SELECT GUIAEMP.CO_BARRAS, GUIAEMP.NU_TIPO_INSCRICAO_GUIA, GUIAEMP.NU_INSCRICAO_GUIA, "
    "GUIAEMP.NO_RAZAO_SOCIAL, GUIAEMP.DE_LOGRADOURO, GUIAEMP.NO_BAIRRO, GUIAEMP.NO_LOCALIDADE, "
    "GUIAEMP.NU_DDD, GUIAEMP.NU_TELEFONE, GUIAEMP.NU_CEP, GUIAEMP.SG_UF_GUIA_TOTALIZADORA, "
    "GUIAEMP.NU_FPAS_GUIA, GUIAEMP.NU_SIMPLES_GUIA, GUIAEMP.NU_CNAE_GUIA, GUIAEMP.NU_BANCO, "
    "GUIAEMP.NU_AGENCIA, GUIAEMP.DT_RECOLHIMENTO, GUIAEMP.DT_QUITACAO, GUIAEMP.DT_PROCESSAMENTO "
    "FROM SFGTBG08_GUIA_TOTALIZADORA GUIAEMP ");

const QString SelectDetalhe = QStringLiteral(
    "SELECT GUIATRA.*, GUIATOT.NU_TIPO_INSCRICAO_GUIA, GUIATOT.NU_INSCRICAO_GUIA, GUIATOT.DT_QUITACAO, "
    "GUIATOT.DT_PROCESSAMENTO "
    "FROM SFGTBG09_GUIA_INDIVIDUAL GUIATRA "
    "JOIN SFGTBG08_GUIA_TOTALIZADORA GUIATOT ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS ");

}  // namespace

QString CodigoBarrasDaLinha(const QString& linha)
{
    QString codigo;
    for (qsizetype i = 0; i < linha.size(); ++i)
        if ((i + 1) % 12 != 0)
            codigo += linha.at(i);
    return codigo;
}

QString Identificador(const QString& linha)
{
    return CodigoBarrasDaLinha(linha).mid(27, 17).trimmed();
}

QStringList GruposLinha(const QString& linha)
{
    return {linha.mid(0, 12), linha.mid(12, 12), linha.mid(24, 12), linha.mid(36, 12)};
}

QString BancoAgencia(const QString& banco, const QString& agencia)
{
    QString a = agencia.trimmed();
    if (!a.isEmpty())
        a.insert(a.size() - 1, QLatin1Char('-'));
    return banco.trimmed().rightJustified(3, QLatin1Char('0')) + QLatin1Char('/')
           + a.rightJustified(6, QLatin1Char('0'));
}

QString InscricaoGuia(int tipo, qint64 numero)
{
    if (tipo == 1)
        return Utilitarios().FormatarCNPJ(QString::number(numero));
    if (tipo == 2)
        return QString::number(numero).rightJustified(12, QLatin1Char('0'));
    return QString::number(numero);
}

QString ChaveDetalhe(qint64 pis, TDateTime admissao, int categoria)
{
    return QString::number(pis) + Datas::ParaQDate(admissao).toString(QStringLiteral("yyyy-MM-dd"))
           + QString::number(categoria);
}

QString SomaValores(const QString& p)
{
    QStringList parcelas;
    for (const char* sufixo : {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"}) {
        const QString s = QLatin1String(sufixo);
        const QString cntro = s == QLatin1String("ANTERIOR_RESCISAO") ? QStringLiteral("ANTERIOR_RSCSO") : s;
        for (const QString& coluna : {QStringLiteral("VR_DEPOSITO_") + s, QStringLiteral("VR_JAM_") + s,
                                      QStringLiteral("VR_MULTA_") + s, QStringLiteral("VR_CNTRO_") + s,
                                      QStringLiteral("VR_MULTA_CNTRO_") + cntro})
            parcelas << QStringLiteral("COALESCE(") + p + coluna + QStringLiteral(", 0)");
    }
    return parcelas.join(QStringLiteral(" + "));
}

const QStringList& TGradeValores::Linhas()
{
    static const QStringList linhas{QStringLiteral("Remuneração/Saldo"), QStringLiteral("Depósito"),
                                    QStringLiteral("JAM"), QStringLiteral("Encargos"),
                                    QStringLiteral("Contrib.Social")};
    return linhas;
}

const QStringList& TGradeValores::Componentes()
{
    static const QStringList componentes{QStringLiteral("Mês Anterior a Rescisão"), QStringLiteral("Mês Rescisão"),
                                         QStringLiteral("Aviso Prévio Indenizado"),
                                         QStringLiteral("Multa Rescisória")};
    return componentes;
}

double TGradeValores::Trabalhador() const
{
    double soma = 0;
    for (int c = 0; c < 4; ++c)
        soma += Valor[1][c] + Valor[2][c];
    return soma;
}

double TGradeValores::Empresa() const
{
    double soma = 0;
    for (int l = 1; l < 5; ++l)
        for (int c = 0; c < 4; ++c)
            soma += Valor[l][c];
    return soma;
}

TGradeValores GradeValores(const TResultSet& d)
{
    // The columns of each component by their suffix; the late fine on the
    // social contribution of the month before is named in short.
    static const char* const sufixos[4] = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
    static const char* const remuneracoes[4] = {"VR_REMUNERACAO_ANTERIOR_RSCSO", "VR_REMUNERACAO_RESCISAO",
                                                "VR_AVISO_PREVIO", "VR_MULTA_RESCISORIA"};
    auto valor = [&d](const QString& coluna) { return d.FieldByName(coluna).AsFloat(); };
    TGradeValores grade;
    for (int c = 0; c < 4; ++c) {
        const QString s = QLatin1String(sufixos[c]);
        const QString cntro = c == 0 ? QStringLiteral("ANTERIOR_RSCSO") : s;
        grade.Valor[0][c] = valor(QLatin1String(remuneracoes[c]));
        grade.Valor[1][c] = valor(QStringLiteral("VR_DEPOSITO_") + s);
        grade.Valor[2][c] = valor(QStringLiteral("VR_JAM_") + s);
        grade.Valor[3][c] = valor(QStringLiteral("VR_MULTA_") + s) + valor(QStringLiteral("VR_MULTA_CNTRO_") + cntro);
        grade.Valor[4][c] = valor(QStringLiteral("VR_CNTRO_") + s);
    }
    return grade;
}

std::unique_ptr<TResultSet> Cabecalhos(const TListaDadoEmpresa& lista, const QString& colunaOrdem)
{
    QStringList condicoes;
    for (const TDadoEmpresa& dado : lista)
        condicoes << QStringLiteral("GUIAEMP.CO_BARRAS = ") + Sql::Texto(dado.Chave);
    if (condicoes.isEmpty())
        return std::make_unique<TResultSet>();
    QString sql = SelectCabecalho + QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" OR "));
    const QString ordem = ColunaSegura(colunaOrdem);
    sql += QStringLiteral(" ORDER BY ")
           + (ordem.isEmpty() ? QStringLiteral("GUIAEMP.CO_BARRAS") : QStringLiteral("GUIAEMP.") + ordem)
           + QStringLiteral(", GUIAEMP.CO_BARRAS");
    return Sistema::Conexao->OpenQuery(sql);
}

std::unique_ptr<TResultSet> Cabecalho(const QString& chave)
{
    return Sistema::Conexao->OpenQuery(SelectCabecalho + QStringLiteral("WHERE GUIAEMP.CO_BARRAS = ")
                                       + Sql::Texto(chave.trimmed()));
}

std::unique_ptr<TResultSet> Detalhes(const QString& chave, const QStringList* chavesVinculo,
                                     const QString& colunaOrdem)
{
    QString sql = SelectDetalhe + QStringLiteral("WHERE GUIATRA.CO_BARRAS = ") + Sql::Texto(chave.trimmed());
    if (chavesVinculo) {
        QStringList literais;
        for (const QString& c : *chavesVinculo)
            literais << Sql::Texto(c);
        if (literais.isEmpty())
            return std::make_unique<TResultSet>();
        sql += QStringLiteral(" AND CAST(GUIATRA.NU_PIS_GUIA AS VARCHAR(11)) || CAST(GUIATRA.DT_ADMISSAO_GUIA AS "
                              "VARCHAR(10)) || CAST(GUIATRA.NU_CATEGORIA_GUIA AS VARCHAR(1)) IN (")
               + literais.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString ordem = ColunaSegura(colunaOrdem);
    sql += QStringLiteral(" ORDER BY ")
           + (ordem.isEmpty() ? QStringLiteral("GUIATRA.NO_EMPREGADO") : QStringLiteral("GUIATRA.") + ordem)
           + QStringLiteral(", GUIATRA.NU_PIS_GUIA, GUIATRA.DT_ADMISSAO_GUIA, GUIATRA.NU_CATEGORIA_GUIA");
    return Sistema::Conexao->OpenQuery(sql);
}

std::unique_ptr<TResultSet> DetalhesQuitados(const TChaveVinculo& v)
{
    return Sistema::Conexao->OpenQuery(
        SelectDetalhe + QStringLiteral("WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = ") + Sql::Inteiro(v.TipoInscricao)
        + QStringLiteral(" AND GUIATOT.NU_INSCRICAO_GUIA = ") + Sql::Inteiro(v.Inscricao)
        + QStringLiteral(" AND GUIATRA.NU_PIS_GUIA = ") + Sql::Inteiro(v.PIS)
        + QStringLiteral(" AND GUIATRA.NU_CATEGORIA_GUIA = ") + Sql::Inteiro(v.Categoria)
        + QStringLiteral(" AND GUIATRA.DT_ADMISSAO_GUIA = ") + Sql::Data(v.Admissao)
        + QStringLiteral(" AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL "
                         "ORDER BY GUIATOT.DT_QUITACAO DESC, GUIATRA.CO_BARRAS"));
}

TListaDadoEmpresa ListaGuias(int tipo, qint64 inscricao)
{
    QString sql = QStringLiteral("SELECT TOT.CO_BARRAS, SUM(") + SomaValores(QStringLiteral("IND."))
                  + QStringLiteral(") AS VALOR_TOTAL, COUNT(IND.NU_PIS_GUIA) AS TRABALHADORES "
                                   "FROM SFGTBG08_GUIA_TOTALIZADORA TOT "
                                   "LEFT JOIN SFGTBG09_GUIA_INDIVIDUAL IND ON IND.CO_BARRAS = TOT.CO_BARRAS ");
    if (tipo > 0)
        sql += QStringLiteral("WHERE TOT.NU_TIPO_INSCRICAO_GUIA = ") + Sql::Inteiro(tipo)
               + QStringLiteral(" AND TOT.NU_INSCRICAO_GUIA = ") + Sql::Inteiro(inscricao) + QLatin1Char(' ');
    sql += QStringLiteral("GROUP BY TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, TOT.CO_BARRAS "
                          "ORDER BY TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, TOT.CO_BARRAS");
    auto dados = Sistema::Conexao->OpenQuery(sql);
    TListaDadoEmpresa lista;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TDadoEmpresa dado;
        dado.Chave = dados->Field(0).AsString().trimmed();
        dado.Total = dados->Field(1).AsFloat();
        dado.Trabalhadores = dados->Field(2).AsInteger();
        lista << dado;
    }
    return lista;
}

}  // namespace Guia
