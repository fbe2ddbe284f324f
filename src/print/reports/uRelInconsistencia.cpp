#include "uRelInconsistencia.h"

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "registry/unTResponsavel.h"
#include "reports/unDadosListagens.h"
#include "reports/unPlanilhasRelatorio.h"

TRelInconsistencia::TRelInconsistencia(int tipo) : TRelInconsistencia(tipo, TFormatoPagina::CartaPaisagem())
{
    LinhasTitulo = {QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"), LinhaTipo(tipo)};
    VersaoAlternativa = true;
}

TRelInconsistencia::TRelInconsistencia(int tipo, const TFormatoPagina& formato) : TRelPadrao(formato), m_tipo(tipo)
{
}

TRelInconsistencia::~TRelInconsistencia() = default;

QString TRelInconsistencia::LinhaTipo(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("FOLHA DE PAGAMENTO");
    case 2: return QStringLiteral("ARQUIVO SALDO RESCISÓRIO");
    case 4: return QStringLiteral("ARQUIVO GUIAS PARA RECOLHIMENTO");
    case 5: return QStringLiteral("ARQUIVO GUIAS PROCESSADAS");
    default: return QString();
    }
}

bool TRelInconsistencia::Carregar()
{
    m_registros = std::make_unique<TInconsistencia>();
    m_carregado = true;
    if (!m_registros->Listar(m_tipo) || m_registros->QuantidadeRegistros() == 0)
        return false;
    if (Fechamento()) {
        TResponsavel responsavel;
        responsavel.CarregarResponsavel();
        const QString numero = responsavel.TipoInscricao == 2 ? responsavel.Inscricao.right(12) : responsavel.Inscricao;
        m_responsavel = Listagem::InscricaoPorTipo(responsavel.TipoInscricao, numero) + QStringLiteral(" - ")
                        + responsavel.RazaoSocial;
    } else {
        // The responsible party recorded on the first row.
        m_registros->Primeiro();
        const QString tipo = m_registros->Campo(QStringLiteral("NU_TIPO_INSCRICAO_RSPNL_INCNA")).AsString().trimmed();
        const QString numero = m_registros->Campo(QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")).AsString().trimmed();
        m_responsavel = (tipo == QLatin1String("1") || tipo == QLatin1String("2")
                             ? Listagem::InscricaoPorTipo(tipo.toInt(), numero)
                             : numero)
                        + QStringLiteral(" - ")
                        + m_registros->Campo(QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA")).AsString().trimmed();
    }
    return true;
}

bool TRelInconsistencia::Imprimir(QObject* dono)
{
    if (!Carregar()) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelInconsistencia::Planilha()
{
    if (!m_registros)
        return std::nullopt;
    return Planilhas::Inconsistencias(m_registros->ObterDataSet(), m_tipo, Sistema::DataEdital);
}

void TRelInconsistencia::CabecalhoListagem(TCompositor& c)
{
    c.Banda(18, [this](TBanda& b) {
        Linha(b, 2, 14, {{0, 90, QStringLiteral("RESPONSÁVEL: ")}, {90, 700, m_responsavel}}, FonteRel::Negrito());
    });
}

void TRelInconsistencia::MontarCorpo(TCompositor& c)
{
    TInconsistencia& r = *m_registros;
    const TUtilitarios& u = Utilitarios();
    const bool fechamento = Fechamento();
    QString empresaAnterior;
    for (r.Primeiro(); !r.FimDados(); r.Proximo()) {
        auto campo = [&r](const char* coluna) { return r.Campo(QLatin1String(coluna)).AsString().trimmed(); };
        const QString empresa = campo("NU_INSCRICAO_EMPRESA");
        if (!empresa.isEmpty() && empresa != QLatin1String("0") && (r.ObterDataSet().Posicao() == 0 || empresa != empresaAnterior)) {
            const QString tipo = campo("NU_TIPO_INSCRICAO_EMPRESA");
            QString cabecalho = tipo == QLatin1String("2") ? empresa.rightJustified(12, QLatin1Char('0'))
                                                           : u.FormatarCNPJ(empresa);
            if (!campo("NO_RAZAO_SOCIAL").isEmpty())
                cabecalho += QStringLiteral(" - ") + campo("NO_RAZAO_SOCIAL");
            c.Banda(50, [&](TBanda& b) {
                const TFonteRel n = FonteRel::Negrito();
                b.Linha(0, 2, b.Largura(), 2, 0.8);
                Linha(b, 4, 14, {{0, 60, QStringLiteral("EMPRESA: ")}, {60, 800, cabecalho}}, n);
                Linha(b, 20, 12, {{0, 330, QStringLiteral("TRABALHADOR")}, {330, 110, QStringLiteral("PIS/PASEP")},
                                  {440, 80, QStringLiteral("ADMISSÃO")}, {520, 40, QStringLiteral("CAT")}}, n);
                if (fechamento)
                    Linha(b, 34, 12, {{0, 330, QStringLiteral("CONTEÚDO DO CAMPO")},
                                      {330, 500, QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO")}}, n);
                else
                    Linha(b, 34, 12, {{0, 70, QStringLiteral("REGISTRO")}, {70, 260, QStringLiteral("CONTEÚDO DO CAMPO")},
                                      {330, 90, QStringLiteral("LINHA DO ERRO")},
                                      {420, 500, QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO")}}, n);
            });
        }
        empresaAnterior = empresa;

        const QString pis = campo("CO_PIS_INCONSISTENCIA");
        QString conteudo = campo("DE_CONTEUDO_CAMPO");
        if (conteudo == QLatin1String("30/12/1899"))
            conteudo = QStringLiteral("00000000");
        const int numero = r.Campo(QStringLiteral("NU_MENSAGEM")).AsInteger();
        const QString descricao = campo("DE_MENSAGEM");
        const QString mensagem = fechamento
                                     ? Listagem::MensagemFechamento(numero, descricao, Sistema::DataEdital)
                                     : Listagem::MensagemCarga(numero, descricao, conteudo, Sistema::DataEdital);
        const TDateTime admissao = r.Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA")).AsDateTime();
        const double largura = fechamento ? c.Largura() - 330 : c.Largura() - 420;
        const double alturaMensagem = std::max(14.0, AlturaTexto(mensagem, largura, FonteRel::Normal()));
        c.Banda(18 + alturaMensagem, [&](TBanda& b) {
            Linha(b, 2, 14, {{0, 330, campo("NO_EMPREGADO")},
                             {330, 110, pis.isEmpty() || pis == QLatin1String("0") ? QString() : Listagem::Pis(pis)},
                             {440, 80, admissao > 0 ? u.DataParaTexto(admissao) : QString()},
                             {520, 40, campo("CO_CATEGORIA_INCONSISTENCIA")}});
            if (fechamento) {
                Linha(b, 16, 14, {{0, 330, conteudo}});
                b.Texto(330, 16, largura, alturaMensagem, mensagem, FonteRel::Normal(), Alinhar::Esquerda | Alinhar::Quebra);
            } else {
                Linha(b, 16, 14, {{0, 70, campo("CO_REGISTRO")}, {70, 260, conteudo},
                                  {330, 90, QString::number(r.Campo(QStringLiteral("NU_LINHA_ERRO")).AsInteger())
                                                .rightJustified(5, QLatin1Char('0'))}});
                b.Texto(420, 16, largura, alturaMensagem, mensagem, FonteRel::Normal(), Alinhar::Esquerda | Alinhar::Quebra);
            }
        });
    }
}

TRelInconsistenciaFechamento::TRelInconsistenciaFechamento() : TRelInconsistencia(3, TFormatoPagina::A4Paisagem())
{
    LinhasTitulo = {QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO")};
}

TRelInconsistenciaFechamento::~TRelInconsistenciaFechamento() = default;

bool TRelInconsistenciaFechamento::Carregar()
{
    return TRelInconsistencia::Carregar();
}

bool TRelInconsistenciaFechamento::Imprimir(QObject* dono)
{
    const bool temDados = m_carregado ? m_registros && m_registros->QuantidadeRegistros() > 0 : Carregar();
    if (!temDados) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}
