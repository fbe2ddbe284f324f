#include "uRelArquivosEnviados.h"

#include "base/unMensagem.h"
#include "base/unUtilitarios.h"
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

QString Inscricao(const TResultSet& d)
{
    return Listagem::InscricaoPorTipo(d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_ENVIO")).AsInteger(),
                                      Texto(d, "NU_INSCRICAO_ENVIO"));
}

QString Responsavel()
{
    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    return (responsavel.TipoInscricao == 1 ? Utilitarios().FormatarCNPJ(responsavel.Inscricao)
                                           : responsavel.Inscricao.right(12))
           + QStringLiteral(" - ") + responsavel.RazaoSocial;
}

}  // namespace

void SemDadosParaRelatorio()
{
    Apresentador().MostrarCaixa(QStringLiteral("RUVO Eletrônica"), QStringLiteral("Não há dados para gerar o relatório"),
                                TTipoMensagem::Informacao);
}

// ---- Termination files sent ------------------------------------------------------------------

TRelArquivosEnviados::TRelArquivosEnviados() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QStringLiteral("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS ")};
}

bool TRelArquivosEnviados::Carregar(const TFiltroEnvio& f)
{
    m_dados = Listagem::ArquivosEnviados(f.TipoArquivo, f.Protocolo, f.Ordem, f.Empresas);
    return !m_dados->IsEmpty();
}

bool TRelArquivosEnviados::Imprimir(const TFiltroEnvio& filtro, QObject* dono)
{
    if (!Carregar(filtro)) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelArquivosEnviados::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::ArquivosEnviados(*m_dados);
}

void TRelArquivosEnviados::CabecalhoListagem(TCompositor& c)
{
    c.Banda(18, [this](TBanda& b) {
        Linha(b, 2, 14, {{0, 80, QStringLiteral("DATA ENVIO:")}, {80, 120, m_dataEnvio},
                         {260, 80, QStringLiteral("PROTOCOLO:")}, {340, 400, m_protocolo}},
              FonteRel::Negrito());
    });
}

void TRelArquivosEnviados::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    const TUtilitarios& u = Utilitarios();
    QString grupoAnterior;
    for (d.First(); !d.Eof(); d.Next()) {
        // The page header shows the row at the page start.
        m_dataEnvio = Data(d, "DT_ENVIO_PROTOCOLO");
        m_protocolo = u.FormatarProtocolo(Texto(d, "CO_PROTOCOLO"));
        const QString grupo = Texto(d, "CO_PROTOCOLO") + Texto(d, "NU_INSCRICAO_ENVIO");
        if (d.Posicao() == 0 || grupo != grupoAnterior) {
            const QString inscricao = d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_ENVIO")).AsInteger() == 1
                                          ? u.FormatarCNPJ(Texto(d, "NU_INSCRICAO_ENVIO"))
                                          : Texto(d, "NU_INSCRICAO_ENVIO");
            c.Banda(36, [&](TBanda& b) {
                const TFonteRel n = FonteRel::Negrito();
                b.Linha(0, 2, b.Largura(), 2, 0.8);
                Linha(b, 4, 14, {{0, 60, QStringLiteral("EMPRESA:")},
                                 {60, 700, inscricao + QStringLiteral(" - ") + Texto(d, "NO_RAZAO_SOCIAL")},
                                 {760, 220, u.FormatarMoeda(d.FieldByName(QStringLiteral("VR_TOTAL_RECOLHIDO")).AsFloat()),
                                  Alinhar::Direita}},
                      n);
                Linha(b, 20, 14, {{0, 330, QStringLiteral("TRABALHADOR")}, {330, 110, QStringLiteral("PIS/PASEP")},
                                  {440, 80, QStringLiteral("ADMISSÃO")}, {520, 40, QStringLiteral("CAT")},
                                  {560, 200, QStringLiteral("MOVIMENTAÇÃO")},
                                  {760, 220, QStringLiteral("TOTAL RECOLHIDO"), Alinhar::Direita}},
                      n);
            });
            grupoAnterior = grupo;
        }
        if (d.FieldByName(QStringLiteral("NU_PIS_ENVIO")).IsNull())
            continue;
        const QString data = Data(d, "DT_MOVIMENTACAO");
        const QString codigo = Texto(d, "CO_MOVIMENTACAO");
        const QString movimento = data.isEmpty() ? QString() : codigo.isEmpty() ? data : data + QStringLiteral(" - ") + codigo;
        QString categoria = Texto(d, "NU_CATEGORIA_ENVIO");
        if (categoria.size() == 1)
            categoria.prepend(QLatin1Char('0'));
        c.Banda(16, [&](TBanda& b) {
            Linha(b, 1, 14, {{0, 330, Texto(d, "NO_EMPREGADO")}, {330, 110, Listagem::Pis(Texto(d, "NU_PIS_ENVIO"))},
                             {440, 80, Data(d, "DT_ADMISSAO_ENVIO")}, {520, 40, categoria}, {560, 200, movimento},
                             {760, 220, u.FormatarMoeda(d.FieldByName(QStringLiteral("VR_RECOLHIDO")).AsFloat()),
                              Alinhar::Direita}});
        });
    }
}

// ---- Resend requests -------------------------------------------------------------------------

TRelArqSolicitaReenvio::TRelArqSolicitaReenvio() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QString()};  // the title line prints empty
}

bool TRelArqSolicitaReenvio::Carregar(const TFiltroEnvio& f)
{
    m_dados = Listagem::SolicitacoesReenvio(f.TipoArquivo, f.Protocolo, f.Ordem, f.Empresas);
    m_responsavel = Responsavel();
    return !m_dados->IsEmpty();
}

bool TRelArqSolicitaReenvio::Imprimir(const TFiltroEnvio& filtro, QObject* dono)
{
    if (!Carregar(filtro)) {
        SemDadosParaRelatorio();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelArqSolicitaReenvio::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::SolicitacoesReenvio(*m_dados);
}

void TRelArqSolicitaReenvio::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    d.First();
    const QString dataEnvio = Data(d, "DT_ENVIO_PROTOCOLO");
    c.Banda(50, [&](TBanda& b) {
        const TFonteRel n = FonteRel::Negrito();
        Linha(b, 2, 14, {{0, 90, QStringLiteral("RESPONSÁVEL:")}, {90, 600, m_responsavel}}, n);
        Linha(b, 16, 14, {{0, 90, QStringLiteral("DATA ENVIO:")}, {90, 200, dataEnvio}}, n);
        Linha(b, 32, 14, {{0, 200, QStringLiteral("INSCRIÇÃO")}, {200, 120, QStringLiteral("DATA PAGAMENTO")},
                          {330, 500, QStringLiteral("CÓDIGO DE BARRAS")}}, n);
        b.Linha(0, 48, b.Largura(), 48, 0.8);
    });
    for (d.First(); !d.Eof(); d.Next())
        c.Banda(16, [&](TBanda& b) {
            Linha(b, 1, 14, {{0, 200, Inscricao(d)}, {200, 120, Data(d, "DT_RECOLHIMENTO_ENVIO_EMPRESA")},
                             {330, 600, Listagem::LinhaDigitavelEmBlocos(Texto(d, "CO_BARRAS_ENVIO_EMPRESA"))}});
        });
}

// ---- Balance requests ------------------------------------------------------------------------

TRelArqSolicitaSaldo::TRelArqSolicitaSaldo() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QStringLiteral("RELAÇÃO DOS ARQUIVOS DE SOLICITAÇÃO DE SALDO RESCISÓRIO ENVIADOS")};
}

bool TRelArqSolicitaSaldo::Carregar(const TFiltroEnvio& f)
{
    m_dados = Listagem::ArquivosEnviados(f.TipoArquivo, f.Protocolo, f.Ordem, f.Empresas);
    if (m_dados->IsEmpty())
        return false;
    m_dados->First();
    m_protocolo = Utilitarios().FormatarProtocolo(Texto(*m_dados, "CO_PROTOCOLO"));
    return true;
}

bool TRelArqSolicitaSaldo::Imprimir(const TFiltroEnvio& filtro, QObject* dono)
{
    if (!Carregar(filtro)) {
        SemDadosParaRelatorio();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelArqSolicitaSaldo::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::SolicitacoesSaldo(*m_dados);
}

void TRelArqSolicitaSaldo::CabecalhoListagem(TCompositor& c)
{
    c.Banda(18, [this](TBanda& b) {
        Linha(b, 2, 14, {{0, 80, QStringLiteral("PROTOCOLO: ")}, {80, 400, m_protocolo},
                         {500, 80, QStringLiteral("DATA ENVIO:")}, {580, 200, m_dataEnvio}},
              FonteRel::Negrito());
    });
}

void TRelArqSolicitaSaldo::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    QString grupoAnterior;
    for (d.First(); !d.Eof(); d.Next()) {
        m_dataEnvio = Data(d, "DT_ENVIO_PROTOCOLO");
        const QString grupo = Texto(d, "CO_PROTOCOLO") + Texto(d, "NU_INSCRICAO_ENVIO");
        if (d.Posicao() == 0 || grupo != grupoAnterior) {
            c.Banda(36, [&](TBanda& b) {
                const TFonteRel n = FonteRel::Negrito();
                b.Linha(0, 2, b.Largura(), 2, 0.8);
                Linha(b, 4, 14, {{0, 60, QStringLiteral("EMPRESA:")},
                                 {60, 700, Inscricao(d) + QStringLiteral(" - ") + Texto(d, "NO_RAZAO_SOCIAL")}}, n);
                Linha(b, 20, 14, {{0, 330, QStringLiteral("TRABALHADOR")}, {330, 110, QStringLiteral("PIS/PASEP")},
                                  {440, 80, QStringLiteral("ADMISSÃO")}, {520, 40, QStringLiteral("CAT")}}, n);
            });
            grupoAnterior = grupo;
        }
        if (d.FieldByName(QStringLiteral("NU_PIS_ENVIO")).IsNull())
            continue;
        c.Banda(16, [&](TBanda& b) {
            Linha(b, 1, 14, {{0, 330, Texto(d, "NO_EMPREGADO")}, {330, 110, Listagem::Pis(Texto(d, "NU_PIS_ENVIO"))},
                             {440, 80, Data(d, "DT_ADMISSAO_ENVIO")},
                             {520, 40, Texto(d, "NU_CATEGORIA_ENVIO").rightJustified(2, QLatin1Char('0'))}});
        });
    }
}
