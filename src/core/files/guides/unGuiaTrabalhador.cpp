#include "files/guides/unGuiaTrabalhador.h"

#include <QRegularExpression>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"
#include "registry/UnRescisao.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

namespace {

const QString Tabela = QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL");

// The four components of the termination, in the order of the "42" record.
const TResultadoRescisao& Componente(const TRescisao& rescisao, int i)
{
    switch (i) {
    case 0: return rescisao.AnteriorRescisao;
    case 1: return rescisao.Rescisao;
    case 2: return rescisao.AvisoPrevioIndenizado;
    default: return rescisao.MultaRescisoria;
    }
}

TResultadoRescisao& Componente(TRescisao& rescisao, int i)
{
    return const_cast<TResultadoRescisao&>(Componente(static_cast<const TRescisao&>(rescisao), i));
}

bool NomeColuna(const QString& texto)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return nome.match(texto).hasMatch();
}

}  // namespace

TGuiaTrabalhador::TGuiaTrabalhador() : TGuiaTrabalhador(nullptr) {}

TGuiaTrabalhador::TGuiaTrabalhador(TDBUtils* conexao)
    : TNegocio(conexao ? conexao : Sistema::Conexao),
      m_trabalhador(std::make_unique<TTrabalhador>(&Conexao())),
      m_vinculo(std::make_unique<TVinculo>(&Conexao())),
      m_rescisao(std::make_unique<TRescisao>(&Conexao()))
{
    Inicializar();
}

TGuiaTrabalhador::~TGuiaTrabalhador() = default;

void TGuiaTrabalhador::Inicializar()
{
    SqlSelect = QStringLiteral("SELECT GUIATRA.*, GUIATOT.NU_TIPO_INSCRICAO_GUIA, GUIATOT.NU_INSCRICAO_GUIA, "
                               "GUIATOT.NO_RAZAO_SOCIAL, GUIATOT.DT_RECOLHIMENTO, GUIATOT.DT_QUITACAO, "
                               "GUIATOT.DT_PROCESSAMENTO ");
    SqlFrom = QStringLiteral("FROM SFGTBG09_GUIA_INDIVIDUAL GUIATRA JOIN SFGTBG08_GUIA_TOTALIZADORA GUIATOT "
                             "ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS ");
    Limpar();
}

void TGuiaTrabalhador::Limpar()
{
    CodigoMensagem.clear();
    CO_BARRAS.clear();
    SaldoRescisorio = 0;
    ValorTotal = 0;
    if (m_trabalhador) {
        m_trabalhador->Inicializar();
        m_vinculo->Inicializar();
        m_rescisao->Inicializar();
    }
}

void TGuiaTrabalhador::CarregarAtual()
{
    using Registro::Data;
    const auto campo = [this](const char* coluna) { return Campo(QString::fromLatin1(coluna)); };
    CO_BARRAS = campo("CO_BARRAS").AsString().trimmed();
    TTrabalhador& trabalhador = *m_trabalhador;
    TVinculo& vinculo = *m_vinculo;
    TRescisao& rescisao = *m_rescisao;
    const qint64 pis = campo("NU_PIS_GUIA").AsInt64();
    trabalhador.PIS = QString::number(pis).rightJustified(11, QLatin1Char('0'));
    trabalhador.Nome = campo("NO_EMPREGADO").AsString().trimmed();
    trabalhador.DataNascimento = Data(campo("DT_NASCIMENTO"));
    trabalhador.CTPS = Registro::CodigoNumerico(campo("NU_CTPS"), LarguraNumero::CTPS);
    trabalhador.SerieCTPS = Registro::CodigoNumerico(campo("NU_SERIE_CTPS"), LarguraNumero::SerieCTPS);
    vinculo.TipoInscricao = campo("NU_TIPO_INSCRICAO_GUIA").AsInteger();
    vinculo.Inscricao = campo("NU_INSCRICAO_GUIA").AsInt64();
    vinculo.PIS = pis;
    vinculo.Categoria = campo("NU_CATEGORIA_GUIA").AsInteger();
    vinculo.Admissao = Data(campo("DT_ADMISSAO_GUIA"));
    vinculo.DataOpcao = Data(campo("DT_OPCAO"));
    vinculo.DataMovimentacao = Data(campo("DT_MOVIMENTACAO"));
    vinculo.CodigoMovimentacao = campo("CO_MOVIMENTACAO_GUIA").AsString().trimmed();
    vinculo.AvisoPrevio = campo("IC_AVISO_PREVIO").AsInteger();
    vinculo.TipoTomador = campo("NU_TIPO_INSO_TMDR_GUIA").AsInteger();
    vinculo.InscricaoTomador = campo("NU_INSCRICAO_TMDR_GUIA").AsInt64();
    rescisao.DefinirChave(vinculo.Chave());
    rescisao.DataDissidio = Data(campo("DT_DISSIDIO"));
    rescisao.RemuneracaoAnterior = campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat();
    rescisao.RemuneracaoRescisao = campo("VR_REMUNERACAO_RESCISAO").AsFloat();
    rescisao.AvisoPrevio = campo("VR_AVISO_PREVIO").AsFloat();
    SaldoRescisorio = campo("VR_MULTA_RESCISORIA").AsFloat();
    ValorTotal = 0;
    for (int i = 0; i < 4; ++i) {
        const TColunasResultado& colunas = ColunasResultado[i];
        TResultadoRescisao& componente = Componente(rescisao, i);
        componente.Deposito = campo(colunas.Deposito).AsFloat();
        componente.Jam = campo(colunas.Jam).AsFloat();
        componente.Multa = campo(colunas.Multa).AsFloat();
        componente.Contribuicao = campo(colunas.Contribuicao).AsFloat();
        componente.MultaContribuicao = campo(colunas.MultaContribuicao).AsFloat();
        ValorTotal += componente.Deposito + componente.Jam + componente.Multa + componente.Contribuicao
            + componente.MultaContribuicao;
    }
}

namespace {

// Every column of the detail as written.
Sql::TColunas ColunasDetalhe(const QString& codigo, const TTrabalhador& trabalhador, const TVinculo& vinculo,
                             const TRescisao& rescisao, double saldoRescisorio)
{
    Sql::TColunas c;
    c(QStringLiteral("CO_BARRAS"), Sql::Texto(codigo.trimmed()))
        (QStringLiteral("NU_PIS_GUIA"), Sql::Inteiro(vinculo.PIS))
        (QStringLiteral("DT_ADMISSAO_GUIA"), Sql::Data(vinculo.Admissao))
        (QStringLiteral("NU_CATEGORIA_GUIA"), Sql::Inteiro(vinculo.Categoria))
        (QStringLiteral("NO_EMPREGADO"), Sql::TextoOuNulo(trabalhador.Nome))
        (QStringLiteral("DT_OPCAO"), Sql::Data(vinculo.DataOpcao))
        (QStringLiteral("DT_MOVIMENTACAO"), Sql::Data(vinculo.DataMovimentacao))
        (QStringLiteral("CO_MOVIMENTACAO_GUIA"), Sql::TextoOuNulo(vinculo.CodigoMovimentacao.trimmed()))
        (QStringLiteral("IC_AVISO_PREVIO"), Sql::Inteiro(vinculo.AvisoPrevio))
        (QStringLiteral("DT_DISSIDIO"), Sql::Data(rescisao.DataDissidio))
        (QStringLiteral("DT_NASCIMENTO"), Sql::Data(trabalhador.DataNascimento))
        (QStringLiteral("NU_CTPS"), Sql::NumeroDeTexto(trabalhador.CTPS))
        (QStringLiteral("NU_SERIE_CTPS"), Sql::NumeroDeTexto(trabalhador.SerieCTPS))
        (QStringLiteral("NU_TIPO_INSO_TMDR_GUIA"), Sql::Inteiro(vinculo.TipoTomador))
        (QStringLiteral("NU_INSCRICAO_TMDR_GUIA"), Sql::Inteiro(vinculo.InscricaoTomador))
        (QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), Sql::Moeda(rescisao.RemuneracaoAnterior))
        (QStringLiteral("VR_REMUNERACAO_RESCISAO"), Sql::Moeda(rescisao.RemuneracaoRescisao))
        (QStringLiteral("VR_AVISO_PREVIO"), Sql::Moeda(rescisao.AvisoPrevio))
        (QStringLiteral("VR_MULTA_RESCISORIA"), Sql::Moeda(saldoRescisorio));
    for (int i = 0; i < 4; ++i) {
        const TColunasResultado& colunas = ColunasResultado[i];
        const TResultadoRescisao& componente = Componente(rescisao, i);
        c(QString::fromLatin1(colunas.Deposito), Sql::Moeda(componente.Deposito))
            (QString::fromLatin1(colunas.Jam), Sql::Moeda(componente.Jam))
            (QString::fromLatin1(colunas.Multa), Sql::Moeda(componente.Multa))
            (QString::fromLatin1(colunas.Contribuicao), Sql::Moeda(componente.Contribuicao))
            (QString::fromLatin1(colunas.MultaContribuicao), Sql::Moeda(componente.MultaContribuicao));
    }
    return c;
}

// The values of ColunasDetalhe, column for column, as a prepared statement binds them.
QVariantList ValoresDetalhe(const QString& codigo, const TTrabalhador& trabalhador, const TVinculo& vinculo,
                            const TRescisao& rescisao, double saldoRescisorio)
{
    using namespace Sql::Valor;
    QVariantList v{Texto(codigo.trimmed()),
                   Inteiro(vinculo.PIS),
                   Data(vinculo.Admissao),
                   Inteiro(vinculo.Categoria),
                   TextoOuNulo(trabalhador.Nome),
                   Data(vinculo.DataOpcao),
                   Data(vinculo.DataMovimentacao),
                   TextoOuNulo(vinculo.CodigoMovimentacao.trimmed()),
                   Inteiro(vinculo.AvisoPrevio),
                   Data(rescisao.DataDissidio),
                   Data(trabalhador.DataNascimento),
                   NumeroDeTexto(trabalhador.CTPS),
                   NumeroDeTexto(trabalhador.SerieCTPS),
                   Inteiro(vinculo.TipoTomador),
                   Inteiro(vinculo.InscricaoTomador),
                   Moeda(rescisao.RemuneracaoAnterior),
                   Moeda(rescisao.RemuneracaoRescisao),
                   Moeda(rescisao.AvisoPrevio),
                   Moeda(saldoRescisorio)};
    for (int i = 0; i < 4; ++i) {
        const TResultadoRescisao& componente = Componente(rescisao, i);
        v << Moeda(componente.Deposito) << Moeda(componente.Jam) << Moeda(componente.Multa)
          << Moeda(componente.Contribuicao) << Moeda(componente.MultaContribuicao);
    }
    return v;
}

}  // namespace

const QString& TGuiaTrabalhador::ComandoGravarGuiaPreparado() const
{
    // The columns of a detail (the same for every one), with a mark for each value.
    static const QString comando = [this] {
        const Sql::TColunas colunas = ColunasGravadas();
        Sql::TColunas marcas;
        for (const auto& item : colunas.Itens())
            marcas(item.first, QStringLiteral("?"));
        return ComandoGravarGuia(marcas);
    }();
    return comando;
}

QVariantList TGuiaTrabalhador::ValoresGravados() const
{
    return ValoresDetalhe(CO_BARRAS, *m_trabalhador, *m_vinculo, *m_rescisao, SaldoRescisorio);
}

Sql::TColunas TGuiaTrabalhador::ColunasGravadas() const
{
    return ColunasDetalhe(CO_BARRAS, *m_trabalhador, *m_vinculo, *m_rescisao, SaldoRescisorio);
}

QString TGuiaTrabalhador::ComandoGravarGuia(const Sql::TColunas& colunas)
{
    // One statement for "add or replace": the processed-guides load writes
    // thousands of details in a row.
    return QStringLiteral("UPDATE OR ") + colunas.Insercao(Tabela)
        + QStringLiteral(" MATCHING (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA)");
}

QString TGuiaTrabalhador::ComandoGravarGuia() const
{
    return ComandoGravarGuia(ColunasGravadas());
}

bool TGuiaTrabalhador::GravarGuia()
{
    CodigoMensagem.clear();
    try {
        Conexao().ExecSQL(ComandoGravarGuia());
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

bool TGuiaTrabalhador::LocalizarQuitada(const TChaveVinculo& chave)
{
    CodigoMensagem.clear();
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = ")
                            + Sql::Inteiro(chave.TipoInscricao) + QStringLiteral(" AND GUIATOT.NU_INSCRICAO_GUIA = ")
                            + Sql::Inteiro(chave.Inscricao) + QStringLiteral(" AND GUIATRA.NU_PIS_GUIA = ")
                            + Sql::Inteiro(chave.PIS) + QStringLiteral(" AND GUIATRA.NU_CATEGORIA_GUIA = ")
                            + Sql::Inteiro(chave.Categoria) + QStringLiteral(" AND GUIATRA.DT_ADMISSAO_GUIA = ")
                            + Sql::Data(chave.Admissao)
                            + QStringLiteral(" AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL"));
}

QString TGuiaTrabalhador::ChaveTexto(qint64 pis, TDateTime admissao, int categoria)
{
    return QString::number(pis) + Datas::ParaQDate(admissao).toString(QStringLiteral("yyyy-MM-dd"))
        + QString::number(categoria);
}

bool TGuiaTrabalhador::ListarDaGuia(const QStringList& chaves, const QString& colunaOrdem)
{
    CodigoMensagem.clear();
    QString sql = SqlSelect + SqlFrom + QStringLiteral("WHERE GUIATRA.CO_BARRAS = ") + Sql::Texto(CO_BARRAS.trimmed());
    if (!chaves.isEmpty()) {
        QStringList literais;
        for (const QString& chave : chaves)
            literais << Sql::Texto(chave);
        sql += QStringLiteral(" AND CAST(GUIATRA.NU_PIS_GUIA AS VARCHAR(11)) || CAST(GUIATRA.DT_ADMISSAO_GUIA AS "
                              "VARCHAR(10)) || CAST(GUIATRA.NU_CATEGORIA_GUIA AS VARCHAR(2)) IN (")
            + literais.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString ordem = colunaOrdem.trimmed();
    if (NomeColuna(ordem))
        sql += QStringLiteral(" ORDER BY GUIATRA.") + ordem;
    return CarregarOuFalhar(sql);
}
