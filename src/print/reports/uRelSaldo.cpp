#include "uRelSaldo.h"

#include "base/unUtilitarios.h"
#include "registry/unEmpresa.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "registry/unTResponsavel.h"
#include "reports/unDadosListagens.h"
#include "reports/unPlanilhasRelatorio.h"

namespace {

QString Texto(const TResultSet& dados, const char* coluna)
{
    return dados.FieldByName(QLatin1String(coluna)).AsString().trimmed();
}

QString Zeros(const QString& texto, int largura)
{
    const QString digitos = Utilitarios().SomenteDigitos(texto);
    return digitos.isEmpty() ? QString() : digitos.rightJustified(largura, QLatin1Char('0'));
}

}  // namespace

// ---- Balance occurrences ------------------------------------------------------------------

TRelOcorrenciaSaldo::TRelOcorrenciaSaldo() : TRelPadrao(TFormatoPagina::Carta())
{
    LinhasTitulo = {QStringLiteral("RELATÓRIO OCORRÊNCIAS ARQUIVO SALDO RESCISÓRIO")};
}

bool TRelOcorrenciaSaldo::Carregar(const std::optional<TChaveVinculo>& vinculo)
{
    m_dados = Listagem::OcorrenciasSaldo(vinculo ? &*vinculo : nullptr);
    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    m_responsavel = (responsavel.TipoInscricao == 1 ? Utilitarios().FormatarCNPJ(responsavel.Inscricao)
                                                    : responsavel.Inscricao.right(12))
                    + QStringLiteral(" - ") + responsavel.RazaoSocial;
    return !m_dados->IsEmpty();
}

bool TRelOcorrenciaSaldo::Imprimir(const std::optional<TChaveVinculo>& vinculo, QObject* dono)
{
    if (!Carregar(vinculo)) {
        if (!vinculo)
            NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelOcorrenciaSaldo::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::OcorrenciasSaldo(*m_dados);
}

void TRelOcorrenciaSaldo::CabecalhoListagem(TCompositor& c)
{
    const double altura = 48 + (m_grupo.Ocorrencia.isEmpty() ? 0 : 14) + (m_grupo.TemLinhas ? 20 : 0);
    c.Banda(altura, [this](TBanda& b) {
        const TFonteRel n = FonteRel::Negrito();
        Linha(b, 2, 14, {{0, 90, QStringLiteral("RESPONSÁVEL: ")}, {90, 640, m_responsavel}}, n);
        Linha(b, 16, 14, {{0, 90, QStringLiteral("EMPRESA: ")}, {90, 640, m_grupo.Empresa}}, n);
        Linha(b, 30, 14, {{0, 200, QStringLiteral("CÓDIGO DA EMPRESA NA TIRVA:")}, {200, 200, m_grupo.CodigoTirva}}, n);
        double y = 44;
        if (!m_grupo.Ocorrencia.isEmpty()) {
            Linha(b, y, 14, {{0, 90, QStringLiteral("OCORRENCIA: ")}, {90, 640, m_grupo.Ocorrencia}}, n);
            y += 14;
        }
        if (m_grupo.TemLinhas) {
            Linha(b, y + 2, 14, {{0, 110, QStringLiteral("PIS/PASEP")}, {110, 330, QStringLiteral("NOME")},
                                 {440, 160, QStringLiteral("CÓDIGO DO TRABALHADOR NA TIRVA")},
                                 {600, 140, QStringLiteral("OCORRÊNCIA")}}, n);
            b.Linha(0, y + 18, b.Largura(), y + 18, 0.8);
        }
    });
}

void TRelOcorrenciaSaldo::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    // The occurrence lines of every account, and which employers have any.
    QList<QStringList> linhas;
    QHash<QString, bool> empresaComLinhas;
    for (d.First(); !d.Eof(); d.Next()) {
        QStringList textos;
        for (const QString& codigo : Listagem::OcorrenciasConta(
                 d.FieldByName(QStringLiteral("NU_SITUACAO_PIS")).AsInteger(),
                 d.FieldByName(QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO")).AsInteger(), Texto(d, "NOMESALDO"),
                 Texto(d, "NOMECAD")))
            textos << codigo + QStringLiteral(" - ") + Listagem::TextoMensagem(codigo.toInt());
        linhas << textos;
        if (!textos.isEmpty())
            empresaComLinhas[Texto(d, "NU_INSCRICAO")] = true;
    }
    QString anterior;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString inscricao = Texto(d, "NU_INSCRICAO");
        if (d.Posicao() == 0 || inscricao != anterior) {
            m_grupo.Empresa = Listagem::InscricaoPorTipo(d.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(),
                                                         inscricao)
                              + QStringLiteral(" - ") + Texto(d, "NO_RAZAO_SOCIAL");
            m_grupo.CodigoTirva = Zeros(Texto(d, "NU_EMPRESA_TIRVA"), 14);
            m_grupo.Ocorrencia = d.FieldByName(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA")).AsInteger() != 0
                                     ? Texto(d, "DE_SITUACAO_CONTA_EMPRESA")
                                     : QString();
            m_grupo.TemLinhas = empresaComLinhas.value(inscricao);
            c.QuebrarPagina();
            anterior = inscricao;
            // A page even when none of its accounts prints: its occurrence is the employer's.
            c.Banda(2, [](TBanda&) {});
        }
        const QStringList& textos = linhas.at(d.Posicao());
        if (textos.isEmpty())
            continue;
        c.Banda(18 + 14 * textos.size(), [&](TBanda& b) {
            Linha(b, 2, 14, {{0, 110, Listagem::Pis(Texto(d, "NU_PIS"))}, {110, 330, Texto(d, "NOMESALDO")},
                             {440, 160, Zeros(Texto(d, "NU_EMPREGADO_TIRVA"), 11)}});
            // The lines under the account, across the page.
            for (int i = 0; i < textos.size(); ++i)
                Linha(b, 16 + 14 * i, 14, {{110, b.Largura() - 110, textos[i]}});
        });
    }
}

// ---- Employer balances -----------------------------------------------------------------------

TRelSaldoEmpresa::TRelSaldoEmpresa() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QStringLiteral("INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS (LEI 8.036/90 - Art. 18)")};
}

TRelSaldoEmpresa::~TRelSaldoEmpresa() = default;

bool TRelSaldoEmpresa::Carregar(const QString& tipo, const QString& numero, const QString& ordem)
{
    const int t = tipo.toInt();
    const qint64 n = Utilitarios().SomenteDigitos(numero).toLongLong();
    TEmpresa empresa;
    empresa.AbrirEmpresa(t, n);
    if (empresa.QuantidadeRegistros() > 0)
        empresa.CarregarAtual();
    m_empresa = Listagem::InscricaoPorTipo(t, QString::number(n)) + QStringLiteral(" - ") + empresa.RazaoSocial;
    m_tipo = t;
    m_numero = n;
    m_razaoSocial = empresa.RazaoSocial;
    m_contas = std::make_unique<TContaSaldoTrabalhador>();
    if (!m_contas->CarregarEmpresa(t, n, Listagem::OrdemSegura(ordem)) || m_contas->QuantidadeRegistros() == 0)
        return false;
    m_contas->Primeiro();
    m_contas->CarregarAtual();
    m_codigoTirva = QString::number(m_contas->NumeroEmpresaTirva).rightJustified(14, QLatin1Char('0'));
    return true;
}

bool TRelSaldoEmpresa::Imprimir(const QString& tipo, const QString& numero, const QString& ordem, QObject* dono)
{
    if (!Carregar(tipo, numero, ordem)) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelSaldoEmpresa::Planilha()
{
    if (!m_contas)
        return std::nullopt;
    return Planilhas::SaldoEmpresa(*m_contas, m_tipo, m_numero, m_razaoSocial);
}

void TRelSaldoEmpresa::CabecalhoListagem(TCompositor& c)
{
    c.Banda(52, [this](TBanda& b) {
        const TFonteRel n = FonteRel::Negrito();
        Linha(b, 2, 14, {{0, 60, QStringLiteral("EMPRESA: ")}, {60, 560, m_empresa},
                         {640, 150, QStringLiteral("CÓDIGO EMPRESA TIRVA:")}, {790, 150, m_codigoTirva}}, n);
        Linha(b, 16, 14, {{0, b.Largura(), QStringLiteral("TIRVA - Agente Operador do FGTS")}}, FonteRel::Normal());
        Linha(b, 34, 14, {{0, 300, QStringLiteral("NOME TRABALHADOR / CÓDIGO TRABALHADOR TIRVA")},
                          {330, 110, QStringLiteral("PIS/PASEP")}, {440, 80, QStringLiteral("ADMISSÃO")},
                          {520, 70, QStringLiteral("CATEGORIA")}, {600, 90, QStringLiteral("CRED. JUROS")},
                          {690, 290, QStringLiteral("SALDO PARA FINS RESCISÓRIOS"), Alinhar::Direita}}, n);
        b.Linha(0, 50, b.Largura(), 50, 0.8);
    });
}

void TRelSaldoEmpresa::MontarCorpo(TCompositor& c)
{
    TContaSaldoTrabalhador& conta = *m_contas;
    const TUtilitarios& u = Utilitarios();
    for (conta.Primeiro(); !conta.FimDados(); conta.Proximo()) {
        conta.CarregarAtual();
        c.Banda(30, [&](TBanda& b) {
            Linha(b, 2, 14, {{0, 330, conta.NomeEmpregado},
                             {330, 110, Listagem::Pis(QString::number(conta.PIS))},
                             {440, 80, u.DataParaTexto(conta.Admissao)},
                             {520, 70, QString::number(conta.Categoria).rightJustified(2, QLatin1Char('0'))},
                             {600, 90, conta.DataCreditoJuros > 0 ? u.DataParaTexto(conta.DataCreditoJuros) : QString()},
                             {690, 290, u.FormatarMoeda(conta.SaldoRescisorio), Alinhar::Direita}});
            Linha(b, 15, 14, {{0, 330, QString::number(conta.NumeroEmpregadoTirva).rightJustified(11, QLatin1Char('0'))}});
        });
    }
}

// ---- One worker's balance ----------------------------------------------------------------------

TRelSaldoTrabalhador::TRelSaldoTrabalhador() : TRelPadrao(TFormatoPagina::Carta())
{
    LinhasTitulo = {QStringLiteral("INFORMAÇÃO DE SALDO RESCISÓRIO (LEI 8.036/90 - Art. 18)")};
}

void TRelSaldoTrabalhador::Imprimir(const TDadosSaldoTrabalhador& dados, QObject* dono)
{
    m_dados = dados;
    Visualizar(dono);
}

std::optional<TPlanilha> TRelSaldoTrabalhador::Planilha()
{
    // One account: the same captions as the employer's balances.
    const TDadosSaldoTrabalhador& d = m_dados;
    const TUtilitarios& u = Utilitarios();
    TPlanilha p(QStringLiteral("Saldo rescisório"),
                {{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("EMPRESA")}, {QStringLiteral("CÓDIGO EMPRESA TIRVA")},
                 {QStringLiteral("NOME TRABALHADOR")}, {QStringLiteral("CÓDIGO TRABALHADOR TIRVA")},
                 {QStringLiteral("PIS/PASEP")}, {QStringLiteral("ADMISSÃO"), TTipoColuna::Data},
                 {QStringLiteral("CATEGORIA")}, {QStringLiteral("SALDO EM"), TTipoColuna::Data},
                 {QStringLiteral("SALDO PARA FINS RESCISÓRIOS"), TTipoColuna::Valor}});
    p.Adicionar({TPlanilha::Texto(u.FormatarCNPJ(d.InscricaoEmpresa)), TPlanilha::Texto(d.NomeEmpresa),
                 TPlanilha::Texto(Zeros(d.NumeroEmpresa, 14)), TPlanilha::Texto(d.NomeTrabalhador),
                 TPlanilha::Texto(Zeros(d.NumeroTrabalhador, 11)), TPlanilha::Texto(Listagem::Pis(d.Pis)),
                 TPlanilha::Data(u.TextoParaData(d.Admissao, false)), TPlanilha::Texto(Zeros(d.Categoria, 2)),
                 TPlanilha::Data(u.TextoParaData(d.CreditoJuros, false)), TPlanilha::Valor(d.Saldo.toDouble())});
    return p;
}

void TRelSaldoTrabalhador::MontarCorpo(TCompositor& c)
{
    const TUtilitarios& u = Utilitarios();
    const TDadosSaldoTrabalhador& d = m_dados;
    const QString regua(90, QLatin1Char('_'));
    c.Banda(200, [&](TBanda& b) {
        const TFonteRel n = FonteRel::Negrito();
        const TFonteRel f = FonteRel::Normal();
        Linha(b, 4, 14, {{0, 200, QStringLiteral("EMPRESA")}}, n);
        Linha(b, 4, 14, {{200, 500, d.NomeEmpresa}}, f);
        Linha(b, 18, 14, {{0, 200, QStringLiteral("INSCRIÇÃO")}}, n);
        Linha(b, 18, 14, {{200, 500, u.FormatarCNPJ(d.InscricaoEmpresa)}}, f);
        Linha(b, 32, 14, {{0, 200, QStringLiteral("CÓDIGO EMPRESA TIRVA")}}, n);
        Linha(b, 32, 14, {{200, 500, Zeros(d.NumeroEmpresa, 14)}}, f);
        Linha(b, 44, 14, {{0, b.Largura(), regua}}, f);
        Linha(b, 62, 14, {{0, 200, QStringLiteral("NOME TRABALHADOR ")}}, n);
        Linha(b, 62, 14, {{200, 500, d.NomeTrabalhador}}, f);
        Linha(b, 76, 14, {{0, 200, QStringLiteral("CÓDIGO TRABALHADOR TIRVA ")}}, n);
        Linha(b, 76, 14, {{200, 500, Zeros(d.NumeroTrabalhador, 11)}}, f);
        Linha(b, 90, 14, {{0, 200, QStringLiteral("PIS/PASEP")}}, n);
        Linha(b, 90, 14, {{200, 500, Listagem::Pis(d.Pis)}}, f);
        Linha(b, 104, 14, {{0, 200, QStringLiteral("ADMISSÃO")}}, n);
        Linha(b, 104, 14, {{200, 500, d.Admissao}}, f);
        Linha(b, 118, 14, {{0, 200, QStringLiteral("CATEGORIA")}}, n);
        Linha(b, 118, 14, {{200, 500, Zeros(d.Categoria, 2)}}, f);
        Linha(b, 130, 14, {{0, b.Largura(), regua}}, f);
        Linha(b, 148, 14, {{0, 200, QStringLiteral("SALDO EM  ")}}, n);
        Linha(b, 148, 14, {{200, 500, d.CreditoJuros}}, f);
        Linha(b, 162, 14, {{0, 200, QStringLiteral("SALDO PARA FINS RESCISÓRIOS ")}}, n);
        Linha(b, 162, 14, {{200, 500, QStringLiteral("R$ ") + u.FormatarMoeda(d.Saldo.toDouble())}}, f);
    });
}
