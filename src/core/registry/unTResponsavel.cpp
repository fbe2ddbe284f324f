#include "registry/unTResponsavel.h"

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"

namespace {


// An SQL statement that answers false instead of raising.
bool Executar(TDBUtils& banco, const QString& sql)
{
    try {
        banco.ExecSQL(sql);
        return true;
    } catch (const EErro&) {
        return false;
    }
}


struct EFalhaGravacao {};

}  // namespace

TResponsavel::TResponsavel()
{
    TResponsavel::Inicializar();
}

TResponsavel::TResponsavel(TDBUtils* conexao) : TEstabelecimento(conexao)
{
    TResponsavel::Inicializar();
}

void TResponsavel::Inicializar()
{
    TEstabelecimento::Inicializar();
    CodigoMensagem.clear();
}

void TResponsavel::CarregarAtual()
{
    TEstabelecimento::CarregarAtual();
    NomeContato = Campo(QStringLiteral("NO_CONTATO")).AsString().trimmed();
    Email = Campo(QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO")).AsString().trimmed();
}

bool TResponsavel::ValidarContato()
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    if (!u.NomeValido(NomeContato) || !u.SomenteLetras(NomeContato)) {
        CodigoMensagem = QStringLiteral("0097");
        return false;
    }
    NomeContato = NomeContato.trimmed();
    // Three equal letters or spaces in a row, or two spaces, are typing errors.
    const QString maiusculas = NomeContato.toUpper();
    for (int i = 0; i < maiusculas.size(); ++i) {
        const bool triplo = i >= 2 && maiusculas[i] == maiusculas[i - 1] && maiusculas[i] == maiusculas[i - 2];
        const bool espacoDuplo = i >= 1 && maiusculas[i] == QLatin1Char(' ') && maiusculas[i - 1] == QLatin1Char(' ');
        if (triplo || espacoDuplo) {
            CodigoMensagem = QStringLiteral("0177");
            return false;
        }
    }
    return true;
}

void TResponsavel::CarregarResponsavel()
{
    const bool achou = Carregar(SqlSelect + SqlFrom + QStringLiteral("WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
    if (!achou) {
        Limpar();
        TipoInscricao = 0;
        Inscricao.clear();
        RazaoSocial.clear();
        NomeContato.clear();
        Telefone.clear();
        DDD.clear();
        Email.clear();
        Estado.clear();
    }
}

bool TResponsavel::IncluirResponsavel()
{
    CodigoMensagem.clear();
    Sql::TColunas colunas = ColunasChave();
    colunas.Acrescentar(ColunasResponsavel())(QStringLiteral("IC_ESTADO_EMPRESA"), Sql::Texto(QStringLiteral("R")));
    try {
        Conexao().ExecSQL(colunas.Insercao(QStringLiteral("SFGTBG02_EMPRESA")));
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
    return true;
}

bool TResponsavel::AtualizarChaveAbertura(int tipo, qint64 numero)
{
    return Executar(Conexao(), QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = %1, "
                                              "NU_INSCRICAO = %2")
                                   .arg(Sql::Inteiro(tipo), Sql::Inteiro(numero)));
}

bool TResponsavel::ExcluirEstabelecimento(int tipo, qint64 numero)
{
    return Executar(Conexao(), QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = %1 AND "
                                              "NU_INSCRICAO = %2")
                                   .arg(Sql::Inteiro(tipo), Sql::Inteiro(numero)));
}

bool TResponsavel::MudarEstado(int tipo, qint64 numero, const QString& novoEstado, const QString& estadoAtual)
{
    return Executar(Conexao(), QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = %1 WHERE "
                                              "NU_TIPO_INSO_EMPRA = %2 AND IC_ESTADO_EMPRESA = %3 AND "
                                              "NU_INSCRICAO = %4")
                                   .arg(Sql::Texto(novoEstado), Sql::Inteiro(tipo), Sql::Texto(estadoAtual),
                                        Sql::Inteiro(numero)));
}

// The responsible party's columns beyond its key: the establishment's and its
// contact. An empty e-mail is kept as an empty text.
Sql::TColunas TResponsavel::ColunasResponsavel()
{
    Sql::TColunas colunas = ColunasEndereco();
    colunas(QStringLiteral("NO_CONTATO"), Sql::TextoOuNulo(NomeContato))
           (QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO"), Sql::Texto(Email.trimmed()));
    return colunas;
}

bool TResponsavel::AtualizarResponsavel()
{
    // The key is written too: the row was found under the new registration.
    Sql::TColunas colunas = ColunasChave();
    colunas.Acrescentar(ColunasResponsavel());
    return Executar(Conexao(), colunas.Alteracao(QStringLiteral("SFGTBG02_EMPRESA"), CondicaoChave()));
}

// The steps of GravarResponsavel; a failing step raises so the caller undoes them all.
void TResponsavel::MoverResponsavel()
{
    auto exigir = [](bool ok) {
        if (!ok)
            throw EFalhaGravacao{};
    };
    // The current responsible party as the database holds it: the save is
    // right whether or not a tree was built over the register.
    int tipoAnterior = 0;
    qint64 numeroAnterior = 0;
    QString estadoAnterior;
    auto anterior = Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA "
        "WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
    if (!anterior->IsEmpty()) {
        tipoAnterior = anterior->Field(0).AsInteger();
        numeroAnterior = anterior->Field(1).AsInt64();
        estadoAnterior = anterior->Field(2).AsString().trimmed();
    }
    const int tipo = TipoInscricao;
    const qint64 numero = NumeroInscricao();
    const bool existe = !Conexao()
                             .OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG02_EMPRESA WHERE "
                                                       "NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                            .arg(Sql::Inteiro(tipo), Sql::Inteiro(numero)))
                             ->IsEmpty();
    const bool anteriorSoResponsavel = estadoAnterior == QLatin1String("R");
    if (!existe) {
        IncluirResponsavel();
        exigir(AtualizarChaveAbertura(tipo, numero));
        if (anteriorSoResponsavel)
            exigir(ExcluirEstabelecimento(tipoAnterior, numeroAnterior));
        else
            exigir(MudarEstado(tipoAnterior, numeroAnterior, QStringLiteral("E"), estadoAnterior));
        return;
    }
    // The registration is the type and the number together: a CEI and a CNPJ
    // with the same digits are two establishments.
    if (tipo != tipoAnterior || numero != numeroAnterior) {
        exigir(AtualizarChaveAbertura(tipo, numero));
        if (anteriorSoResponsavel)
            exigir(ExcluirEstabelecimento(tipoAnterior, numeroAnterior));
        else
            exigir(MudarEstado(tipoAnterior, numeroAnterior, QStringLiteral("E"), QStringLiteral("A")));
        exigir(MudarEstado(tipo, numero, QStringLiteral("A"), QStringLiteral("E")));
    }
    exigir(AtualizarResponsavel());
}

bool TResponsavel::GravarResponsavel()
{
    // Inside a caller's transaction the scope's savepoint keeps the move whole.
    try {
        TEscopoTransacao transacao(Conexao());
        MoverResponsavel();
        transacao.Confirmar();
        return true;
    } catch (const EErro&) {
        // logged by the access layer
    } catch (const EFalhaGravacao&) {
    }
    return false;
}

bool TResponsavel::GravarAbertura()
{
    CodigoMensagem.clear();
    const QString data = Sql::Data(DataPagamento);
    try {
        const bool vazia = Conexao()
                               .OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG01_ABERTURA_RECOLHIMENTO"))
                               ->IsEmpty();
        if (vazia)
            Conexao().ExecSQL(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO(NU_TIPO_INSO_EMPRA, "
                                             "NU_INSCRICAO, DT_PAGAMENTO) VALUES (%1, %2, %3)")
                                  .arg(Sql::Inteiro(TipoInscricao), Sql::Inteiro(NumeroInscricao()), data));
        else
            Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = %1, "
                                             "NU_TIPO_INSO_EMPRA = %2, NU_INSCRICAO = %3")
                                  .arg(data, Sql::Inteiro(TipoInscricao), Sql::Inteiro(NumeroInscricao())));
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}
