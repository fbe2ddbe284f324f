#include "registry/unEmpresa.h"

#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unVinculo.h"

namespace {

const QString OrdemEmpresas =
    QStringLiteral(" ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");

// Whether a code table holds the code. One the database cannot even compare
// (digits beyond the column's range) is not there either.
bool Existe(TDBUtils& banco, const QString& sql)
{
    try {
        return !banco.OpenQuery(sql)->IsEmpty();
    } catch (const EErro&) {
        return false;
    }
}

}  // namespace

TEmpresa::TEmpresa()
{
    TEmpresa::Inicializar();
}

TEmpresa::TEmpresa(TDBUtils* conexao) : TEstabelecimento(conexao)
{
    TEmpresa::Inicializar();
}

void TEmpresa::Inicializar()
{
    TEstabelecimento::Inicializar();
    CNAE.clear();
    FPAS.clear();
    RazaoSocial.clear();
    Simples = 0;
    SaldoEmpresa = 0;
}

void TEmpresa::CarregarAtual()
{
    TEstabelecimento::CarregarAtual();
    CNAE = Registro::CodigoNumerico(Campo(QStringLiteral("NU_IBGE")), LarguraNumero::CNAE);
    FPAS = Registro::CodigoNumerico(Campo(QStringLiteral("FPAS")), LarguraNumero::FPAS);
    RazaoSocial = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
    Simples = static_cast<qint16>(Campo(QStringLiteral("SIMPLES")).AsInteger());
    SaldoEmpresa = ExisteCampo(QStringLiteral("SALDO_EMPRESA")) ? Campo(QStringLiteral("SALDO_EMPRESA")).AsFloat() : 0;
}

// ---- Rules ------------------------------------------------------------------

bool TEmpresa::ValidarSimples()
{
    CodigoMensagem.clear();
    const QString fpas = FPAS.trimmed();
    if (fpas == QLatin1String("868") && Simples != 1)
        CodigoMensagem = QStringLiteral("0123");
    if ((fpas == QLatin1String("582") || fpas == QLatin1String("639")) && Simples != 1 && Simples != 5)
        CodigoMensagem = QStringLiteral("0124");
    if (!Existe(Conexao(), QStringLiteral("SELECT NU_SIMPLES FROM SFGTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = ")
                               + Sql::Inteiro(Simples)))
        CodigoMensagem = QStringLiteral("0213");
    if (Simples == 4 && (fpas != QLatin1String("604") || TipoInscricao != 2))
        CodigoMensagem = QStringLiteral("0126");
    return CodigoMensagem.isEmpty();
}

bool TEmpresa::ValidarCNAE()
{
    CodigoMensagem.clear();
    const QString cnae = CNAE.trimmed();
    if (cnae.isEmpty()) {
        CodigoMensagem = QStringLiteral("0019");
        return false;
    }
    bool existe = false;
    if (Utilitarios().EhNumerico(cnae))
        existe = Existe(Conexao(), QStringLiteral("SELECT NU_IBGE FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5  WHERE NU_IBGE = ")
                                       + SqlNumero(cnae));
    if (!existe)
        CodigoMensagem = QStringLiteral("0140");
    return existe;
}

bool TEmpresa::ValidarFPAS()
{
    CodigoMensagem.clear();
    const QString fpas = FPAS.trimmed();
    if (fpas.isEmpty()) {
        CodigoMensagem = QStringLiteral("0070");
        return false;
    }
    if (!Utilitarios().EhNumerico(fpas)) {
        CodigoMensagem = QStringLiteral("0244");
        return false;
    }
    if (!Existe(Conexao(), QStringLiteral("SELECT NU_INSS FROM SFGTBT01_FPAS  WHERE NU_INSS = ") + SqlNumero(fpas)))
        CodigoMensagem = QStringLiteral("0244");
    const bool rural = fpas == QLatin1String("868");
    if (rural && TipoInscricao != 2)
        CodigoMensagem = QStringLiteral("0226");
    const qint64 numero = NumeroInscricao();
    if (!rural && ContarVinculosCategoria(TipoInscricao, 6, true, numero) > 0) {
        CodigoMensagem = QStringLiteral("0429");
        return false;
    }
    if (rural && ContarVinculosCategoria(TipoInscricao, 6, false, numero) > 0)
        CodigoMensagem = QStringLiteral("0432");
    return CodigoMensagem.isEmpty();
}

// ---- Loading ----------------------------------------------------------------

bool TEmpresa::AbrirEmpresa(int tipo, qint64 numero)
{
    CodigoMensagem.clear();
    // Not found is no failure: the screen shows an empty employer.
    return ExecutarOuFalhar([&] {
        Carregar(SqlSelect + SqlFrom
                 + QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') AND EMP.NU_TIPO_INSO_EMPRA = %1 AND "
                                  "EMP.NU_INSCRICAO = %2")
                       .arg(Sql::Inteiro(tipo), Sql::Inteiro(numero)));
    });
}

void TEmpresa::Listar(const QString& condicao)
{
    Carregar(SqlSelect + SqlFrom + QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A')") + condicao
             + OrdemEmpresas);
}

void TEmpresa::ListarEmpresas()
{
    Listar(QString());
}

void TEmpresa::ListarComVinculos()
{
    Listar(QStringLiteral(" AND EXISTS (SELECT VINC.NU_TIPO_INSO_EMPRA FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                          "WHERE VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = "
                          "EMP.NU_INSCRICAO)"));
}

void TEmpresa::ListarPorNome(const QString& nome)
{
    Listar(QStringLiteral(" AND EMP.NO_RAZAO_SOCIAL LIKE ") + Sql::ContemLike(nome));
}

bool TEmpresa::ListarComSaldo(int tipo, bool todos, const QString& ordem, qint64 pis, qint64 numero)
{
    CodigoMensagem.clear();
    QString filtros;
    if (!todos) {
        if (tipo > 0)
            filtros += QStringLiteral(" AND EMP.NU_TIPO_INSO_EMPRA = %1").arg(Sql::Inteiro(tipo));
        if (numero > 0)
            filtros += QStringLiteral(" AND EMP.NU_INSCRICAO = %1").arg(Sql::Inteiro(numero));
        if (pis > 0)
            filtros += QStringLiteral(" AND TRAB.NU_PIS = %1").arg(Sql::Inteiro(pis));
    }
    // An account without a situation is a normal account (situation 0).
    QString sql = SqlSelect + QStringLiteral(", SUM(TRAB.VR_SALDO_RESCISORIO) AS SALDO_EMPRESA ") + SqlFrom
                  + QStringLiteral("LEFT JOIN SFGTBG10_CONTA_EMPREGADO_FGTS TRAB ON EMP.NU_TIPO_INSO_EMPRA = "
                                   "TRAB.NU_TIPO_INSO_EMPRA AND EMP.NU_INSCRICAO = TRAB.NU_INSCRICAO "
                                   "WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') AND "
                                   "COALESCE(TRAB.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3")
                  + filtros
                  + QStringLiteral(" GROUP BY EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, "
                                   "EMP.NU_SIMPLES, EMP.SG_UF, EMP.NU_IBGE, EMP.NU_INSS, EMP.DE_LOGRADOURO, "
                                   "EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.NU_DDD, EMP.NU_TELEFONE, "
                                   "EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO "
                                   "HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0 ");
    if (!ordem.trimmed().isEmpty())
        sql += QStringLiteral("ORDER BY ") + ordem;
    return ExecutarOuFalhar([&] { Carregar(sql); });
}

bool TEmpresa::LocalizarInscricao(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    TUtilitarios& u = Utilitarios();
    const qint64 procurado = u.StrParaInteiro64(texto.trimmed());
    TResultSet& dados = ObterDataSet();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        if (dados.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() == procurado) {
            CarregarAtual();
            return true;
        }
    }
    return false;
}

int TEmpresa::ContarVinculosCategoria(int tipo, int categoria, bool igual, qint64 numero)
{
    // Prepared: asked for each employer of a processed-guides file.
    const QString sql = QStringLiteral("SELECT COUNT(NU_TIPO_INSO_EMPRA ) AS CONTA FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                       "WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_CATEGORIA %1 ?")
                            .arg(igual ? QStringLiteral("=") : QStringLiteral("<>"));
    auto dados = Conexao().OpenPrepared(
        sql, {Sql::Valor::Inteiro(tipo), Sql::Valor::Inteiro(numero), Sql::Valor::Inteiro(categoria)});
    return dados->IsEmpty() ? 0 : dados->FieldByName(QStringLiteral("CONTA")).AsInteger();
}

// ---- Storage ----------------------------------------------------------------

bool TEmpresa::IncluirEmpresa()
{
    CodigoMensagem.clear();
    ExecutarOuFalhar([this] {
        auto estado = Conexao().OpenQuery(
            QStringLiteral("SELECT EMP.IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA EMP WHERE ") + CondicaoChave(QStringLiteral("EMP.")));
        const QString atual = estado->IsEmpty() ? QString() : estado->Field(0).AsString().trimmed();
        if (atual == QLatin1String("E") || atual == QLatin1String("A")) {
            CodigoMensagem = QStringLiteral("0207");
        } else if (atual == QLatin1String("R")) {
            // The responsible party's own registration: it becomes an employer
            // too, its columns and its state together.
            TEscopoTransacao transacao(Conexao());
            ExecutarAlteracao();
            Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE "
                                             "IC_ESTADO_EMPRESA = 'R'"));
            transacao.Confirmar();
        } else {
            // A new employer has no contact of its own (that is the responsible party's).
            Sql::TColunas colunas = ColunasChave();
            colunas.Acrescentar(ColunasEmpregador())
                   (QStringLiteral("NO_CONTATO"), Sql::Nulo)
                   (QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO"), Sql::TextoOuNulo(Email))
                   (QStringLiteral("IC_ESTADO_EMPRESA"), Sql::Texto(QStringLiteral("E")));
            Conexao().ExecSQL(colunas.Insercao(QStringLiteral("SFGTBG02_EMPRESA")));
        }
    });
    return CodigoMensagem.isEmpty();
}

// The employer's columns beyond its key, written once for the INSERT and the UPDATE.
Sql::TColunas TEmpresa::ColunasEmpregador()
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("NU_SIMPLES"), Sql::Inteiro(Simples))
           (QStringLiteral("NU_IBGE"), SqlNumero(CNAE))
           (QStringLiteral("NU_INSS"), SqlNumero(FPAS))
        .Acrescentar(ColunasEndereco());
    return colunas;
}

void TEmpresa::ExecutarAlteracao()
{
    Conexao().ExecSQL(ColunasEmpregador().Alteracao(QStringLiteral("SFGTBG02_EMPRESA"), CondicaoChave()));
}

bool TEmpresa::AlterarEmpresa()
{
    CodigoMensagem.clear();
    return ExecutarOuFalhar([this] { ExecutarAlteracao(); });
}

bool TEmpresa::ExcluirEmpresa()
{
    CodigoMensagem.clear();
    try {
        // The links and the employer row go together or not at all.
        TEscopoTransacao transacao(Conexao());
        TVinculo::ExcluirVinculosEmpresa(TipoInscricao, NumeroInscricao(), &Conexao());
        if (Estado == QLatin1String("E"))
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE ") + CondicaoChave()
                              + QStringLiteral(" AND IC_ESTADO_EMPRESA = 'E'"));
        else if (Estado == QLatin1String("A"))
            ExecutarLiberacao();
        transacao.Confirmar();
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
    return true;
}

bool TEmpresa::AssumirResponsavel()
{
    return ExecutarOuFalhar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE "
                                           "IC_ESTADO_EMPRESA = 'R'"));
}

// The tree is the screen's to update, once the whole deletion is kept.
void TEmpresa::ExecutarLiberacao()
{
    Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R', NU_SIMPLES = NULL, "
                                     "NU_IBGE = NULL, NU_INSS = NULL WHERE IC_ESTADO_EMPRESA = 'A'"));
}

bool TEmpresa::LiberarResponsavel()
{
    return ExecutarOuFalhar([this] { ExecutarLiberacao(); });
}
