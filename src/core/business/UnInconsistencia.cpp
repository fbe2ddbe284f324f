#include "business/UnInconsistencia.h"

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"

namespace {

constexpr int TamanhoConteudo = 70;
// Names longer than their columns are cut rather than losing the finding.
constexpr int TamanhoNome = 70;

TDBUtils* ConexaoPadrao()
{
    return Sistema::ConexaoAuxiliar ? Sistema::ConexaoAuxiliar : Sistema::Conexao;
}

// "ddmmyyyy" (or "dd/mm/yyyy") -> 'yyyy-mm-dd'. An empty or impossible date is
// stored as Null: the finding itself must not be lost over its admission date.
QString SqlAdmissao(const QString& texto)
{
    QString digitos = texto.trimmed();
    digitos.remove(QLatin1Char('/'));
    if (digitos.size() != 8 || !Utilitarios().EhNumerico(digitos))
        return QStringLiteral("Null");
    const TDateTime data = Datas::Codificar(digitos.mid(4, 4).toInt(), digitos.mid(2, 2).toInt(),
                                            digitos.left(2).toInt());
    if (data == DataInvalida)
        return QStringLiteral("Null");
    return Sql::Data(data);
}

// The admission as a value: a date, or Null (as SqlAdmissao).
QVariant ValorAdmissao(const QString& texto)
{
    QString digitos = texto.trimmed();
    digitos.remove(QLatin1Char('/'));
    if (digitos.size() != 8 || !Utilitarios().EhNumerico(digitos))
        return QVariant();
    return Sql::Valor::Data(Datas::Codificar(digitos.mid(4, 4).toInt(), digitos.mid(2, 2).toInt(),
                                             digitos.left(2).toInt()));
}

// Exactly 70 characters, cut before the quotes are doubled so a quote can
// neither be split nor push the text past the column.
QString Conteudo70(const QString& conteudo)
{
    return conteudo.left(TamanhoConteudo).leftJustified(TamanhoConteudo, QLatin1Char(' '));
}

QString SqlConteudo(const QString& conteudo)
{
    return Sql::Texto(Conteudo70(conteudo));
}

}  // namespace

TInconsistencia::TInconsistencia() : TInconsistencia(ConexaoPadrao()) {}

TInconsistencia::TInconsistencia(TDBUtils* conexao) : TNegocio(conexao)
{
    Inicializar();
}

void TInconsistencia::Inicializar()
{
    Limpar();
    SqlSelect = QStringLiteral(
        "SELECT ARQ.NU_INCONSISTENCIA, ARQ.NU_MENSAGEM, ARQ.NU_ARQUIVO, ARQ.CO_REGISTRO, "
        "ARQ.NU_LINHA_ERRO, ARQ.DE_CONTEUDO_CAMPO, ARQ.NU_TIPO_INSCRICAO_RSPNL_INCNA, "
        "ARQ.NU_INSCRICAO_RSPNL_INCNA, ARQ.NO_RAZAO_SOCIAL_RSPNL_INCNA, ARQ.NU_TIPO_INSCRICAO_EMPRESA, "
        "ARQ.NU_INSCRICAO_EMPRESA, ARQ.NO_RAZAO_SOCIAL, ARQ.CO_PIS_INCONSISTENCIA, "
        "ARQ.DT_ADMISSAO_INCONSISTENCIA, ARQ.CO_CATEGORIA_INCONSISTENCIA, ARQ.NO_EMPREGADO, "
        "ERRO.DE_MENSAGEM ");
    SqlFrom = QStringLiteral(
        "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO ARQ LEFT JOIN SFGTBT13_MENSAGEM_SISTEMA ERRO "
        "ON ARQ.NU_MENSAGEM = ERRO.NU_MENSAGEM ");
}

void TInconsistencia::Limpar()
{
    Numero = 0;
    Mensagem = 0;
    TipoArquivo = 0;
    Registro.clear();
    LinhaErro = 0;
    Conteudo.clear();
    TipoInscricaoResponsavel.clear();
    InscricaoResponsavel.clear();
    NomeResponsavel.clear();
    TipoInscricaoEmpresa.clear();
    InscricaoEmpresa.clear();
    NomeEmpresa.clear();
    PIS.clear();
    Admissao.clear();
    Categoria.clear();
    NomeEmpregado.clear();
    DescricaoMensagem.clear();
}

void TInconsistencia::CarregarAtual()
{
    TNegocio::CarregarAtual();
    Numero = Campo(QStringLiteral("NU_INCONSISTENCIA")).AsInteger();
    Mensagem = Campo(QStringLiteral("NU_MENSAGEM")).AsInteger();
    TipoArquivo = Campo(QStringLiteral("NU_ARQUIVO")).AsInteger();
    Registro = Campo(QStringLiteral("CO_REGISTRO")).AsString();
    LinhaErro = Campo(QStringLiteral("NU_LINHA_ERRO")).AsInteger();
    Conteudo = Campo(QStringLiteral("DE_CONTEUDO_CAMPO")).AsString();
    TipoInscricaoResponsavel = Campo(QStringLiteral("NU_TIPO_INSCRICAO_RSPNL_INCNA")).AsString();
    InscricaoResponsavel = Campo(QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")).AsString();
    NomeResponsavel = Campo(QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA")).AsString();
    TipoInscricaoEmpresa = Campo(QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")).AsString();
    InscricaoEmpresa = Campo(QStringLiteral("NU_INSCRICAO_EMPRESA")).AsString();
    NomeEmpresa = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
    PIS = Campo(QStringLiteral("CO_PIS_INCONSISTENCIA")).AsString();
    Admissao = Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA")).AsString();
    Categoria = Campo(QStringLiteral("CO_CATEGORIA_INCONSISTENCIA")).AsString();
    NomeEmpregado = Campo(QStringLiteral("NO_EMPREGADO")).AsString();
    DescricaoMensagem = Campo(QStringLiteral("DE_MENSAGEM")).AsString();
}

bool TInconsistencia::ExcluirTipo(int tipo)
{
    return ExecutarOuFalhar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ")
                            + Sql::Inteiro(tipo));
}

QString TInconsistencia::SqlInsercao() const
{
    const QStringList valores = {
        QStringLiteral("GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1)"),
        QString::number(Mensagem),
        QString::number(TipoArquivo),
        Sql::TextoOuNulo(Registro),
        QString::number(LinhaErro),
        SqlConteudo(Conteudo),
        Sql::NumeroDeTexto(TipoInscricaoResponsavel, true),
        Sql::NumeroDeTexto(InscricaoResponsavel, true),
        Sql::TextoOuNulo(NomeResponsavel.trimmed().left(TamanhoNome)),
        Sql::NumeroDeTexto(TipoInscricaoEmpresa, true),
        Sql::NumeroDeTexto(InscricaoEmpresa, true),
        Sql::TextoOuNulo(NomeEmpresa.trimmed().left(TamanhoNome)),
        Sql::TextoOuNulo(PIS),
        SqlAdmissao(Admissao),
        Sql::TextoOuNulo(Categoria),
        Sql::TextoOuNulo(NomeEmpregado.trimmed().left(TamanhoNome)),
    };
    return QStringLiteral(
               "INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
               "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
               "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
               "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, "
               "CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES( ")
        + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

const QString& TInconsistencia::SqlInsercaoPreparada()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
        "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
        "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
        "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, "
        "CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

QVariantList TInconsistencia::ValoresInsercao() const
{
    using namespace Sql::Valor;
    return {Inteiro(Mensagem),
            Inteiro(TipoArquivo),
            TextoOuNulo(Registro),
            Inteiro(LinhaErro),
            Texto(Conteudo70(Conteudo)),
            NumeroDeTexto(TipoInscricaoResponsavel, true),
            NumeroDeTexto(InscricaoResponsavel, true),
            TextoOuNulo(NomeResponsavel.trimmed().left(TamanhoNome)),
            NumeroDeTexto(TipoInscricaoEmpresa, true),
            NumeroDeTexto(InscricaoEmpresa, true),
            TextoOuNulo(NomeEmpresa.trimmed().left(TamanhoNome)),
            TextoOuNulo(PIS),
            ValorAdmissao(Admissao),
            TextoOuNulo(Categoria),
            TextoOuNulo(NomeEmpregado.trimmed().left(TamanhoNome))};
}

int TInconsistencia::Gravar(TDBUtils* transacao)
{
    TDBUtils& conexao = transacao ? *transacao : Conexao();
    try {
        auto mensagem = conexao.OpenQuery(
            QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(Sql::Inteiro(Mensagem)));
        if (mensagem->IsEmpty())
            return MensagemInexistente;
        conexao.ExecSQL(SqlInsercao());
        return GravadoComSucesso;
    } catch (const EErro&) {
        return ErroBanco;
    }
}

bool TInconsistencia::GravarValidacao(const QString& codigoMensagem, const QString& tipoResponsavel,
                                      const QString& nomeEmpregado, const QString& admissao,
                                      const QString& categoria, const QString& pis,
                                      const QString& nomeEmpresa, const QString& inscricaoEmpresa,
                                      const QString& tipoEmpresa, const QString& nomeResponsavel,
                                      const QString& inscricaoResponsavel)
{
    Limpar();
    Mensagem = Utilitarios().StrParaInteiro(codigoMensagem);
    TipoArquivo = 3;
    TipoInscricaoResponsavel = tipoResponsavel;
    NomeEmpregado = nomeEmpregado;
    Admissao = admissao;
    Categoria = categoria;
    PIS = pis;
    NomeEmpresa = nomeEmpresa;
    InscricaoEmpresa = inscricaoEmpresa;
    TipoInscricaoEmpresa = tipoEmpresa;
    NomeResponsavel = nomeResponsavel;
    InscricaoResponsavel = inscricaoResponsavel;
    return Gravar() == GravadoComSucesso;
}

bool TInconsistencia::Listar(int tipo)
{
    FiltroTipo = tipo;
    QString sql = SqlSelect + SqlFrom;
    if (tipo > 0)
        sql += QStringLiteral("WHERE ARQ.NU_ARQUIVO = %1 ").arg(Sql::Inteiro(tipo));
    sql += QStringLiteral(
        "ORDER BY ARQ.NU_INCONSISTENCIA, ARQ.NU_INSCRICAO_EMPRESA, ARQ.NO_EMPREGADO, ARQ.NU_ARQUIVO, "
        "ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO");
    return CarregarOuFalhar(sql);
}

bool ExcluirInconsistencias(int tipo)
{
    TInconsistencia registro;
    registro.Limpar();
    registro.TipoArquivo = tipo;
    return registro.ExcluirTipo(tipo);
}

// ---- The findings of a run ---------------------------------------------------------

TGravacaoInconsistencias::TGravacaoInconsistencias(TDBUtils& conexao, int tipoArquivo)
    : m_conexao(conexao), m_tipoArquivo(tipoArquivo)
{
    m_conexao.StartTransaction();
    m_aberta = true;
    try {
        m_conexao.ExecPrepared(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ?"),
                               {Sql::Valor::Inteiro(tipoArquivo)});
    } catch (...) {
        Desfazer();
        throw;
    }
}

TGravacaoInconsistencias::~TGravacaoInconsistencias()
{
    Desfazer();
}

bool TGravacaoInconsistencias::MensagemExiste(int mensagem)
{
    const auto conhecida = m_mensagens.constFind(mensagem);
    if (conhecida != m_mensagens.constEnd())
        return *conhecida;
    const bool existe = !m_conexao
                             .OpenPrepared(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA "
                                                          "WHERE NU_MENSAGEM = ?"),
                                           {Sql::Valor::Inteiro(mensagem)})
                             ->IsEmpty();
    m_mensagens.insert(mensagem, existe);
    return existe;
}

int TGravacaoInconsistencias::Gravar(const TInconsistencia& registro)
{
    if (!m_aberta)
        return TInconsistencia::ErroBanco;
    try {
        if (!MensagemExiste(registro.Mensagem))
            return TInconsistencia::MensagemInexistente;
        if (m_registradas >= LimiteRegistros) {
            ++m_excedentes;
            return TInconsistencia::GravadoComSucesso;
        }
        m_conexao.ExecPrepared(TInconsistencia::SqlInsercaoPreparada(), registro.ValoresInsercao());
        ++m_registradas;
        return TInconsistencia::GravadoComSucesso;
    } catch (const EErro&) {
        return TInconsistencia::ErroBanco;  // logged by the access layer
    }
}

bool TGravacaoInconsistencias::Concluir()
{
    if (!m_aberta)
        return false;
    try {
        if (m_excedentes > 0) {
            TInconsistencia excedentes(&m_conexao);
            excedentes.Limpar();
            excedentes.TipoArquivo = m_tipoArquivo;
            excedentes.Mensagem = MensagemExcedentes;
            excedentes.Conteudo = QStringLiteral("mais %1 inconsistência(s) não registrada(s)").arg(m_excedentes);
            m_conexao.ExecPrepared(TInconsistencia::SqlInsercaoPreparada(), excedentes.ValoresInsercao());
        }
        m_aberta = false;
        m_conexao.Commit();
        return true;
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
        Desfazer();
        return false;
    }
}

void TGravacaoInconsistencias::Desfazer()
{
    if (!m_aberta)
        return;
    m_aberta = false;
    try {
        m_conexao.Rollback();
    } catch (const std::exception& e) {
        Utilitarios().RegistrarErro(e);
    }
}
