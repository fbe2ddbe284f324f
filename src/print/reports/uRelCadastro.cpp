#include "uRelCadastro.h"

#include "base/unUtilitarios.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"
#include "reports/unDadosListagens.h"
#include "reports/unPlanilhasRelatorio.h"

namespace {

QString Texto(const TResultSet& dados, const char* coluna)
{
    return dados.FieldByName(QLatin1String(coluna)).AsString().trimmed();
}

QString Data(const TResultSet& dados, const char* coluna)
{
    const TDateTime data = dados.FieldByName(QLatin1String(coluna)).AsDateTime();
    return data > 0 ? Utilitarios().DataParaTexto(data) : QString();
}

}  // namespace

// ---- Employers ---------------------------------------------------------------------------

TRelEmpresas::TRelEmpresas() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QStringLiteral("RELATÓRIO PARA CONFERÊNCIA"),
                    QStringLiteral("RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE")};
}

TRelEmpresas::~TRelEmpresas() = default;

bool TRelEmpresas::Carregar()
{
    m_responsavel = std::make_unique<TResponsavel>();
    m_responsavel->CarregarResponsavel();
    m_empresas = std::make_unique<TEmpresa>();
    m_empresas->ListarEmpresas();
    return m_empresas->QuantidadeRegistros() > 0;
}

bool TRelEmpresas::Imprimir(QObject* dono)
{
    if (!Carregar()) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelEmpresas::Planilha()
{
    if (!m_empresas)
        return std::nullopt;
    return Planilhas::Empresas(*m_empresas);
}

void TRelEmpresas::CabecalhoListagem(TCompositor& c)
{
    const TResponsavel& r = *m_responsavel;
    const QString inscricao = r.TipoInscricao == 1 ? Utilitarios().FormatarCNPJ(r.Inscricao)
                                                   : r.Inscricao.right(12).rightJustified(12, QLatin1Char('0'));
    c.Banda(30, [&](TBanda& b) {
        Linha(b, 0, 14, {{0, 80, QStringLiteral("RESPONSÁVEL:")}, {80, 520, inscricao + QStringLiteral(" - ") + r.RazaoSocial},
                         {610, 90, QStringLiteral("NOME CONTATO:")}, {700, 280, r.NomeContato}},
              FonteRel::Negrito());
        Linha(b, 14, 14, {{0, 80, QStringLiteral("TELEFONE:")}, {80, 200, Listagem::Telefone(r.DDD, r.Telefone)},
                          {610, 90, QStringLiteral("INTERNET:")}, {700, 280, r.Email}},
              FonteRel::Negrito());
    });
    c.Banda(32, [](TBanda& b) {
        Linha(b, 2, 14, {{0, 330, QStringLiteral("EMPRESA")}, {330, 130, QStringLiteral("INSCRIÇÃO")},
                         {460, 70, QStringLiteral("CNAE")}, {530, 50, QStringLiteral("FPAS")},
                         {580, 60, QStringLiteral("SIMPLES")}, {640, 150, QStringLiteral("TELEFONE")}},
              FonteRel::Negrito());
        Linha(b, 16, 14, {{0, 330, QStringLiteral("ENDEREÇO")}, {330, 200, QStringLiteral("BAIRRO")},
                          {530, 200, QStringLiteral("CIDADE")}, {730, 40, QStringLiteral("UF")},
                          {770, 90, QStringLiteral("CEP")}},
              FonteRel::Negrito());
        b.Linha(0, 31, b.Largura(), 31, 0.8);
    });
}

void TRelEmpresas::MontarCorpo(TCompositor& c)
{
    TEmpresa& e = *m_empresas;
    for (e.Primeiro(); !e.FimDados(); e.Proximo()) {
        e.CarregarAtual();
        const QString inscricao = Listagem::InscricaoPorTipo(e.TipoInscricao, e.Inscricao);
        TEndereco& endereco = e.ObterEndereco();
        c.Banda(32, [&](TBanda& b) {
            Linha(b, 2, 14, {{0, 330, e.RazaoSocial}, {330, 130, inscricao}, {460, 70, e.CNAE}, {530, 50, e.FPAS},
                             {580, 60, QString::number(e.Simples)}, {640, 150, Listagem::Telefone(e.DDD, e.Telefone)}});
            Linha(b, 16, 14, {{0, 330, endereco.Logradouro}, {330, 200, endereco.Bairro}, {530, 200, endereco.Localidade},
                              {730, 40, endereco.UF}, {770, 90, Listagem::Cep(endereco.CEP)}});
        });
    }
}

// ---- Workers -------------------------------------------------------------------------------

TRelTrabalhadores::TRelTrabalhadores(QList<qint64> empresas, bool todas)
    : TRelPadrao(TFormatoPagina::CartaPaisagem()), m_empresas(std::move(empresas)), m_todas(todas)
{
    LinhasTitulo = {QStringLiteral("RELATÓRIO PARA CONFERÊNCIA "),
                    QStringLiteral("RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE")};
}

bool TRelTrabalhadores::Carregar(const QString& ordem)
{
    m_dados = Listagem::Trabalhadores(ordem);
    for (m_dados->First(); !m_dados->Eof(); m_dados->Next())
        if (m_todas || m_empresas.contains(m_dados->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64()))
            return true;
    return false;
}

bool TRelTrabalhadores::Imprimir(const QString& ordem, QObject* dono)
{
    if (!Carregar(ordem)) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelTrabalhadores::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::Trabalhadores(*m_dados, m_empresas, m_todas);
}

void TRelTrabalhadores::CabecalhoListagem(TCompositor& c)
{
    c.Banda(18, [this](TBanda& b) {
        Linha(b, 2, 14, {{0, 70, QStringLiteral("EMPRESA:")}, {70, 800, m_empresaAtual}}, FonteRel::Negrito());
        b.Linha(0, 17, b.Largura(), 17, 0.8);
    });
}

void TRelTrabalhadores::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    const TUtilitarios& u = Utilitarios();
    QString chaveAnterior;
    QString empresaAnterior;
    bool primeiro = true;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString inscricao = Texto(d, "NU_INSCRICAO");
        if (!m_todas && !m_empresas.contains(inscricao.toLongLong()))
            continue;
        const int tipo = d.FieldByName(QStringLiteral("TP_INSCRICAO")).AsInteger();
        const QString chave = QString::number(tipo) + inscricao + Texto(d, "PIS_EMPREGADO") + Data(d, "DT_ADMISSAO")
                              + Texto(d, "CATEGORIA");
        if (!primeiro && chave == chaveAnterior)
            continue;
        chaveAnterior = chave;
        const QString empresa = QString::number(tipo) + inscricao;
        if (primeiro || empresa != empresaAnterior) {
            m_empresaAtual = inscricao.isEmpty()
                                 ? QString()
                                 : Listagem::InscricaoPorTipo(tipo, inscricao) + QStringLiteral(" - ")
                                       + Texto(d, "NO_RAZAO_SOCIAL");
            c.QuebrarPagina();
            empresaAnterior = empresa;
        }
        primeiro = false;
        const int categoria = d.FieldByName(QStringLiteral("CATEGORIA")).AsInteger();
        const bool temVinculo = !d.FieldByName(QStringLiteral("CATEGORIA")).IsNull();
        const QString ctps = categoria == 5 || Texto(d, "NU_CTPS_EMPREGADO").isEmpty()
                                 ? QString()
                                 : Texto(d, "NU_CTPS_EMPREGADO").rightJustified(7, QLatin1Char('0')) + QLatin1Char('/')
                                       + Texto(d, "NU_SERIE_CTPS_EMPREGADO").rightJustified(5, QLatin1Char('0'));
        const qint64 tomador = d.FieldByName(QStringLiteral("NU_INSCRICAO_TMDR_VINCULO")).AsInt64();
        const QString textoTomador =
            tomador > 0 ? (d.FieldByName(QStringLiteral("NU_TIPO_INSO_TMDR_VINCULO")).AsInteger() == 1
                               ? u.FormatarCNPJ(QString::number(tomador))
                               : QString::number(tomador))
                        : QString();
        const QString movimento = Data(d, "DT_MOVIMENTACAO_VINCULO").isEmpty()
                                      ? QString()
                                      : Data(d, "DT_MOVIMENTACAO_VINCULO") + QStringLiteral(" - ")
                                            + Texto(d, "CO_MOVIMENTACAO_VINCULO");
        c.Banda(36, [&](TBanda& b) {
            const TFonteRel n = FonteRel::Negrito();
            Linha(b, 2, 14, {{0, 115, QStringLiteral("NOME TRABALHADOR:"), Alinhar::Esquerda}}, n);
            Linha(b, 2, 14, {{115, 300, Texto(d, "NO_EMPREGADO")}});
            Linha(b, 2, 14, {{420, 65, QStringLiteral("ADMISSÃO:")}, {570, 75, QStringLiteral("DATA OPÇÃO:")},
                             {720, 70, QStringLiteral("CART  TRAB:")}, {865, 65, QStringLiteral("DATA NASC:")}}, n);
            Linha(b, 2, 14, {{485, 80, Data(d, "DT_ADMISSAO")}, {645, 75, Data(d, "DT_OPCAO_VINCULO")},
                             {790, 75, ctps}, {928, 60, Data(d, "DT_NASCIMENTO_EMPREGADO")}});
            Linha(b, 18, 14, {{0, 70, QStringLiteral("PIS/PASEP:")}, {200, 70, QStringLiteral("CATEGORIA:")},
                              {320, 95, QStringLiteral("MOVIMENTAÇÃO:")}, {570, 90, QStringLiteral("AVISO PRÉVIO:")},
                              {720, 70, QStringLiteral("TOMADOR:")}}, n);
            Linha(b, 18, 14, {{70, 120, Listagem::Pis(Texto(d, "PIS_EMPREGADO"))},
                              {270, 40, temVinculo ? QString::number(categoria).rightJustified(2, QLatin1Char('0')) : QString()},
                              {415, 150, movimento}, {660, 50, Texto(d, "IC_AVISO_PREVIO")}, {790, 190, textoTomador}});
            b.Linha(0, 35, b.Largura(), 35, 0.3);
        });
    }
}

// ---- Registration changes ----------------------------------------------------------------

TRelAlteracaoCadastral::TRelAlteracaoCadastral() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QStringLiteral("RELATÓRIO DE ALTERAÇÕES CADASTRAIS DO TRABALHADOR")};
}

bool TRelAlteracaoCadastral::Carregar()
{
    m_dados = Listagem::AlteracoesCadastrais();
    return !m_dados->IsEmpty();
}

bool TRelAlteracaoCadastral::Imprimir(QObject* dono)
{
    if (!Carregar()) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelAlteracaoCadastral::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::AlteracoesCadastrais(*m_dados);
}

void TRelAlteracaoCadastral::CabecalhoListagem(TCompositor& c)
{
    c.Banda(50, [this](TBanda& b) {
        const TFonteRel n = FonteRel::Negrito();
        Linha(b, 2, 14, {{0, 60, QStringLiteral("EMPRESA:")}, {60, 500, m_empresa},
                         {600, 190, QStringLiteral("CÓDIGO DA EMPRESA NA TIRVA:")}, {790, 150, m_codigoEmpresa}}, n);
        Linha(b, 18, 14, {{0, 380, QStringLiteral("EMPREGADO")}, {380, 120, QStringLiteral("PIS/PASEP")},
                          {500, 250, QStringLiteral("CÓDIGO DO EMPREGADO NA TIRVA")}}, n);
        Linha(b, 32, 14, {{0, 380, QStringLiteral("CONTEÚDO ALTERADO")}, {380, 400, QStringLiteral("NOVO CONTEÚDO DO CAMPO")}}, n);
        b.Linha(0, 48, b.Largura(), 48, 0.8);
    });
}

void TRelAlteracaoCadastral::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    QString anterior;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString inscricao = Texto(d, "NU_INSCRICAO");
        if (d.Posicao() == 0 || inscricao != anterior) {
            m_empresa = Listagem::InscricaoPorTipo(d.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(), inscricao)
                        + QStringLiteral(" - ") + Texto(d, "NO_RAZAO_SOCIAL");
            m_codigoEmpresa = Texto(d, "NU_EMPRESA_TIRVA_ALT_CADASTRAL");
            c.QuebrarPagina();
            anterior = inscricao;
        }
        c.Banda(32, [&](TBanda& b) {
            Linha(b, 2, 14, {{0, 380, Texto(d, "DE_CONTEUDO_NOVO")}, {380, 120, Listagem::Pis(Texto(d, "NU_PIS"))},
                             {500, 250, Texto(d, "NU_EMPREGADO_TIRVA_ALT_CDSTL").rightJustified(11, QLatin1Char('0'))}});
            Linha(b, 16, 14, {{0, 380, Texto(d, "DE_CONTEUDO_ANTERIOR")}, {380, 400, Texto(d, "DE_CONTEUDO_NOVO")}});
        });
    }
}
