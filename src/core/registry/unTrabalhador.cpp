#include "registry/unTrabalhador.h"

#include <QRegularExpression>

#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unConflitoEdicao.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unVinculo.h"

using namespace Registro;

namespace {

const QString TabelaVinculo = QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO");

QString Comando(const char* texto) { return QString::fromLatin1(texto); }

// A work-card number or series counts as given when it holds anything but zeros.
bool Informado(const QString& texto)
{
    const QString limpo = texto.trimmed();
    for (const QChar c : limpo) {
        if (c != QLatin1Char('0'))
            return true;
    }
    return false;
}

bool ContemDigito(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.isDigit())
            return true;
    }
    return false;
}

const QString OrdemNome = QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS");

// What every load joins to a worker's link: its category and its vacancy replacement.
const QString JuncoesDoVinculo = QStringLiteral(
    "LEFT JOIN SFGTBT04_CATEGORIA_EMPREGADO CATEGORIA ON CATEGORIA.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
    "LEFT JOIN SFGTBG30_REPOSICAO_VAGA REPOSICAO ON REPOSICAO.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
    "AND REPOSICAO.NU_INSCRICAO = VINCULO.NU_INSCRICAO AND REPOSICAO.NU_PIS = VINCULO.NU_PIS "
    "AND REPOSICAO.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
    "AND REPOSICAO.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO ");

}  // namespace

TTrabalhador::TTrabalhador() : TNegocio() { Inicializar(); }

TTrabalhador::TTrabalhador(TDBUtils* conexao) : TNegocio(conexao) { Inicializar(); }

TTrabalhador::~TTrabalhador() = default;

void TTrabalhador::Inicializar()
{
    Limpar();
    SqlSelect = Comando(
        "SELECT EMPREGADO.NU_PIS, EMPREGADO.NU_GRAU_INSTRUCAO, EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_CTPS, "
        "EMPREGADO.NU_SERIE_CTPS, EMPREGADO.IC_SEXO, EMPREGADO.DT_NASCIMENTO, EMPREGADO.NU_INSCRICAO_CPF, "
        "EMPREGADO.NU_DDD_CELULAR, EMPREGADO.NU_TEL_CELULAR, VINCULO.NU_TIPO_INSO_EMPRA, VINCULO.NU_INSCRICAO, "
        "VINCULO.NU_CATEGORIA, VINCULO.DT_ADMISSAO_VINCULO, CATEGORIA.IC_CTPS, REPOSICAO.IC_VAGA_PNE, "
        "REPOSICAO.CO_CBO_REPOSICAO, REPOSICAO.IC_APP_EN_TIRVA, REPOSICAO.NU_DDD_TEL_RCTDOR, "
        "REPOSICAO.NU_TEL_RCTDOR, REPOSICAO.END_EMAIL ");
    SqlFrom = Comando("FROM SFGTBG03_EMPREGADO EMPREGADO "
                      "INNER JOIN SFGTBG04_VINCULO_EMPREGATICIO VINCULO ON VINCULO.NU_PIS = EMPREGADO.NU_PIS ")
              + JuncoesDoVinculo;
}

void TTrabalhador::Limpar()
{
    PIS.clear();
    GrauInstrucao.clear();
    Nome.clear();
    CTPS.clear();
    SerieCTPS.clear();
    Sexo = 0;
    DataNascimento = DataNula;
    CPF.clear();
    DDDCelular.clear();
    TelCelular.clear();
    m_vinculo.reset();
}

void TTrabalhador::CarregarAtual()
{
    TNegocio::CarregarAtual();
    auto campo = [this](const char* nome) { return Campo(QString::fromLatin1(nome)); };
    PIS = QString::number(campo("NU_PIS").AsInt64()).rightJustified(11, QLatin1Char('0'));
    GrauInstrucao = Registro::CodigoNumerico(campo("NU_GRAU_INSTRUCAO"), LarguraNumero::GrauInstrucao);
    Nome = campo("NO_EMPREGADO").AsString().trimmed();
    CTPS = Registro::CodigoNumerico(campo("NU_CTPS"), LarguraNumero::CTPS);
    SerieCTPS = Registro::CodigoNumerico(campo("NU_SERIE_CTPS"), LarguraNumero::SerieCTPS);
    Sexo = campo("IC_SEXO").AsInteger();
    DataNascimento = Data(campo("DT_NASCIMENTO"));
    CPF = Registro::CodigoNumerico(campo("NU_INSCRICAO_CPF"), LarguraNumero::CPF);
    DDDCelular = TextoNumero(campo("NU_DDD_CELULAR"));
    TelCelular = TextoNumero(campo("NU_TEL_CELULAR"));
    // Categories without a work card never show one.
    if (ExisteCampo(QStringLiteral("IC_CTPS")) && campo("IC_CTPS").AsString().trimmed() == QLatin1String("N")) {
        CTPS.clear();
        SerieCTPS.clear();
    }
}

// ---- Loading ------------------------------------------------------------------------

bool TTrabalhador::CarregarPorVinculo(const TChaveVinculo& chave)
{
    CodigoMensagem.clear();
    VersaoVinculoLida = 0;
    try {
        // The version first: a save later compares against what was read.
        const qint64 versao = ConflitoEdicao::VersaoRegistro(Conexao(), TabelaVinculo, chave.Condicao());
        const bool achou = Carregar(SqlSelect + SqlFrom
                        + QStringLiteral("WHERE VINCULO.NU_INSCRICAO = %1 AND VINCULO.NU_TIPO_INSO_EMPRA = %2 "
                                         "AND VINCULO.NU_CATEGORIA = %3 AND VINCULO.DT_ADMISSAO_VINCULO = ")
                              .arg(Sql::Inteiro(chave.Inscricao), Sql::Inteiro(chave.TipoInscricao),
                                   Sql::Inteiro(chave.Categoria))
                        + Sql::Data(chave.Admissao)
                        + QStringLiteral(" AND EMPREGADO.NU_PIS = %1").arg(Sql::Inteiro(chave.PIS)) + OrdemNome);
        if (achou)
            VersaoVinculoLida = versao;
        return achou;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

bool TTrabalhador::CarregarPorPIS(qint64 pis)
{
    CodigoMensagem.clear();
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE EMPREGADO.NU_PIS = ") + Sql::Inteiro(pis)
                            + OrdemNome);
}

bool TTrabalhador::CarregarPorNome(const QString& inicio)
{
    return CarregarPorPadraoDoNome(Sql::PrefixoLike(inicio));
}

bool TTrabalhador::CarregarPorParteDoNome(const QString& parte)
{
    return CarregarPorPadraoDoNome(Sql::ContemLike(parte));
}

bool TTrabalhador::CarregarPorPadraoDoNome(const QString& padraoLike)
{
    CodigoMensagem.clear();
    // The workers are read first, by the name index, and their links after
    // them: an outer join keeps that order whatever the index statistics of a
    // database filled after its creation say; workers without a link are left
    // out as the inner join would.
    return CarregarOuFalhar(SqlSelect
                            + Comando("FROM SFGTBG03_EMPREGADO EMPREGADO LEFT JOIN SFGTBG04_VINCULO_EMPREGATICIO VINCULO "
                                      "ON VINCULO.NU_PIS = EMPREGADO.NU_PIS ")
                            + JuncoesDoVinculo + QStringLiteral("WHERE EMPREGADO.NO_EMPREGADO LIKE ")
                            + padraoLike + Comando(" AND VINCULO.NU_PIS IS NOT NULL")
                            + Comando(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                                      "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
}

bool TTrabalhador::CarregarPorEmpresa(int tipoInscricao, qint64 inscricao)
{
    CodigoMensagem.clear();
    const QString colunas = Comando(
        ", VINCULO.CO_MOVIMENTACAO, VINCULO.DT_MOVIMENTACAO_VINCULO, VINCULO.IC_ESTADO_MOVIMENTO, "
        "RESCISAO.DT_DISSIDIO, RESCISAO.VR_DISSIDIO, RESCISAO.VR_REMUNERACAO_ANTERIOR_RSCSO, "
        "RESCISAO.VR_REMUNERACAO_RESCISAO, RESCISAO.VR_AVISO_PREVIO, RESCISAO.VR_SALDO_RESCISORIO, "
        "RESCISAO.IC_ORIGEM_SALDO_RESCISORIO, RESCISAO.IC_TIPO_PNSO_ALMNA, RESCISAO.VR_PENSAO_ALMNA, "
        "EMPRESA.NO_RAZAO_SOCIAL ");
    const QString juncoes = Comando(
        "INNER JOIN SFGTBG06_INFORMACAO_RESCISAO RESCISAO ON RESCISAO.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
        "AND RESCISAO.NU_INSCRICAO = VINCULO.NU_INSCRICAO AND RESCISAO.NU_PIS = VINCULO.NU_PIS "
        "AND RESCISAO.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
        "AND RESCISAO.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO "
        "LEFT JOIN SFGTBG02_EMPRESA EMPRESA ON EMPRESA.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
        "AND EMPRESA.NU_INSCRICAO = VINCULO.NU_INSCRICAO ");
    return CarregarOuFalhar(SqlSelect.trimmed() + colunas + SqlFrom + juncoes
                            + QStringLiteral("WHERE VINCULO.NU_TIPO_INSO_EMPRA = %1 AND VINCULO.NU_INSCRICAO = %2")
                                  .arg(Sql::Inteiro(tipoInscricao), Sql::Inteiro(inscricao))
                            + QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO"));
}

QString TTrabalhador::NomeTrabalhador(const QString& pis)
{
    QString digitos = pis.trimmed();
    digitos.remove(QRegularExpression(QStringLiteral("[.-]")));
    const qint64 procurado = Utilitarios().StrParaInteiro64(digitos);
    TResultSet& dados = ObterDataSet();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        if (dados.FieldByName(QStringLiteral("NU_PIS")).AsInt64() == procurado) {
            CarregarAtual();
            return Nome;
        }
    }
    return QString();
}

TVinculo& TTrabalhador::Vinculo()
{
    if (!m_vinculo) {
        m_vinculo = std::make_unique<TVinculo>(&Conexao());
        m_vinculo->DefinirTrabalhador(this);
        // The current row names a link: that is the one this worker is shown with.
        bool temLinha = false;
        try {
            temLinha = !ObterDataSet().IsEmpty() && !ObterDataSet().Eof();
        } catch (const ENegocio&) {
            temLinha = false;
        }
        if (temLinha) {
            TChaveVinculo chave;
            chave.TipoInscricao = Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
            chave.Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
            chave.PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
            chave.Categoria = Campo(QStringLiteral("NU_CATEGORIA")).AsInteger();
            chave.Admissao = Data(Campo(QStringLiteral("DT_ADMISSAO_VINCULO")));
            if (m_vinculo->CarregarPorChave(chave))
                m_vinculo->CarregarConsignados();
        }
    }
    return *m_vinculo;
}

// ---- Storage ------------------------------------------------------------------------

// The worker's columns, written once for the INSERT and the UPDATE (the key,
// NU_PIS, only in the INSERT); without the CTPS when the category keeps none.
Sql::TColunas TTrabalhador::Colunas(bool comCTPS) const
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("NU_GRAU_INSTRUCAO"), Sql::NumeroDeTexto(GrauInstrucao))
           (QStringLiteral("NO_EMPREGADO"), Sql::TextoOuNulo(Nome.trimmed()));
    if (comCTPS) {
        colunas(QStringLiteral("NU_CTPS"), Sql::NumeroDeTexto(CTPS))
               (QStringLiteral("NU_SERIE_CTPS"), Sql::NumeroDeTexto(SerieCTPS));
    }
    colunas(QStringLiteral("IC_SEXO"), Sql::InteiroOuNulo(Sexo))
           (QStringLiteral("DT_NASCIMENTO"), Sql::Data(DataNascimento))
           (QStringLiteral("NU_INSCRICAO_CPF"), Sql::NumeroDeTexto(CPF))
           (QStringLiteral("NU_DDD_CELULAR"), Sql::NumeroDeTexto(DDDCelular))
           (QStringLiteral("NU_TEL_CELULAR"), Sql::NumeroDeTexto(TelCelular));
    return colunas;
}

void TTrabalhador::GravarTrabalhador(bool existe, bool comCTPS)
{
    // Prepared: a payroll import writes thousands of workers with the same statement.
    const QString tabela = QStringLiteral("SFGTBG03_EMPREGADO");
    if (existe) {
        const Sql::TColunas colunas = Colunas(comCTPS);
        Conexao().ExecPrepared(colunas.AlteracaoPreparada(tabela, QStringLiteral("NU_PIS = ?")),
                               colunas.Valores() << Sql::Valor::NumeroDeTexto(PIS));
        return;
    }
    Sql::TColunas colunas;
    colunas(QStringLiteral("NU_PIS"), Sql::NumeroDeTexto(PIS)).Acrescentar(Colunas(true));
    Conexao().ExecPrepared(colunas.InsercaoPreparada(tabela), colunas.Valores());
}

bool TTrabalhador::Incluir()
{
    CodigoMensagem.clear();
    TVinculo& vinculo = Vinculo();
    vinculo.PIS = Utilitarios().StrParaInteiro64(PIS.trimmed());
    try {
        TEscopoTransacao transacao(Conexao());
        auto repetido = Conexao().OpenQuery(
            Comando("SELECT EMPREGADO.NU_PIS FROM SFGTBG03_EMPREGADO EMPREGADO INNER JOIN "
                "SFGTBG04_VINCULO_EMPREGATICIO VINCULO ON VINCULO.NU_PIS = EMPREGADO.NU_PIS WHERE ")
            + vinculo.Chave().Condicao(QStringLiteral("VINCULO.")));
        if (!repetido->IsEmpty())
            return Falha(QStringLiteral("0208"));
        auto existe = Conexao().OpenQuery(Comando("SELECT NU_PIS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ")
                                          + Sql::NumeroDeTexto(PIS));
        GravarTrabalhador(!existe->IsEmpty(), vinculo.Categoria != 5);
        vinculo.EstadoMovimento = 0;
        if (vinculo.Consignado.trimmed().isEmpty())
            vinculo.Consignado = QStringLiteral("N");
        Conexao().ExecSQL(vinculo.SqlInsercao());
        vinculo.GravarConsignados();
        vinculo.GravarReposicao();
        vinculo.GravarRescisao(true);
        transacao.Confirmar();
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
}

void TTrabalhador::Alterar(bool somenteTrabalhador)
{
    CodigoMensagem.clear();
    TVinculo& vinculo = Vinculo();
    try {
        TEscopoTransacao transacao(Conexao());
        const QString condicao = vinculo.Chave().Condicao();
        if (!somenteTrabalhador)
            ConflitoEdicao::ExigirVersao(Conexao(), TabelaVinculo, condicao, VersaoVinculoLida);
        GravarTrabalhador(true, vinculo.Categoria != 5);
        qint64 versaoGravada = VersaoVinculoLida;
        if (!somenteTrabalhador) {
            Conexao().ExecSQL(vinculo.SqlAlteracao());
            vinculo.GravarConsignados();
            vinculo.GravarReposicao();
            vinculo.GravarRescisao(false);
            if (VersaoVinculoLida != 0)
                versaoGravada = ConflitoEdicao::VersaoRegistro(Conexao(), TabelaVinculo, condicao);
        }
        transacao.Confirmar();
        // The next save of this same edit compares against our own write.
        VersaoVinculoLida = versaoGravada;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
}

// ---- Rules -------------------------------------------------------------------------

bool TTrabalhador::ValidarPIS()
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    const QString pis = PIS.trimmed();
    if (pis.size() != 11 || !u.SemRepeticaoTotal(pis) || !u.EhNumerico(pis) || pis == QLatin1String("19999999991")
        || pis == QLatin1String("12345678900"))
        return Falha(QStringLiteral("0109"));
    const qint64 base = pis.left(10).toLongLong();
    if (base < 1000000001LL || base > 2999999999LL)
        return Falha(QStringLiteral("0109"));
    // The format is right by now: only the check digit can still be wrong.
    if (!u.ValidarPIS(pis))
        return Falha(QStringLiteral("109"));
    return true;
}

bool TTrabalhador::ValidarGrauInstrucao()
{
    CodigoMensagem.clear();
    const QString grau = GrauInstrucao.trimmed();
    if (grau.isEmpty())
        return Falha(QStringLiteral("0071"));
    if (!Utilitarios().EhNumerico(grau))
        return Falha(QStringLiteral("0072"));
    try {
        auto dados = Conexao().OpenQuery(
            QStringLiteral("SELECT NU_GRAU_INSTRUCAO FROM SFGTBT09_TIPO_GRAU_INSTRUCAO WHERE NU_GRAU_INSTRUCAO = %1")
                .arg(Sql::Inteiro(Utilitarios().StrParaInteiro64(grau))));
        if (dados->IsEmpty())
            return Falha(QStringLiteral("0072"));
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
    return true;
}

QString TTrabalhador::RegraNome()
{
    return QStringLiteral("Use somente letras sem acento (A a Z) e espaços, sem espaço no início e sem dois espaços "
                          "seguidos.");
}

bool TTrabalhador::ValidarNome()
{
    CodigoMensagem.clear();
    if (!Utilitarios().NomeValido(Nome) || ContemDigito(Nome))
        return Falha(QStringLiteral("0093"));
    return true;
}

bool TTrabalhador::ValidarCTPS(int categoria, bool completo)
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    const QString ctps = CTPS.trimmed();
    const bool informado = Informado(ctps);
    if (informado && (!u.EhNumerico(ctps) || !u.SemRepeticaoTotal(ctps)))
        return Falha(QStringLiteral("0099"));
    if (informado && categoria == 5)
        return Falha(QStringLiteral("0100"));
    if (categoria != 5 && (ctps.isEmpty() || (completo && !informado)))
        return Falha(QStringLiteral("0098"));
    return true;
}

bool TTrabalhador::ValidarSerieCTPS(int categoria, bool completo)
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    const QString serie = SerieCTPS.trimmed();
    const bool informada = Informado(serie);
    if (informada && categoria == 5)
        return Falha(QStringLiteral("0120"));
    if (categoria != 5 && (serie.isEmpty() || (completo && !informada)))
        return Falha(QStringLiteral("0118"));
    if (informada && (!u.EhNumerico(serie) || !u.SemRepeticaoTotal(serie)))
        return Falha(QStringLiteral("0119"));
    return true;
}

bool TTrabalhador::ValidarCelular()
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    const QString ddd = DDDCelular.trimmed();
    const QString numero = TelCelular.trimmed();
    if (!u.EhNumerico(ddd) || !u.EhNumerico(numero))
        return Falha(QStringLiteral("0502"));
    if (!ddd.isEmpty() && numero.size() < 8)
        return Falha(QStringLiteral("0502"));
    if (!numero.isEmpty() && ddd.size() < 2)
        return Falha(QStringLiteral("0502"));
    return true;
}

bool TTrabalhador::ValidarSexo()
{
    CodigoMensagem.clear();
    if (Sexo == 0)
        return Falha(QStringLiteral("0121"));
    if (Sexo != 1 && Sexo != 2)
        return Falha(QStringLiteral("0122"));
    return true;
}

bool TTrabalhador::ValidarNascimento()
{
    CodigoMensagem.clear();
    if (DataAusente(DataNascimento))
        return Falha(QStringLiteral("0329"));
    if (DataInvalidaRegra(DataNascimento))
        return Falha(QStringLiteral("0055"));
    if (DataAnterior1900(DataNascimento))
        return Falha(QStringLiteral("0053"));
    return true;
}

bool TTrabalhador::ValidarCPF()
{
    CodigoMensagem.clear();
    if (!Utilitarios().ValidarCPF(CPF.trimmed()))
        return Falha(QStringLiteral("0038"));
    return true;
}

void TTrabalhador::GravarSomenteTrabalhador(bool existe, bool comCTPS)
{
    GravarTrabalhador(existe, comCTPS);
}
