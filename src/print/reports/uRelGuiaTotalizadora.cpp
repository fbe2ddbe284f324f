#include "uRelGuiaTotalizadora.h"

#include <QFileInfo>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "reports/unPlanilhasRelatorio.h"
#include "uCodigoBarras.h"
#include "uRelPadrao.h"

namespace {

constexpr double AlturaLinha = 38;
constexpr double AlturaVia = 372;
constexpr double AlturaCodigo = 70;
// The narrow element of the bar code: one layout pixel.
constexpr double ModuloGuia = 1.0;

}  // namespace

void CaixaCampo(TBanda& b, double x, double y, double largura, double altura, const QString& legenda,
                const QString& valor, const TFonteRel& fonteValor, int alinhamento)
{
    b.Caixa(x, y, largura, altura, 0.8);
    b.Texto(x + 3, y + 1, largura - 6, 11, legenda, FonteRel::Pequena());
    b.Texto(x + 4, y + 12, largura - 8, altura - 13, valor, fonteValor, alinhamento);
}

QString FormatarCep(const QString& cep)
{
    const QString d = Utilitarios().SomenteDigitos(cep);
    if (d.isEmpty() || d.toLongLong() == 0)
        return QString();
    const QString c = d.rightJustified(8, QLatin1Char('0'));
    return c.left(2) + QLatin1Char('.') + c.mid(2, 3) + QLatin1Char('-') + c.mid(5, 3);
}

TRelGuiaTotalizadora::TRelGuiaTotalizadora()
{
    Titulo = QStringLiteral("Relatório");
}

QString TRelGuiaTotalizadora::TituloGuia()
{
    return QStringLiteral("RUVO ELETRÔNICA - GUIA DE RECOLHIMENTO RESCISÓRIO DO FGTS");
}

int TRelGuiaTotalizadora::Carregar(const TListaDadoEmpresa& lista, const QString& colunaOrdem)
{
    m_lista = lista;
    m_cabecalhos = Guia::Cabecalhos(lista, colunaOrdem);
    m_geradaEm = QDateTime::currentDateTime();
    m_versao = Utilitarios().VersionText(true).trimmed();
    return m_cabecalhos->RecordCount();
}

bool TRelGuiaTotalizadora::ImprimirGuias(const TListaDadoEmpresa& lista, const QString& colunaOrdem,
                                         QObject* dono)
{
    if (Carregar(lista, colunaOrdem) == 0) {
        Utilitarios().ShowMessage(QStringLiteral("RE0086"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                  TBotao::OK);
        return false;
    }
    MostrarRelatorio(*this, 100, dono);
    return true;
}

std::optional<TPlanilha> TRelGuiaTotalizadora::Planilha()
{
    if (!m_cabecalhos)
        return std::nullopt;
    return Planilhas::Guias(*m_cabecalhos, m_lista);
}

QString TRelGuiaTotalizadora::Valor(const QString& coluna) const
{
    return m_cabecalhos->FieldByName(coluna).AsString().trimmed();
}

void TRelGuiaTotalizadora::Montar(TCompositor& c)
{
    if (!m_cabecalhos)
        return;
    for (m_cabecalhos->First(); !m_cabecalhos->Eof(); m_cabecalhos->Next()) {
        c.QuebrarPagina();
        c.Banda(2 * AlturaVia + AlturaCodigo + 30, [this](TBanda& b) {
            DesenharVia(b, 0, false);
            // The cut between the copies.
            for (double x = 0; x < b.Largura(); x += 8)
                b.Linha(x, AlturaVia + 12, x + 4, AlturaVia + 12, 0.6);
            DesenharVia(b, AlturaVia + 24, true);
        });
    }
}

void TRelGuiaTotalizadora::DesenharVia(TBanda& b, double y0, bool viaBanco)
{
    const TUtilitarios& u = Utilitarios();
    const double w = b.Largura();
    const QString linha = Valor(QStringLiteral("CO_BARRAS"));
    const QString codigo = Guia::CodigoBarrasDaLinha(linha);
    TDadoEmpresa dado;
    for (const TDadoEmpresa& d : m_lista)
        if (d.Chave.trimmed() == linha) {
            dado = d;
            break;
        }
    const TFonteRel valor{9, false, false};
    const TFonteRel destaque{9, true, false};

    // Title, generation moment and version.
    const QString logoBanco = Sistema::PastaImagens() + QStringLiteral("FGTS.bmp");
    if (viaBanco && QFileInfo::exists(logoBanco))
        b.Imagem(0, y0 + 2, 110, 40, logoBanco);
    else
        DesenharLogo(b, 0, y0 + 2, 110, 40);
    b.Texto(120, y0 + 2, w - 120, 18, TituloGuia(), FonteRel::Grande());
    b.Texto(120, y0 + 24, 300, 14, QStringLiteral("Gerada em ") + m_geradaEm.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
            FonteRel::Normal());
    b.Texto(w - 330, y0 + 24, 330, 14, QStringLiteral("Versão do Aplicativo: ") + m_versao, FonteRel::Normal(),
            Alinhar::Direita);

    double y = y0 + 48;
    const double esquerda = 500;
    const int tipo = m_cabecalhos->FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_GUIA")).AsInteger();
    const qint64 inscricao = m_cabecalhos->FieldByName(QStringLiteral("NU_INSCRICAO_GUIA")).AsInt64();
    CaixaCampo(b, 0, y, esquerda, AlturaLinha, QStringLiteral("01 - Razão social/Nome"),
               Valor(QStringLiteral("NO_RAZAO_SOCIAL")), valor);
    CaixaCampo(b, esquerda, y, w - esquerda, AlturaLinha, QStringLiteral("02 - CNPJ/CEI"),
               Guia::InscricaoGuia(tipo, inscricao), valor);
    y += AlturaLinha;
    CaixaCampo(b, 0, y, esquerda, AlturaLinha, QStringLiteral("03 - Endereço (logradouro, nº, andar, apartamento)"),
               Valor(QStringLiteral("DE_LOGRADOURO")), valor);
    CaixaCampo(b, esquerda, y, w - esquerda, AlturaLinha, QStringLiteral("04 - Contato/DDD/telefone"),
               Valor(QStringLiteral("NU_DDD")) + QStringLiteral("-") + Valor(QStringLiteral("NU_TELEFONE")), valor);
    y += AlturaLinha;
    CaixaCampo(b, 0, y, 120, AlturaLinha, QStringLiteral("05 - CEP"), FormatarCep(Valor(QStringLiteral("NU_CEP"))),
               valor);
    CaixaCampo(b, 120, y, 250, AlturaLinha, QStringLiteral("06 - Bairro/Distrito"),
               Valor(QStringLiteral("NO_BAIRRO")), valor);
    CaixaCampo(b, 370, y, w - 370 - 80, AlturaLinha, QStringLiteral("07 - Município"),
               Valor(QStringLiteral("NO_LOCALIDADE")), valor);
    CaixaCampo(b, w - 80, y, 80, AlturaLinha, QStringLiteral("08 - UF"),
               Valor(QStringLiteral("SG_UF_GUIA_TOTALIZADORA")), valor);
    y += AlturaLinha;
    CaixaCampo(b, 0, y, 120, AlturaLinha, QStringLiteral("09 - FPAS"), Valor(QStringLiteral("NU_FPAS_GUIA")), valor);
    CaixaCampo(b, 120, y, 120, AlturaLinha, QStringLiteral("10 - Simples"),
               QString::number(m_cabecalhos->FieldByName(QStringLiteral("NU_SIMPLES_GUIA")).AsInteger()), valor);
    CaixaCampo(b, 240, y, 260, AlturaLinha, QStringLiteral("11- Identificador"), Guia::Identificador(linha),
               destaque);
    CaixaCampo(b, esquerda, y, w - esquerda, AlturaLinha, QStringLiteral("12- Total a Recolher"),
               u.FormatarMoeda(dado.Total), destaque, Alinhar::Direita);
    y += AlturaLinha;
    const TDateTime validade = m_cabecalhos->FieldByName(QStringLiteral("DT_RECOLHIMENTO")).AsDateTime();
    CaixaCampo(b, 0, y, 240, AlturaLinha, QStringLiteral("13- Data de Validade ="),
               validade > 0 ? u.DataParaTexto(validade) : QString(), destaque);
    CaixaCampo(b, 240, y, 260, AlturaLinha, QStringLiteral("14 - Qtde Trabalhadores"),
               QString::number(dado.Trabalhadores), valor);
    b.Caixa(esquerda, y, w - esquerda, AlturaLinha, 0.8);
    b.Texto(esquerda, y, w - esquerda, AlturaLinha, QStringLiteral("Atenção: não receber após Validade"),
            FonteRel::Negrito(), Alinhar::Centro);
    y += AlturaLinha;
    CaixaCampo(b, 0, y, w, 44, QStringLiteral("Código de Barras"), Guia::GruposLinha(linha).join(QStringLiteral("   ")),
               {12, true, false}, Alinhar::Centro);
    y += 44;
    CaixaCampo(b, 0, y, esquerda, 84, QStringLiteral("Autenticação mecânica"), QString(), valor);
    b.Caixa(esquerda, y, w - esquerda, 84, 0.8);
    b.Texto(esquerda, y, w - esquerda, 84, viaBanco ? QStringLiteral("Via Banco") : QStringLiteral("Via Empresa"),
            FonteRel::Grande(), Alinhar::Centro);
    y += 84;

    if (viaBanco) {
        // The image box of the bank copy, 407 by 49, with quiet zones around
        // the symbol: nothing else is drawn below the last boxes.
        const double x = 20;
        const double topo = y + 12;
        b.CodigoBarras(x + 1, topo, codigo, ModuloGuia, 50, QRectF(0, y + 1, w, b.Altura() - y - 1));
    }
}
