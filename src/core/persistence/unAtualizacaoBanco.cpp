#include "persistence/unAtualizacaoBanco.h"

#include <algorithm>
#include <exception>

#include "base/unUtilitarios.h"
#include "persistence/unMensagensPrograma.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"

namespace {

QString NovaVersao(const char* versao, const char* data)
{
    // No WHERE clause: every row of the parameter table takes the new version.
    return QStringLiteral("UPDATE  SFGTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '%1' ,DT_VERSAO_SISTEMA = '%2'")
        .arg(QLatin1String(versao), QLatin1String(data));
}

// 2.0.2: the returned-file tables get wider line numbers and key, and their
// constraints are rebuilt around the new types.
const QStringList& EsquemaPasso1()
{
    static const QStringList comandos{
        QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO DROP CONSTRAINT PK_SFGTBG21_EMPREGADO_HMLGO"),
        QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO DROP CONSTRAINT FK_SFGTBG21_FK_SFGTBG_SFGTBG20"),
        QStringLiteral("ALTER TABLE SFGTBG20_EMPRESA_HMLGO DROP CONSTRAINT PK_SFGTBG20_EMPRESA_HMLGO"),
        QStringLiteral("ALTER TABLE SFGTBG20_EMPRESA_HMLGO DROP CONSTRAINT FK_SFGTBG20_FK_SFGTBG_SFGTBG19"),
        QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ALTER NU_LINHA_ARQUIVO_EMPREGADO TYPE NUMERIC(5, 0)"),
        QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ALTER NU_LINHA_ARQUIVO_EMPRESA TYPE NUMERIC(5, 0)"),
        QStringLiteral("ALTER TABLE SFGTBG20_EMPRESA_HMLGO ALTER NU_LINHA_ARQUIVO_EMPRESA TYPE NUMERIC(5, 0)"),
        QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ALTER CO_HOMOLOGACAO_TIRVA TYPE CHAR(23)"),
        QStringLiteral("ALTER TABLE \"SFGTBG20_EMPRESA_HMLGO\"  ADD CONSTRAINT \"PK_SFGTBG20_EMPRESA_HMLGO\" "
                       "PRIMARY KEY (\"NU_IDENTIFICADOR_ARQUIVO\", \"NU_LINHA_ARQUIVO_EMPRESA\")"),
        QStringLiteral("ALTER TABLE \"SFGTBG20_EMPRESA_HMLGO\"ADD CONSTRAINT \"FK_SFGTBG20_FK_SFGTBG_SFGTBG19\""
                       "FOREIGN KEY (\"NU_IDENTIFICADOR_ARQUIVO\")REFERENCES \"SFGTBG19_RESPONSAVEL_HMLGO\" "
                       "(\"NU_IDENTIFICADOR_ARQUIVO\")ON UPDATE CASCADE ON DELETE CASCADE"),
        QStringLiteral("ALTER TABLE \"SFGTBG21_EMPREGADO_HMLGO\" ADD CONSTRAINT \"PK_SFGTBG21_EMPREGADO_HMLGO\" "
                       "PRIMARY KEY (\"NU_IDENTIFICADOR_ARQUIVO\", \"NU_LINHA_ARQUIVO_EMPRESA\", "
                       "\"NU_LINHA_ARQUIVO_EMPREGADO\")"),
        QStringLiteral("ALTER TABLE \"SFGTBG21_EMPREGADO_HMLGO\"ADD CONSTRAINT \"FK_SFGTBG21_FK_SFGTBG_SFGTBG20\""
                       "FOREIGN KEY (\"NU_IDENTIFICADOR_ARQUIVO\", \"NU_LINHA_ARQUIVO_EMPRESA\")REFERENCES "
                       "\"SFGTBG20_EMPRESA_HMLGO\" (\"NU_IDENTIFICADOR_ARQUIVO\", \"NU_LINHA_ARQUIVO_EMPRESA\")"
                       "ON UPDATE CASCADE ON DELETE CASCADE"),
    };
    return comandos;
}

struct TOcupacao {
    const char* Codigo;
    const char* Descricao;
};

// 2.0.5: occupations added to the code list.
constexpr TOcupacao OcupacoesNovas[] = {
    {"001115", "Gestores Publicos"},
    {"002212", "Biomedicos"},
    {"002239", "Terapeutas ocupacionais e afins"},
    {"005135", "Trabalhadores auxiliares nos servicos de alimentacao"},
    {"005136", "Churrasqueiros, pizzaiolos e sushimen"},
    {"005143", "Trabalhadores nos servicos de manutencao de edificacoes"},
    {"005153", "Trabalhadores de atencao, defesa e protecao a pessoas em situacao de risco"},
};

const QString ChaveVinculo[] = {
    QStringLiteral("NU_TIPO_INSO_EMPRA"), QStringLiteral("NU_INSCRICAO"), QStringLiteral("NU_PIS"),
    QStringLiteral("NU_CATEGORIA"),       QStringLiteral("DT_ADMISSAO_VINCULO"),
};

bool Presente(const TCampo& campo)
{
    return !campo.IsNull() && !campo.AsString().trimmed().isEmpty();
}

// The numbers of a version text; empty when it is not one.
QList<qint64> Componentes(const QString& versao)
{
    QList<qint64> numeros;
    const QStringList partes = versao.trimmed().split(QLatin1Char('.'));
    for (const QString& parte : partes) {
        // Digits only: no sign, no blanks inside, no empty component.
        const bool digitos = !parte.isEmpty() && std::all_of(parte.begin(), parte.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        bool ok = false;
        const qint64 numero = digitos ? parte.toLongLong(&ok) : 0;
        if (!ok)
            return {};
        numeros << numero;
    }
    return numeros;
}

}  // namespace

std::optional<int> CompararVersoes(const QString& a, const QString& b)
{
    const QList<qint64> x = Componentes(a);
    const QList<qint64> y = Componentes(b);
    if (x.isEmpty() || y.isEmpty())
        return std::nullopt;
    const qsizetype comuns = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < comuns; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

QString TAtualizacaoBanco::VersaoAtual()
{
    auto dados = m_conexao.OpenQuery(QStringLiteral(
        "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA "
        "ORDER BY DT_VERSAO_SISTEMA DESC"));
    if (dados->IsEmpty())
        return QString();
    return dados->FieldByName(QStringLiteral("CO_VERSAO_SISTEMA")).AsString().trimmed();
}

bool TAtualizacaoBanco::VersaoNaFaixa(const QString& desde, const QString& ate)
{
    try {
        const QString versao = VersaoAtual();
        const std::optional<int> inicio = CompararVersoes(versao, desde);
        const std::optional<int> fim = CompararVersoes(versao, ate);
        return inicio && fim && *inicio >= 0 && *fim < 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Never joins an open transaction: each step must be committed before the
// next one reads the version.
bool TAtualizacaoBanco::ExecutarEmTransacao(const QStringList& comandos)
{
    if (m_conexao.InTransaction())
        return false;
    try {
        TEscopoTransacao transacao(m_conexao);
        for (const QString& comando : comandos)
            m_conexao.ExecSQL(comando);
        transacao.Confirmar();
        return true;
    } catch (const std::exception&) {
        return false;  // logged by the access layer
    }
}

bool TAtualizacaoBanco::ExecutarUmAUm(const QStringList& comandos)
{
    for (const QString& comando : comandos) {
        try {
            m_conexao.ExecSQL(comando);  // outside a transaction: commits by itself
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

void TAtualizacaoBanco::AplicarAtualizacoes()
{
    Passo1();
    Passo2();
    Passo3();
    MensagensPrograma::Sincronizar(m_conexao);
}

void TAtualizacaoBanco::Passo1()
{
    if (!VersaoNaFaixa(QStringLiteral("2.0.0"), QStringLiteral("2.0.2")))
        return;
    // The version goes first: a schema statement that fails is not tried again.
    if (!ExecutarEmTransacao({NovaVersao("2.0.2", "2007-08-13")}))
        return;
    ExecutarUmAUm(EsquemaPasso1());
}

void TAtualizacaoBanco::Passo2()
{
    if (!VersaoNaFaixa(QStringLiteral("2.0.2"), QStringLiteral("2.0.3")))
        return;
    if (!ExecutarEmTransacao({NovaVersao("2.0.3", "2008-03-01")}))
        return;
    ExecutarUmAUm({QStringLiteral("ALTER TABLE SFGTBG21_EMPREGADO_HMLGO ALTER CO_HOMOLOGACAO_TIRVA TYPE CHAR(23)")});
}

void TAtualizacaoBanco::Passo3()
{
    if (!VersaoNaFaixa(QStringLiteral("2.0.3"), QStringLiteral("2.0.5")))
        return;
    QStringList comandos{
        NovaVersao("2.0.5", "2017-11-13"),
        QStringLiteral("UPDATE SFGTBT05_OCUPACAO_NIVEL_4 SET  DE_OCUPACAO = 'Fonoaudiologos' WHERE CO_CBO = '002238'"),
    };
    for (const TOcupacao& ocupacao : OcupacoesNovas)
        comandos << QStringLiteral("INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 VALUES (%1, %2)")
                        .arg(Sql::TextoOuNulo(QLatin1String(ocupacao.Codigo)), Sql::TextoOuNulo(QLatin1String(ocupacao.Descricao)));
    ExecutarEmTransacao(comandos);  // all or nothing
}

void TAtualizacaoBanco::RepararIndicadores()
{
    auto reposicao = m_conexao.OpenQuery(QStringLiteral(
        "SELECT COUNT(*) AS COUNT_REPOSICAO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"));
    if (reposicao->FieldByName(QStringLiteral("COUNT_REPOSICAO")).AsInteger() > 0)
        m_conexao.ExecSQL(QStringLiteral(
            "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'N' WHERE IC_REPOSICAO_VAGAS = 'S'"));

    QString juncao;
    for (const QString& coluna : ChaveVinculo) {
        juncao += juncao.isEmpty() ? QStringLiteral(" ON ") : QStringLiteral(" AND ");
        juncao += QStringLiteral("C.%1 = V.%1").arg(coluna);
    }
    auto consignados = m_conexao.OpenQuery(
        QStringLiteral("SELECT V.NU_PIS, C.CO_INSTITUICAO_CNSGTRA, C.NU_CONTRATO, C.DT_NU_CONTRATO "
                       "FROM SFGTBG04_VINCULO_EMPREGATICIO V "
                       "LEFT JOIN SFGTBG22_EMPREGADO_CNSGTRA C")
        + juncao + QStringLiteral(" WHERE V.IC_CONSIGNADO = 'S'"));
    if (consignados->IsEmpty())
        return;
    // Only the first row returned decides, as the loan data has always been judged.
    if (Presente(consignados->FieldByName(QStringLiteral("CO_INSTITUICAO_CNSGTRA")))
        && Presente(consignados->FieldByName(QStringLiteral("NU_CONTRATO")))
        && Presente(consignados->FieldByName(QStringLiteral("DT_NU_CONTRATO"))))
        return;
    m_conexao.ExecSQL(QStringLiteral(
        "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'N' WHERE IC_CONSIGNADO = 'S'"));
}
