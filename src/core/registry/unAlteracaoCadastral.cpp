#include "registry/unAlteracaoCadastral.h"

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unTContaSaldoTrabalhador.h"

namespace {


}  // namespace

TAlteracaoCadastral::TAlteracaoCadastral()
{
    Inicializar();
}

TAlteracaoCadastral::TAlteracaoCadastral(TDBUtils* conexao) : TNegocioVinculo(conexao)
{
    Inicializar();
}

void TAlteracaoCadastral::Inicializar()
{
    Limpar();
    SqlSelect = QStringLiteral(
        "SELECT ALTCAD.NU_TIPO_INSO_EMPRA, ALTCAD.NU_INSCRICAO, ALTCAD.NU_PIS, ALTCAD.NU_CATEGORIA, "
        "ALTCAD.DT_ADMISSAO_VINCULO, ALTCAD.NU_TIPO_ALTERACAO, ALTCAD.DE_CONTEUDO_ANTERIOR, ALTCAD.IC_CONFIRMACAO, "
        "ALTCAD.NU_EMPRESA_TIRVA_ALT_CADASTRAL, ALTCAD.NU_EMPREGADO_TIRVA_ALT_CDSTL ");
    SqlFrom = QStringLiteral("FROM SFGTBG05_ALTERACAO_CADASTRAL ALTCAD ");
}

void TAlteracaoCadastral::Limpar()
{
    LimparChave();
    TipoAlteracao = AlteracaoNome;
    ConteudoAnterior.clear();
    Confirmacao = QStringLiteral("N");
    NumeroEmpresaTirva = 0;
    NumeroEmpregadoTirva = 0;
}

void TAlteracaoCadastral::CarregarAtual()
{
    TNegocio::CarregarAtual();
    CarregarChave();
    TipoAlteracao = Campo(QStringLiteral("NU_TIPO_ALTERACAO")).AsInteger();
    ConteudoAnterior = Campo(QStringLiteral("DE_CONTEUDO_ANTERIOR")).AsString();
    Confirmacao = Campo(QStringLiteral("IC_CONFIRMACAO")).AsString().trimmed();
    NumeroEmpresaTirva = Campo(QStringLiteral("NU_EMPRESA_TIRVA_ALT_CADASTRAL")).AsInt64();
    NumeroEmpregadoTirva = Campo(QStringLiteral("NU_EMPREGADO_TIRVA_ALT_CDSTL")).AsInt64();
}

bool TAlteracaoCadastral::CarregarVinculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                          TDateTime admissao)
{
    CodigoMensagem.clear();
    if (CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE ")
                         + SqlChaveVinculo(tipoInscricao, inscricao, pis, categoria, admissao, QStringLiteral("ALTCAD."))
                         + QStringLiteral(" ORDER BY ALTCAD.NU_TIPO_ALTERACAO, ALTCAD.NU_EMPREGADO_TIRVA_ALT_CDSTL")))
        return true;
    Limpar();
    DefinirChave(tipoInscricao, inscricao, pis, categoria, admissao);
    return false;
}

// ---- Storage ------------------------------------------------------------------------------

// The columns an alteration rewrites, written once for the INSERT and the UPDATE.
Sql::TColunas TAlteracaoCadastral::Colunas() const
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("DE_CONTEUDO_ANTERIOR"), Sql::TextoOuNulo(ConteudoAnterior))
           (QStringLiteral("IC_CONFIRMACAO"), Sql::TextoOuNulo(Confirmacao))
           (QStringLiteral("NU_EMPRESA_TIRVA_ALT_CADASTRAL"), Sql::Inteiro(NumeroEmpresaTirva));
    return colunas;
}

bool TAlteracaoCadastral::Incluir()
{
    CodigoMensagem.clear();
    // The worker's bank number is part of the key: 0 (no number) is written as 0.
    Sql::TColunas colunas;
    colunas(QStringLiteral("NU_TIPO_INSO_EMPRA"), Sql::Inteiro(TipoInscricao))
           (QStringLiteral("NU_INSCRICAO"), Sql::Inteiro(Inscricao))
           (QStringLiteral("NU_PIS"), Sql::Inteiro(PIS))
           (QStringLiteral("NU_CATEGORIA"), Sql::Inteiro(Categoria))
           (QStringLiteral("DT_ADMISSAO_VINCULO"), Sql::Data(Admissao))
           (QStringLiteral("NU_TIPO_ALTERACAO"), Sql::Inteiro(TipoAlteracao))
           (QStringLiteral("NU_EMPREGADO_TIRVA_ALT_CDSTL"), Sql::Inteiro(NumeroEmpregadoTirva))
        .Acrescentar(Colunas());
    return ExecutarOuFalhar(colunas.Insercao(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL")));
}

bool TAlteracaoCadastral::Alterar()
{
    CodigoMensagem.clear();
    // Narrowed to the account as well: a link with changes on two accounts
    // keeps each one apart.
    const QString filtro = ChaveAtual() + QStringLiteral(" AND NU_TIPO_ALTERACAO = ") + Sql::Inteiro(TipoAlteracao)
                           + QStringLiteral(" AND NU_EMPREGADO_TIRVA_ALT_CDSTL = ") + Sql::Inteiro(NumeroEmpregadoTirva);
    return ExecutarOuFalhar(Colunas().Alteracao(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"), filtro));
}

bool TAlteracaoCadastral::ExcluirTodas()
{
    CodigoMensagem.clear();
    return ExecutarOuFalhar(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL"));
}

bool TAlteracaoCadastral::Excluir(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                  TDateTime admissao, int tipoAlteracao)
{
    CodigoMensagem.clear();
    QString sql = QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE NU_TIPO_INSO_EMPRA = ")
                  + Sql::Inteiro(tipoInscricao) + QStringLiteral(" AND NU_INSCRICAO = ") + Sql::Inteiro(inscricao);
    if (pis != 0)
        sql += QStringLiteral(" AND NU_PIS = ") + Sql::Inteiro(pis);
    if (categoria != 0)
        sql += QStringLiteral(" AND NU_CATEGORIA = ") + Sql::Inteiro(categoria);
    if (admissao > DataNula && admissao != DataInvalida)
        sql += QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + Sql::Data(admissao);
    if (tipoAlteracao != 0)
        sql += QStringLiteral(" AND NU_TIPO_ALTERACAO = ") + Sql::Inteiro(tipoAlteracao);
    return ExecutarOuFalhar(sql);
}

// ---- Questions ----------------------------------------------------------------------------

bool TAlteracaoCadastral::MesmoNome(qint64 pis, const QString& nome)
{
    auto dados = Conexao().OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ")
                                     + QString::number(pis));
    if (dados->IsEmpty())
        return false;
    const QString cadastrado = dados->Field(0).AsString().trimmed();
    return QString::compare(cadastrado, nome.trimmed(), Qt::CaseInsensitive) == 0;
}

bool TAlteracaoCadastral::PossuiAlteracaoNome(std::optional<qint64> numeroEmpregadoTirva)
{
    QString sql = QStringLiteral("SELECT FIRST 1 NU_TIPO_ALTERACAO FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE ")
                  + ChaveAtual() + QStringLiteral(" AND NU_TIPO_ALTERACAO = ") + QString::number(AlteracaoNome);
    if (numeroEmpregadoTirva)
        sql += QStringLiteral(" AND NU_EMPREGADO_TIRVA_ALT_CDSTL = ") + QString::number(*numeroEmpregadoTirva);
    return !Conexao().OpenQuery(sql)->IsEmpty();
}

bool TAlteracaoCadastral::RegistrarAlteracaoNome(const TContaSaldoTrabalhador& conta, bool& registrada)
{
    CodigoMensagem.clear();
    registrada = false;
    if (conta.SituacaoPIS != 2)
        return true;
    try {
        if (MesmoNome(conta.PIS, conta.NomeEmpregado))
            return true;
        DefinirChave(conta.TipoInscricao, conta.Inscricao, conta.PIS, conta.Categoria, conta.Admissao);
        TipoAlteracao = AlteracaoNome;
        ConteudoAnterior = conta.NomeEmpregado;
        Confirmacao = QStringLiteral("N");
        NumeroEmpresaTirva = conta.NumeroEmpresaTirva;
        NumeroEmpregadoTirva = conta.NumeroEmpregadoTirva;
        const bool existe = PossuiAlteracaoNome(conta.NumeroEmpregadoTirva);
        if (!(existe ? Alterar() : Incluir()))
            return false;
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
    registrada = true;
    return true;
}

bool TAlteracaoCadastral::Resolver(const QString& resposta, const QString& nome)
{
    CodigoMensagem.clear();
    const QString chave = ChaveAtual();
    try {
        TEscopoTransacao transacao(Conexao());
        if (resposta.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
            Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = ") + Sql::TextoOuNulo(nome)
                              + QStringLiteral(" WHERE NU_PIS = ") + QString::number(PIS));
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE ") + chave);
        } else {
            auto conta = Conexao().OpenQuery(
                QStringLiteral("SELECT NU_EMPREGADO_TIRVA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") + chave
                + QStringLiteral(" AND NO_EMPREGADO = ") + Sql::TextoOuNulo(nome));
            if (!conta->IsEmpty()) {
                Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S' WHERE ")
                                  + chave + QStringLiteral(" AND NU_EMPREGADO_TIRVA_ALT_CDSTL = ")
                                  + QString::number(conta->Field(0).AsInt64()));
            }
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE ") + chave
                              + QStringLiteral(" AND IC_CONFIRMACAO = 'N'"));
        }
        transacao.Confirmar();
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
    return true;
}
