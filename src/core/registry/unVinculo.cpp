#include "registry/unVinculo.h"

#include <optional>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/UnRescisao.h"
#include "registry/unEmpresa.h"
#include "registry/unTrabalhador.h"

using namespace Registro;

namespace {

const QString CboDomestico = QStringLiteral("005121");

QString Comando(const char* texto) { return QString::fromLatin1(texto); }

// Categories for which admission and option dates are required and to which
// the labour-reform withdrawal rule applies.
bool CategoriaComDatas(int categoria)
{
    switch (categoria) {
    case 1: case 3: case 4: case 5: case 6: case 7:
        return true;
    default:
        return false;
    }
}

TDateTime Dia(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

QString DuasCasas(int numero) { return QString::number(numero).rightJustified(2, QLatin1Char('0')); }

// Letters, digits, "-", "_", one "@" and at least one ".".
bool EmailValido(const QString& email)
{
    if (email.count(QLatin1Char('@')) != 1 || !email.contains(QLatin1Char('.')))
        return false;
    for (const QChar c : email) {
        const bool permitido = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit() || c == QLatin1Char('-')
            || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('@');
        if (!permitido)
            return false;
    }
    return true;
}

bool NumeroZero(const QString& texto)
{
    return Utilitarios().EhNumerico(texto) && Utilitarios().StrParaInteiro64(texto) == 0;
}

// Every table that belongs to a link, in the order a link is deleted.
const char* const TabelasDoVinculo[] = {
    "SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG07_COMPLEMENTO_SALDO",   "SFGTBG06_INFORMACAO_RESCISAO",
    "SFGTBG05_ALTERACAO_CADASTRAL",  "SFGTBG22_EMPREGADO_CNSGTRA",   "SFGTBG30_REPOSICAO_VAGA",
    "SFGTBG04_VINCULO_EMPREGATICIO",
};

}  // namespace

// ---- Construction and loading ---------------------------------------------------

TVinculo::TVinculo() { Inicializar(); }

TVinculo::TVinculo(TDBUtils* conexao) : TNegocioVinculo(conexao) { Inicializar(); }

TVinculo::~TVinculo() = default;

void TVinculo::Inicializar()
{
    Limpar();
    SqlSelect = Comando(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO, VINC.IC_ESTADO_MOVIMENTO, VINC.NU_TIPO_INSO_TMDR, VINC.NU_INSCRICAO_TMDR, "
        "VINC.QT_HORAS_TRBS_SMNA, VINC.IC_AVISO_PREVIO, VINC.IC_REPOSICAO_VAGAS, VINC.CO_CBO, "
        "VINC.CO_MOVIMENTACAO, MOV.DE_MOVIMENTACAO, VINC.CO_SAQUE, VINC.DT_OPCAO, "
        "VINC.DT_MOVIMENTACAO_VINCULO, VINC.DT_INICIO_AVISO_PRVO, VINC.IC_VALIDACAO_VINCULO, "
        "VINC.NU_BANCO_CONTA, VINC.NU_AGENCIA_CONTA, VINC.NU_CONTA_BANCARIA, VINC.IC_CONSIGNADO, "
        "REP.IC_VAGA_PNE, REP.CO_CBO_REPOSICAO, REP.IC_APP_EN_TIRVA, REP.NU_DDD_TEL_RCTDOR, "
        "REP.NU_TEL_RCTDOR, REP.END_EMAIL ");
    // Left joins: a link whose movement code is missing or unknown must still be
    // loaded, or the validation run would never report it.
    SqlFrom = Comando(
        "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
        "LEFT JOIN SFGTBT07_TIPO_MOVIMENTACAO MOV ON MOV.CO_MOVIMENTACAO = VINC.CO_MOVIMENTACAO "
        "LEFT JOIN SFGTBG30_REPOSICAO_VAGA REP ON REP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND REP.NU_INSCRICAO = VINC.NU_INSCRICAO AND REP.NU_PIS = VINC.NU_PIS "
        "AND REP.NU_CATEGORIA = VINC.NU_CATEGORIA AND REP.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ");
}

void TVinculo::Limpar()
{
    LimparChave();
    EstadoMovimento = 0;
    TipoTomador = 0;
    InscricaoTomador = 0;
    HorasSemanais = 0;
    AvisoPrevio = 0;
    ReposicaoVagas.clear();
    CBO.clear();
    CodigoMovimentacao.clear();
    DescricaoMovimentacao.clear();
    CodigoSaque.clear();
    DataOpcao = DataNula;
    DataMovimentacao = DataNula;
    InicioAviso = DataNula;
    Validacao.clear();
    Banco.clear();
    Agencia.clear();
    Conta.clear();
    Consignado.clear();
    VagaPNE.clear();
    CBOReposicao.clear();
    AppTirva.clear();
    DDDRecrutador.clear();
    TelRecrutador.clear();
    Email.clear();
    DetalheMensagem.clear();
    Consignados.clear();
    m_trabalhador.reset();
    m_empresa.reset();
    m_rescisao.reset();
}

void TVinculo::CarregarAtual()
{
    TNegocio::CarregarAtual();
    CarregarChave();
    auto campo = [this](const char* nome) { return Campo(QString::fromLatin1(nome)); };
    EstadoMovimento = campo("IC_ESTADO_MOVIMENTO").AsInteger();
    TipoTomador = campo("NU_TIPO_INSO_TMDR").AsInteger();
    InscricaoTomador = campo("NU_INSCRICAO_TMDR").AsInt64();
    HorasSemanais = campo("QT_HORAS_TRBS_SMNA").AsInteger();
    AvisoPrevio = campo("IC_AVISO_PREVIO").AsInteger();
    ReposicaoVagas = campo("IC_REPOSICAO_VAGAS").AsString().trimmed();
    CBO = campo("CO_CBO").AsString().trimmed();
    CodigoMovimentacao = campo("CO_MOVIMENTACAO").AsString().trimmed();
    DescricaoMovimentacao = campo("DE_MOVIMENTACAO").AsString().trimmed();
    CodigoSaque = campo("CO_SAQUE").AsString().trimmed();
    DataOpcao = Data(campo("DT_OPCAO"));
    DataMovimentacao = Data(campo("DT_MOVIMENTACAO_VINCULO"));
    InicioAviso = Data(campo("DT_INICIO_AVISO_PRVO"));
    Validacao = campo("IC_VALIDACAO_VINCULO").AsString().trimmed();
    Banco = Registro::CodigoNumerico(campo("NU_BANCO_CONTA"), LarguraNumero::Banco);
    Agencia = Registro::CodigoNumerico(campo("NU_AGENCIA_CONTA"), LarguraNumero::Agencia);
    Conta = Registro::CodigoNumerico(campo("NU_CONTA_BANCARIA"), LarguraNumero::Conta);
    Consignado = campo("IC_CONSIGNADO").AsString().trimmed();
    if (Consignado.isEmpty())
        Consignado = QStringLiteral("N");
    VagaPNE = campo("IC_VAGA_PNE").AsString().trimmed();
    CBOReposicao = campo("CO_CBO_REPOSICAO").AsString().trimmed();
    AppTirva = campo("IC_APP_EN_TIRVA").AsString().trimmed();
    DDDRecrutador = TextoNumero(campo("NU_DDD_TEL_RCTDOR"));
    TelRecrutador = TextoNumero(campo("NU_TEL_RCTDOR"));
    Email = campo("END_EMAIL").AsString().trimmed();
}

QString TVinculo::SqlConsulta() const { return SqlSelect + SqlFrom; }

namespace {
const QString OrdemVinculos = QStringLiteral(
    " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA");
}

bool TVinculo::CarregarPorChave(const TChaveVinculo& chave)
{
    CodigoMensagem.clear();
    return CarregarOuFalhar(SqlConsulta() + QStringLiteral("WHERE ") + chave.Condicao(QStringLiteral("VINC."))
                            + OrdemVinculos);
}

bool TVinculo::CarregarParticipantes(const TFiltroVinculo& filtro)
{
    CodigoMensagem.clear();
    QString sql = SqlConsulta() + QStringLiteral("WHERE VINC.IC_ESTADO_MOVIMENTO = 1");
    if (filtro.TipoInscricao != 0)
        sql += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = %1").arg(Sql::Inteiro(filtro.TipoInscricao));
    if (filtro.Inscricao != 0)
        sql += QStringLiteral(" AND VINC.NU_INSCRICAO = %1").arg(Sql::Inteiro(filtro.Inscricao));
    if (filtro.PIS != 0)
        sql += QStringLiteral(" AND VINC.NU_PIS = %1").arg(Sql::Inteiro(filtro.PIS));
    if (filtro.Categoria != 0)
        sql += QStringLiteral(" AND VINC.NU_CATEGORIA = %1").arg(Sql::Inteiro(filtro.Categoria));
    if (filtro.Admissao > DataNula)
        sql += QStringLiteral(" AND VINC.DT_ADMISSAO_VINCULO = ") + Sql::Data(filtro.Admissao);
    return CarregarOuFalhar(sql + OrdemVinculos);
}

bool TVinculo::CarregarTodos()
{
    CodigoMensagem.clear();
    return CarregarOuFalhar(SqlConsulta() + OrdemVinculos);
}

bool TVinculo::CarregarConsignados()
{
    CodigoMensagem.clear();
    Consignados.clear();
    try {
        auto dados = Conexao().OpenQuery(
            Comando("SELECT CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO FROM SFGTBG22_EMPREGADO_CNSGTRA WHERE ")
            + Chave().Condicao() + QStringLiteral(" ORDER BY CO_INSTITUICAO_CNSGTRA, NU_CONTRATO"));
        for (dados->First(); !dados->Eof(); dados->Next()) {
            Consignados.append(TConsignado{dados->FieldByName(QStringLiteral("CO_INSTITUICAO_CNSGTRA")).AsString().trimmed(),
                                           dados->FieldByName(QStringLiteral("NU_CONTRATO")).AsString().trimmed(),
                                           Data(dados->FieldByName(QStringLiteral("DT_NU_CONTRATO")))});
        }
        return !Consignados.isEmpty();
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

QString TVinculo::CodigoMovimentacaoDe(const TChaveVinculo& chave, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    auto dados = banco.OpenQuery(Comando("SELECT CO_MOVIMENTACAO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                                 + chave.Condicao());
    return dados->IsEmpty() ? QString() : dados->Field(0).AsString().trimmed();
}

double TVinculo::ValorDissidioDe(const TChaveVinculo& chave, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    auto dados = banco.OpenQuery(Comando("SELECT VR_DISSIDIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ")
                                 + chave.Condicao());
    return dados->IsEmpty() ? 0.0 : dados->Field(0).AsFloat();
}

QString TVinculo::AvisoPrevioTexto() const
{
    switch (AvisoPrevio) {
    case 1: return QStringLiteral("1 - Trabalhado");
    case 2: return QStringLiteral("2 - Indenizado");
    case 3: return QStringLiteral("3 - Ausência/Dispensa");
    default: return QString();
    }
}

TTrabalhador& TVinculo::Trabalhador()
{
    if (m_dono)
        return *m_dono;
    if (!m_trabalhador) {
        m_trabalhador = std::make_unique<TTrabalhador>(&Conexao());
        m_trabalhador->CarregarPorVinculo(Chave());
    }
    return *m_trabalhador;
}

TEmpresa& TVinculo::Empresa()
{
    if (m_empresaExterna)
        return *m_empresaExterna;
    if (!m_empresa) {
        m_empresa = std::make_unique<TEmpresa>(&Conexao());
        m_empresa->AbrirPorChave(TipoInscricao, Inscricao);
    }
    return *m_empresa;
}

TRescisao& TVinculo::Rescisao()
{
    if (m_rescisaoExterna)
        return *m_rescisaoExterna;
    if (!m_rescisao) {
        m_rescisao = std::make_unique<TRescisao>(&Conexao());
        m_rescisao->CarregarPorChave(TipoInscricao, Inscricao, PIS, Categoria, Admissao);
    }
    return *m_rescisao;
}

// ---- Storage ---------------------------------------------------------------------

// The link's columns apart from its key, written once for the INSERT and the
// UPDATE. Storing the link asks for its validation to be done again.
Sql::TColunas TVinculo::Colunas() const
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("CO_MOVIMENTACAO"), Sql::TextoOuNulo(CodigoMovimentacao.trimmed()))
           (QStringLiteral("CO_CBO"), Sql::TextoOuNulo(CBO.trimmed()))
           (QStringLiteral("CO_SAQUE"), Sql::TextoOuNulo(CodigoSaque.trimmed()))
           (QStringLiteral("DT_OPCAO"), Sql::Data(DataOpcao))
           (QStringLiteral("NU_TIPO_INSO_TMDR"), Sql::InteiroOuNulo(TipoTomador))
           (QStringLiteral("NU_INSCRICAO_TMDR"), Sql::InteiroOuNulo(InscricaoTomador))
           (QStringLiteral("IC_AVISO_PREVIO"), Sql::InteiroOuNulo(AvisoPrevio))
           (QStringLiteral("DT_INICIO_AVISO_PRVO"), Sql::Data(InicioAviso))
           (QStringLiteral("IC_REPOSICAO_VAGAS"), Sql::Texto(QStringLiteral("N")))
           (QStringLiteral("QT_HORAS_TRBS_SMNA"), Sql::InteiroOuNulo(HorasSemanais))
           // a state, never Null: 0 means outside the movement
           (QStringLiteral("IC_ESTADO_MOVIMENTO"), Sql::Inteiro(EstadoMovimento))
           (QStringLiteral("DT_MOVIMENTACAO_VINCULO"), Sql::Data(DataMovimentacao))
           (QStringLiteral("NU_BANCO_CONTA"), Sql::NumeroDeTexto(Banco))
           (QStringLiteral("NU_AGENCIA_CONTA"), Sql::NumeroDeTexto(Agencia))
           (QStringLiteral("NU_CONTA_BANCARIA"), Sql::NumeroDeTexto(Conta))
           (QStringLiteral("IC_CONSIGNADO"), Sql::Logico(Consignado.trimmed() == QLatin1String("S")))
           (QStringLiteral("IC_VALIDACAO_VINCULO"), Sql::Texto(QStringLiteral("N")));
    return colunas;
}

// The five key columns of the link, for the INSERTs of its rows.
Sql::TColunas TVinculo::ColunasChave() const
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("NU_TIPO_INSO_EMPRA"), Sql::Inteiro(TipoInscricao))
           (QStringLiteral("NU_INSCRICAO"), Sql::Inteiro(Inscricao))
           (QStringLiteral("NU_PIS"), Sql::Inteiro(PIS))
           (QStringLiteral("NU_CATEGORIA"), Sql::Inteiro(Categoria))
           (QStringLiteral("DT_ADMISSAO_VINCULO"), Sql::Data(Admissao));
    return colunas;
}

QString TVinculo::SqlInsercao() const
{
    return ColunasChave().Acrescentar(Colunas()).Insercao(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"));
}

QString TVinculo::SqlAlteracao() const
{
    return Colunas().Alteracao(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), Chave().Condicao());
}

void TVinculo::GravarConsignados()
{
    const QString condicao = Chave().Condicao();
    Conexao().ExecSQL(Comando("DELETE FROM SFGTBG22_EMPREGADO_CNSGTRA WHERE ") + condicao);
    if (Consignado.trimmed() != QLatin1String("S"))
        return;
    for (const TConsignado& linha : Consignados) {
        // The grid keeps a blanked row when its last loan is removed.
        if (linha.Instituicao.trimmed().isEmpty() && linha.Contrato.trimmed().isEmpty() && linha.Data <= DataNula)
            continue;
        const QString mesmaLinha = condicao + QStringLiteral(" AND CO_INSTITUICAO_CNSGTRA = ")
            + Sql::TextoOuNulo(linha.Instituicao.trimmed()) + QStringLiteral(" AND NU_CONTRATO = ")
            + Sql::TextoOuNulo(linha.Contrato.trimmed());
        auto existe = Conexao().OpenQuery(Comando("SELECT NU_CONTRATO FROM SFGTBG22_EMPREGADO_CNSGTRA WHERE ") + mesmaLinha);
        if (!existe->IsEmpty()) {
            Conexao().ExecSQL(Comando("UPDATE SFGTBG22_EMPREGADO_CNSGTRA SET DT_NU_CONTRATO = ") + Sql::Data(linha.Data)
                              + QStringLiteral(" WHERE ") + mesmaLinha);
            continue;
        }
        Conexao().ExecSQL(Comando("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) "
                              "VALUES (")
                          + QStringLiteral("%1, %2, %3, %4, ")
                                .arg(Sql::Inteiro(TipoInscricao), Sql::Inteiro(Inscricao), Sql::Inteiro(PIS), Sql::Inteiro(Categoria))
                          + Sql::Data(Admissao) + QStringLiteral(", ") + Sql::TextoOuNulo(linha.Instituicao.trimmed())
                          + QStringLiteral(", ") + Sql::TextoOuNulo(linha.Contrato.trimmed()) + QStringLiteral(", ")
                          + Sql::Data(linha.Data) + QLatin1Char(')'));
    }
}

void TVinculo::GravarReposicao()
{
    const QString condicao = Chave().Condicao();
    const QString tabela = QStringLiteral("SFGTBG30_REPOSICAO_VAGA");
    if (ReposicaoVagas.trimmed() != QLatin1String("S")) {
        Conexao().ExecSQL(Comando("DELETE FROM SFGTBG30_REPOSICAO_VAGA WHERE ") + condicao);
        return;
    }
    Sql::TColunas colunas;
    colunas(QStringLiteral("IC_VAGA_PNE"), Sql::TextoOuNulo(VagaPNE.trimmed()))
           (QStringLiteral("IC_APP_EN_TIRVA"), Sql::TextoOuNulo(AppTirva.trimmed()))
           (QStringLiteral("NU_DDD_TEL_RCTDOR"), Sql::NumeroDeTexto(DDDRecrutador))
           (QStringLiteral("NU_TEL_RCTDOR"), Sql::NumeroDeTexto(TelRecrutador))
           (QStringLiteral("CO_CBO_REPOSICAO"), Sql::TextoOuNulo(CBOReposicao.trimmed()))
           (QStringLiteral("END_EMAIL"), Sql::TextoOuNulo(Email.trimmed()));
    const QString linha = condicao + QStringLiteral(" AND NU_REPOSICAO_VAGA = 1");
    auto existe = Conexao().OpenQuery(Comando("SELECT NU_REPOSICAO_VAGA FROM SFGTBG30_REPOSICAO_VAGA WHERE ") + linha);
    if (!existe->IsEmpty()) {
        Conexao().ExecSQL(colunas.Alteracao(tabela, linha));
        return;
    }
    Sql::TColunas insercao = ColunasChave();
    insercao(QStringLiteral("NU_REPOSICAO_VAGA"), Sql::Inteiro(1)).Acrescentar(colunas);
    Conexao().ExecSQL(insercao.Insercao(tabela));
}

void TVinculo::GravarRescisao(bool nova)
{
    const TRescisao& d = Rescisao();
    const QString origem = d.OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : d.OrigemSaldo.trimmed();
    const QString tipoPensao = d.TipoPensao.trimmed().isEmpty() ? QStringLiteral("N") : d.TipoPensao.trimmed();
    // Alimony of type "N" carries no value.
    const double pensao = tipoPensao == QLatin1String("N") ? 0 : d.ValorPensao;
    // Money columns hold 0 rather than Null: the calculation and the listings add them up.
    Sql::TColunas colunas;
    colunas(QStringLiteral("DT_DISSIDIO"), Sql::Data(d.DataDissidio))
           (QStringLiteral("VR_DISSIDIO"), Sql::Decimal(d.ValorDissidio))
           (QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), Sql::Decimal(d.RemuneracaoAnterior))
           (QStringLiteral("VR_REMUNERACAO_RESCISAO"), Sql::Decimal(d.RemuneracaoRescisao))
           (QStringLiteral("VR_AVISO_PREVIO"), Sql::Decimal(d.AvisoPrevio))
           (QStringLiteral("IC_TIPO_PNSO_ALMNA"), Sql::TextoOuNulo(tipoPensao))
           (QStringLiteral("VR_PENSAO_ALMNA"), Sql::Decimal(pensao))
           (QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), Sql::TextoOuNulo(origem))
           (QStringLiteral("VR_SALDO_RESCISORIO"), Sql::Decimal(d.SaldoRescisorio));
    // Prepared: a payroll import writes thousands of them with the same statement.
    const QString tabela = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO");
    if (nova) {
        const Sql::TColunas todas = ColunasChave().Acrescentar(colunas);
        Conexao().ExecPrepared(todas.InsercaoPreparada(tabela), todas.Valores());
    } else {
        Conexao().ExecPrepared(colunas.AlteracaoPreparada(tabela, TChaveVinculo::CondicaoPreparada()),
                               colunas.Valores() << Chave().Valores());
    }
}

void TVinculo::Excluir()
{
    CodigoMensagem.clear();
    const QString condicao = Chave().Condicao();
    try {
        TEscopoTransacao transacao(Conexao());
        for (const char* tabela : TabelasDoVinculo)
            Conexao().ExecSQL(Comando("DELETE FROM ") + QString::fromLatin1(tabela) + QStringLiteral(" WHERE ") + condicao);
        Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1 AND NOT EXISTS "
                                         "(SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE VINC.NU_PIS = %1)")
                              .arg(Sql::Inteiro(PIS)));
        transacao.Confirmar();
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
}

void TVinculo::ExcluirVinculosEmpresa(int tipoInscricao, qint64 inscricao, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    const QString condicao = QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2").arg(Sql::Inteiro(tipoInscricao), Sql::Inteiro(inscricao));
    TEscopoTransacao transacao(banco);
    for (const char* tabela : TabelasDoVinculo)
        banco.ExecSQL(Comando("DELETE FROM ") + QString::fromLatin1(tabela) + QStringLiteral(" WHERE ") + condicao);
    banco.ExecSQL(Comando("DELETE FROM SFGTBG03_EMPREGADO EMPR WHERE NOT EXISTS (SELECT * FROM "
                      "SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE VINC.NU_PIS = EMPR.NU_PIS)"));
    transacao.Confirmar();
}

// ---- Rescission balance ---------------------------------------------------------

void TVinculo::AtualizarSaldoRescisorio()
{
    CodigoMensagem.clear();
    try {
        AtualizarSaldoRescisorioDe(Chave(), &Conexao());
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        throw;
    }
}

void TVinculo::AtualizarSaldoRescisorioDe(const TChaveVinculo& chave, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    const QString condicao = chave.Condicao();
    auto soma = banco.OpenQuery(Comando("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                                + condicao + QStringLiteral(" AND COALESCE(NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3"));
    const bool carregado = !soma->IsEmpty() && soma->Field(0).AsFloat() > 0;
    banco.ExecSQL(Comando("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 0, IC_ORIGEM_SALDO_RESCISORIO = ")
                  + (carregado ? QStringLiteral("'C'") : QStringLiteral("'N'"))
                  + QStringLiteral(", VR_SALDO_RESCISORIO = (SELECT COALESCE(SUM(VR_SALDO_RESCISORIO), 0) FROM "
                                   "SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ")
                  + condicao + QStringLiteral(" AND NU_SITUACAO_PIS = 1) WHERE ") + condicao);
}

void TVinculo::AtualizarSaldosRescisorios(TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    const QString mesmoVinculo = Comando(
        "CTA.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA AND CTA.NU_INSCRICAO = RESC.NU_INSCRICAO "
        "AND CTA.NU_PIS = RESC.NU_PIS AND CTA.NU_CATEGORIA = RESC.NU_CATEGORIA "
        "AND CTA.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO AND COALESCE(CTA.NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3");
    const QString soma = QStringLiteral("(SELECT COALESCE(SUM(CTA.VR_SALDO_RESCISORIO), 0) FROM "
                                        "SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE ")
        + mesmoVinculo + QLatin1Char(')');
    // Only links that have loaded accounts (a typed balance has nothing to be
    // replaced by) and that are still open (a closed link keeps what was sent).
    banco.ExecSQL(Comando("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET VR_JAM_SALDO_RESCISORIO = 0, VR_SALDO_RESCISORIO = ")
                  + soma + QStringLiteral(", IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN ") + soma
                  + QStringLiteral(" > 0 THEN 'C' ELSE 'N' END WHERE EXISTS (SELECT * FROM "
                                   "SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE ")
                  + mesmoVinculo
                  + Comando(") AND EXISTS (SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE "
                        "VINC.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = RESC.NU_INSCRICAO "
                        "AND VINC.NU_PIS = RESC.NU_PIS AND VINC.NU_CATEGORIA = RESC.NU_CATEGORIA "
                        "AND VINC.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO "
                        "AND COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (0, 1))"));
}

// ---- Rules -------------------------------------------------------------------------

bool TVinculo::ExisteNaTabela(const QString& sql)
{
    auto dados = Conexao().OpenQuery(sql);
    return !dados->IsEmpty();
}

namespace {
// Runs a reference-table look-up inside a rule: a database error becomes "0144"
// instead of escaping, since rules never raise.
template <typename Consulta>
std::optional<bool> Consultar(Consulta consulta)
{
    try {
        return consulta();
    } catch (const EErro&) {
        return std::nullopt;
    }
}
}  // namespace

double TVinculo::ValorDissidio()
{
    return Rescisao().ValorDissidio;
}

bool TVinculo::ValidarCategoria(bool completo)
{
    CodigoMensagem.clear();
    if (Categoria == -1)
        return Falha(QStringLiteral("14"));
    if (Categoria == 0)
        return Falha(QStringLiteral("15"));
    const auto existe = Consultar([&] {
        return ExisteNaTabela(QStringLiteral("SELECT NU_CATEGORIA FROM SFGTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = %1")
                                  .arg(Sql::Inteiro(Categoria)));
    });
    if (!existe)
        return Falha(CodigoErroBanco);
    if (!*existe)
        return Falha(QStringLiteral("0336"));
    if (!completo)
        return true;
    const QString movimento = CodigoMovimentacao.trimmed();
    if (TipoInscricao == 1 && Categoria == 6)
        return Falha(QStringLiteral("0412"));
    if (movimento == QLatin1String("I4") && Categoria != 6)
        return Falha(QStringLiteral("0406"));
    TEmpresa& empresa = Empresa();
    if (empresa.CodigoMensagem == CodigoErroBanco)
        return Falha(CodigoErroBanco);
    const bool domestico = Utilitarios().StrParaInteiro(empresa.FPAS) == 868;
    if (domestico && Categoria != 6)
        return Falha(QStringLiteral("0431"));
    if (domestico && Categoria == 6 && movimento == QLatin1String("I1"))
        return Falha(QStringLiteral("0433"));
    if (Categoria == 6 && !domestico)
        return Falha(QStringLiteral("0424"));
    return true;
}

bool TVinculo::ValidarTipoTomador()
{
    CodigoMensagem.clear();
    if (TipoTomador < 0 || TipoTomador > 2 || (TipoTomador == 0 && InscricaoTomador != 0))
        return Falha(QStringLiteral("0148"));
    return true;
}

bool TVinculo::ValidarInscricaoTomador()
{
    CodigoMensagem.clear();
    if (TipoTomador == 1 && !Utilitarios().ValidarCNPJ(InscricaoTomador))
        return Falha(QStringLiteral("0069"));
    if (TipoTomador == 2 && !Utilitarios().ValidarCEI(InscricaoTomador))
        return Falha(QStringLiteral("0054"));
    return true;
}

bool TVinculo::ValidarCBO()
{
    CodigoMensagem.clear();
    const QString cbo = CBO.trimmed();
    if (Categoria == 6 && cbo != CboDomestico)
        return Falha(QStringLiteral("0016"));
    if (Categoria != 6 && cbo == CboDomestico)
        return Falha(QStringLiteral("0390"));
    if (cbo.isEmpty() || cbo == QLatin1String("000000"))
        return Falha(QStringLiteral("0017"));
    const auto existe = Consultar([&] {
        return ExisteNaTabela(Comando("SELECT CO_CBO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ")
                              + Sql::TextoOuNulo(cbo));
    });
    if (!existe)
        return Falha(CodigoErroBanco);
    if (!*existe)
        return Falha(QStringLiteral("0337"));
    return true;
}

bool TVinculo::ValidarMovimentacao()
{
    CodigoMensagem.clear();
    const QString movimento = CodigoMovimentacao.trimmed();
    if (movimento.isEmpty())
        return Falha(QStringLiteral("0027"));
    if (movimento == QLatin1String("I3") && ValorDissidio() > 0)
        return Falha(QStringLiteral("0483"));
    const auto existe = Consultar([&] {
        return ExisteNaTabela(Comando("SELECT CO_MOVIMENTACAO FROM SFGTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = ")
                              + Sql::TextoOuNulo(movimento));
    });
    if (!existe)
        return Falha(CodigoErroBanco);
    if (!*existe)
        return Falha(QStringLiteral("0338"));
    return true;
}

bool TVinculo::ValidarAdmissao(bool completo, const QList<TDateTime>* outrasAdmissoes)
{
    CodigoMensagem.clear();
    if (DataAnterior1900(Admissao))
        return Falha(QStringLiteral("0043"));
    if (DataInvalidaRegra(Admissao))
        return Falha(QStringLiteral("0046"));
    if (DataAusente(Admissao)) {
        if (CategoriaComDatas(Categoria))
            return Falha(QStringLiteral("0039"));
        return true;
    }
    if (Categoria == 4 && Admissao < Dia(1998, 1, 22))
        return Falha(QStringLiteral("0041"));
    if (Categoria == 7 && Admissao < Dia(2000, 12, 20))
        return Falha(QStringLiteral("0040"));
    if (!completo)
        return true;
    const TDateTime nascimento = Trabalhador().DataNascimento;
    if (!DataInformada(nascimento))
        return true;
    if (nascimento >= Admissao)
        return Falha(QStringLiteral("0044"));
    if (outrasAdmissoes) {
        for (const TDateTime outra : *outrasAdmissoes) {
            if (outra > DataNula && outra != DataInvalida && outra < nascimento)
                return Falha(QStringLiteral("0443"));
        }
        return true;
    }
    const auto anterior = Consultar([&] {
        return ExisteNaTabela(QStringLiteral("SELECT NU_PIS FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1 "
                                             "AND DT_ADMISSAO_VINCULO < ")
                                  .arg(Sql::Inteiro(PIS))
                              + Sql::Data(nascimento) + QStringLiteral(" AND NOT (")
                              + Chave().Condicao() + QLatin1Char(')'));
    });
    if (!anterior)
        return Falha(CodigoErroBanco);
    if (*anterior)
        return Falha(QStringLiteral("0443"));
    return true;
}

bool TVinculo::ValidarOpcao()
{
    CodigoMensagem.clear();
    if (DataInvalidaRegra(DataOpcao))
        return Falha(QStringLiteral("0060"));
    if (DataAnterior1900(DataOpcao))
        return Falha(QStringLiteral("0382"));
    if (DataAusente(DataOpcao)) {
        if (CategoriaComDatas(Categoria))
            return Falha(QStringLiteral("0057"));
        return true;
    }
    const bool admissaoConhecida = DataInformada(Admissao);
    const TDateTime constituicao = Dia(1988, 10, 5);
    if (admissaoConhecida && DataOpcao < Admissao)
        return Falha(QStringLiteral("0059"));
    if ((Categoria == 1 || Categoria == 3) && DataOpcao < Dia(1967, 1, 1))
        return Falha(QStringLiteral("0061"));
    if (Categoria == 5 && DataOpcao < Dia(1981, 6, 2))
        return Falha(QStringLiteral("0394"));
    if ((Categoria == 1 || Categoria == 3) && admissaoConhecida && Admissao < constituicao && DataOpcao > constituicao)
        return Falha(QStringLiteral("0058"));
    if (Categoria == 4 && DataOpcao < Dia(1998, 1, 22))
        return Falha(QStringLiteral("0180"));
    if (Categoria == 6 && DataOpcao < Dia(2000, 3, 1))
        return Falha(QStringLiteral("0182"));
    if (Categoria == 7 && DataOpcao < Dia(2000, 12, 20))
        return Falha(QStringLiteral("0181"));
    if ((Categoria == 1 || Categoria == 3 || Categoria == 4 || Categoria == 7) && admissaoConhecida
        && Admissao >= constituicao && DataOpcao != Admissao)
        return Falha(QStringLiteral("0056"));
    return true;
}

bool TVinculo::ValidarDataMovimentacao(bool comReforma, bool comComplementosGravados)
{
    CodigoMensagem.clear();
    if (DataInvalidaRegra(DataMovimentacao))
        return Falha(QStringLiteral("0051"));
    if (DataAnterior1900(DataMovimentacao))
        return Falha(QStringLiteral("0383"));
    if (DataAusente(DataMovimentacao))
        return Falha(QStringLiteral("0050"));
    if (DataInformada(DataOpcao) && DataMovimentacao < DataOpcao)
        return Falha(QStringLiteral("0426"));
    if (DataInformada(Admissao) && DataMovimentacao < Admissao)
        return Falha(QStringLiteral("0175"));
    if (DataMovimentacao < Dia(1998, 2, 16))
        return Falha(QStringLiteral("0393"));
    if (!comComplementosGravados)
        return comReforma ? ValidarReforma() : true;
    const int competencia = Datas::Ano(DataMovimentacao) * 100 + Datas::Mes(DataMovimentacao);
    const auto complementoPosterior = Consultar([&] {
        return ExisteNaTabela(Comando("SELECT NU_COMPLEMENTO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + Chave().Condicao()
                              + QStringLiteral(" AND AA_COMPETENCIA * 100 + MM_COMPETENCIA > %1").arg(Sql::Inteiro(competencia)));
    });
    if (!complementoPosterior)
        return Falha(CodigoErroBanco);
    if (*complementoPosterior)
        return Falha(QStringLiteral("0441"));
    return comReforma ? ValidarReforma() : true;
}

bool TVinculo::ValidarReforma()
{
    CodigoMensagem.clear();
    DetalheMensagem.clear();
    const QString movimento = CodigoMovimentacao.trimmed();
    const bool reforma = movimento == QLatin1String("I5") || movimento == QLatin1String("I6");
    if (!reforma)
        return true;
    if (DataMovimentacao > DataNula && DataMovimentacao != DataInvalida && DataMovimentacao < Dia(2017, 11, 11)) {
        DetalheMensagem = Datas::ParaQDate(DataMovimentacao).toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("  -  ") + movimento;
        return Falha(QStringLiteral("0509"));
    }
    const QString detalhe = movimento + QStringLiteral("  -  ") + DuasCasas(Categoria);
    if (movimento == QLatin1String("I6") && Categoria != 4) {
        DetalheMensagem = detalhe;
        return Falha(QStringLiteral("0510"));
    }
    if (CategoriaComDatas(Categoria) && CodigoSaque.trimmed() != QLatin1String("07")) {
        DetalheMensagem = detalhe;
        return Falha(QStringLiteral("0511"));
    }
    return true;
}

bool TVinculo::ValidarAviso()
{
    CodigoMensagem.clear();
    if (Categoria == 5 && AvisoPrevio != 3)
        return Falha(QStringLiteral("0512"));
    if (CodigoMovimentacao.trimmed() == QLatin1String("I3") && AvisoPrevio == 2)
        return Falha(QStringLiteral("0423"));
    if (AvisoPrevio < 1 || AvisoPrevio > 3)
        return Falha(QStringLiteral("0080"));
    return true;
}

bool TVinculo::ValidarInicioAviso()
{
    CodigoMensagem.clear();
    if (DataInvalidaRegra(InicioAviso))
        return Falha(QStringLiteral("0331"));
    if (DataAnterior1900(InicioAviso))
        return Falha(QStringLiteral("0384"));
    if (DataAusente(InicioAviso))
        return true;
    if (AvisoPrevio == 2)
        return Falha(QStringLiteral("0145"));
    const bool antesAdmissao = Admissao > DataNula && Admissao != DataInvalida && InicioAviso < Admissao;
    const bool depoisDesligamento =
        DataMovimentacao > DataNula && DataMovimentacao != DataInvalida && InicioAviso > DataMovimentacao;
    if (antesAdmissao || depoisDesligamento)
        return Falha(QStringLiteral("0399"));
    return true;
}

bool TVinculo::ValidarHoras()
{
    CodigoMensagem.clear();
    if (HorasSemanais == 0)
        return Falha(QStringLiteral("0111"));
    return true;
}

bool TVinculo::ValidarReposicao()
{
    CodigoMensagem.clear();
    const QString flag = ReposicaoVagas.trimmed();
    if (flag.isEmpty())
        return Falha(QStringLiteral("0114"));
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        return Falha(QStringLiteral("0115"));
    return true;
}

bool TVinculo::ValidarSaque()
{
    CodigoMensagem.clear();
    const QString saque = CodigoSaque.trimmed();
    if (saque.isEmpty())
        return Falha(QStringLiteral("0029"));
    const auto existe = Consultar([&] {
        return ExisteNaTabela(Comando("SELECT CO_SAQUE FROM SFGTBT06_MOTIVO_SAQUE WHERE CO_SAQUE = ") + Sql::TextoOuNulo(saque));
    });
    if (!existe)
        return Falha(CodigoErroBanco);
    if (!*existe)
        return Falha(QStringLiteral("0030"));
    const auto permitido = Consultar([&] {
        return ExisteNaTabela(Comando("SELECT CO_SAQUE FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE = ")
                              + Sql::TextoOuNulo(saque) + QStringLiteral(" AND CO_MOVIMENTACAO = ")
                              + Sql::TextoOuNulo(CodigoMovimentacao.trimmed())
                              + QStringLiteral(" AND NU_CATEGORIA = %1").arg(Sql::Inteiro(Categoria)));
    });
    if (!permitido)
        return Falha(CodigoErroBanco);
    if (!*permitido)
        return Falha(QStringLiteral("0480"));
    return true;
}

bool TVinculo::ValidarBanco()
{
    CodigoMensagem.clear();
    const QString banco = Banco.trimmed();
    if (!banco.isEmpty()) {
        if (banco.size() != 3 || !Utilitarios().EhNumerico(banco) || NumeroZero(banco))
            return Falha(QStringLiteral("0032"));
        return true;
    }
    if (!Agencia.trimmed().isEmpty() || !Conta.trimmed().isEmpty())
        return Falha(QStringLiteral("0031"));
    return true;
}

bool TVinculo::ValidarAgencia()
{
    CodigoMensagem.clear();
    const QString agencia = Agencia.trimmed();
    if (!agencia.isEmpty()) {
        if (!Utilitarios().EhNumerico(agencia) || NumeroZero(agencia))
            return Falha(QStringLiteral("0023"));
        return true;
    }
    if (!Banco.trimmed().isEmpty() || !Conta.trimmed().isEmpty())
        return Falha(QStringLiteral("0022"));
    return true;
}

bool TVinculo::ValidarConta()
{
    CodigoMensagem.clear();
    const QString conta = Conta.trimmed();
    if (conta.isEmpty()) {
        if (!Banco.trimmed().isEmpty() || !Agencia.trimmed().isEmpty())
            return Falha(QStringLiteral("0150"));
        return true;
    }
    if (NumeroZero(conta))
        return Falha(QStringLiteral("0150"));
    if (Banco.trimmed().isEmpty())
        return Falha(QStringLiteral("0032"));
    if (Agencia.trimmed().isEmpty())
        return Falha(QStringLiteral("0023"));
    return true;
}

bool TVinculo::ValidarEmail()
{
    CodigoMensagem.clear();
    const QString email = Email.trimmed();
    if (!email.isEmpty() && !EmailValido(email))
        return Falha(QStringLiteral("0065"));
    return true;
}

bool TVinculo::ValidarConsignados()
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    if (Consignados.isEmpty())
        return Falha(QStringLiteral("514"));
    for (const TConsignado& linha : Consignados) {
        const QString instituicao = linha.Instituicao.trimmed();
        const QString contrato = linha.Contrato.trimmed();
        if (instituicao.isEmpty())
            return Falha(QStringLiteral("514"));
        if (!u.SemRepeticaoTotal(contrato))
            return Falha(QStringLiteral("490"));
        if (contrato.isEmpty())
            return Falha(QStringLiteral("494"));
        const auto existe = Consultar([&] {
            return ExisteNaTabela(
                Comando("SELECT CO_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = ")
                + Sql::TextoOuNulo(instituicao));
        });
        if (!existe)
            return Falha(CodigoErroBanco);
        if (!*existe)
            return Falha(QStringLiteral("491"));
        if (linha.Data <= DataNula)
            return Falha(QStringLiteral("516"));
    }
    return true;
}

// ---- Validation run -----------------------------------------------------------------

bool TVinculo::ValidarVinculo()
{
    CodigoMensagem.clear();
    TTrabalhador& trabalhador = Trabalhador();
    if (Categoria == 5) {
        trabalhador.CTPS.clear();
        trabalhador.SerieCTPS.clear();
    } else {
        trabalhador.CTPS = trabalhador.CTPS.trimmed().rightJustified(7, QLatin1Char('0'));
        trabalhador.SerieCTPS = trabalhador.SerieCTPS.trimmed().rightJustified(5, QLatin1Char('0'));
    }
    if (InicioAviso == 0)
        InicioAviso = DataNula;

    auto doTrabalhador = [&](bool valido) {
        if (!valido)
            CodigoMensagem = trabalhador.CodigoMensagem;
        return valido;
    };
    const bool valido = doTrabalhador(trabalhador.ValidarPIS())
        && doTrabalhador(trabalhador.ValidarCPF())
        && ValidarCategoria(true)
        && doTrabalhador(trabalhador.ValidarNome())
        && doTrabalhador(trabalhador.ValidarSexo())
        && doTrabalhador(trabalhador.ValidarGrauInstrucao())
        && ValidarCBO()
        && doTrabalhador(trabalhador.ValidarCTPS(Categoria, true))
        && doTrabalhador(trabalhador.ValidarSerieCTPS(Categoria, true))
        && doTrabalhador(trabalhador.ValidarNascimento())
        && ValidarAdmissao(true)
        && ValidarOpcao()
        && ValidarDataMovimentacao()
        && ValidarMovimentacao()
        && ValidarAviso()
        && ValidarInicioAviso()
        && ValidarHoras()
        && ValidarReposicao()
        && ValidarSaque()
        && ValidarTipoTomador()
        && ValidarInscricaoTomador()
        && ValidarBanco()
        && ValidarAgencia()
        && ValidarConta()
        && ValidarRescisao();
    return valido;
}

bool TVinculo::ValidarRescisao()
{
    // The termination-information rules read the link as it stands in memory.
    TRescisao& rescisao = Rescisao();
    rescisao.TipoInscricao = TipoInscricao;
    rescisao.Inscricao = Inscricao;
    rescisao.PIS = PIS;
    rescisao.Categoria = Categoria;
    rescisao.Admissao = Admissao;
    rescisao.CodigoMovimentacao = CodigoMovimentacao.trimmed();
    rescisao.DataMovimentacao = DataMovimentacao;
    rescisao.TipoAvisoPrevio = AvisoPrevio;
    if (rescisao.Validar())
        return true;
    return Falha(rescisao.CodigoMensagem);
}

void TVinculo::GravarFlagValidacao(bool falhou)
{
    QString sql = Comando("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = ")
        + (falhou ? QStringLiteral("'S'") : QStringLiteral("'N'"));
    const bool sai = falhou && EstadoMovimento == 1;
    if (sai)
        sql += QStringLiteral(" ,IC_ESTADO_MOVIMENTO = 0");
    Conexao().ExecSQL(sql + QStringLiteral(" WHERE ") + Chave().Condicao());
    Validacao = falhou ? QStringLiteral("S") : QStringLiteral("N");
    if (sai)
        EstadoMovimento = 0;
}

QString TVinculo::ValidarVinculos(bool gravarInconsistencias, const TResponsavelValidacao* responsavel)
{
    HouveInconsistencia = false;
    QString ultimoCodigo;
    const TResponsavelValidacao nenhum;
    const TResponsavelValidacao& resp = responsavel ? *responsavel : nenhum;
    for (Primeiro(); !FimDados(); Proximo()) {
        const bool valido = ValidarVinculo();
        const QString codigo = CodigoMensagem;
        if (!valido) {
            ultimoCodigo = codigo;
            HouveInconsistencia = true;
            if (gravarInconsistencias)
                GravarInconsistencia(codigo, resp);
        }
        try {
            GravarFlagValidacao(!valido);
        } catch (const EErro&) {
            CodigoMensagem = CodigoErroBanco;
            throw;
        }
        CodigoMensagem = codigo;
    }
    return ultimoCodigo;
}

void TVinculo::GravarInconsistencia(const QString& codigo, const TResponsavelValidacao& responsavel)
{
    const QString nomeEmpresa = Empresa().RazaoSocial;
    TInconsistencia inconsistencia;
    inconsistencia.GravarValidacao(codigo, responsavel.Tipo, Trabalhador().Nome,
                                   Datas::ParaQDate(Admissao).toString(QStringLiteral("ddMMyyyy")),
                                   DuasCasas(Categoria), QString::number(PIS).rightJustified(11, QLatin1Char('0')),
                                   nomeEmpresa, QString::number(Inscricao), QString::number(TipoInscricao),
                                   responsavel.Nome, responsavel.Inscricao);
}

void TVinculo::RetirarInconsistentesDoMovimento(TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    banco.ExecSQL(Comando("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 "
                      "WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 1"));
}
