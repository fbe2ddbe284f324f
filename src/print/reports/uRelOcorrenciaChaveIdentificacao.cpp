#include "uRelOcorrenciaChaveIdentificacao.h"

#include "base/unUtilitarios.h"
#include "reports/unPlanilhasRelatorio.h"

namespace {

QString Texto(const TResultSet& dados, const char* coluna)
{
    return dados.FieldByName(QLatin1String(coluna)).AsString().trimmed();
}

QString Data(const TResultSet& dados, const char* coluna)
{
    return Utilitarios().FormatarData(QStringLiteral("DD/MM/YYYY"), true,
                                      dados.FieldByName(QLatin1String(coluna)).AsDateTime());
}

QString Inscricao(int tipo, const QString& numero)
{
    return tipo == 1 ? Utilitarios().FormatarCNPJ(numero) : numero.rightJustified(12, QLatin1Char('0'));
}

}  // namespace

TRelOcorrenciaChaveIdentificacao::TRelOcorrenciaChaveIdentificacao() : TRelPadrao(TFormatoPagina::CartaPaisagem())
{
}

bool TRelOcorrenciaChaveIdentificacao::Consultar(const QList<Listagem::TSelecaoEmpresa>& empresas,
                                                 const QList<Listagem::TSelecaoTrabalhador>& trabalhadores,
                                                 bool arquivoInteiro, const QString& ordem)
{
    m_dados = Listagem::OcorrenciasChave(empresas, trabalhadores, arquivoInteiro, ordem);
    if (m_dados->IsEmpty())
        return false;
    m_dados->First();
    m_estado = Texto(*m_dados, "IC_ESTADO_HMLGO");
    LinhasTitulo = {m_estado == QLatin1String("1") ? QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS")
                                                   : QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS")};
    return true;
}

bool TRelOcorrenciaChaveIdentificacao::Imprimir(QObject* dono)
{
    if (!m_dados || m_dados->IsEmpty()) {
        NadaParaImprimir();
        return false;
    }
    Visualizar(dono);
    return true;
}

std::optional<TPlanilha> TRelOcorrenciaChaveIdentificacao::Planilha()
{
    if (!m_dados)
        return std::nullopt;
    return Planilhas::OcorrenciasChave(*m_dados);
}

void TRelOcorrenciaChaveIdentificacao::MontarCorpo(TCompositor& c)
{
    TResultSet& d = *m_dados;
    const TFonteRel n = FonteRel::Negrito();
    const TFonteRel f = FonteRel::Normal();
    d.First();
    const QString responsavel = Inscricao(d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_RESPONSA")).AsInteger(),
                                          Texto(d, "NU_INSCRICAO_RESPONSAVEL"))
                                + QStringLiteral(" - ") + Texto(d, "NO_RAZAO_SOCIAL_RESP");
    const QString mensagemArquivo = Listagem::QuebrarMotivo(Texto(d, "DE_MENSAGEM"));
    const double alturaArquivo = mensagemArquivo.isEmpty() ? 0 : AlturaTexto(mensagemArquivo, c.Largura(), f);
    c.Banda(20 + alturaArquivo, [&](TBanda& b) {
        Linha(b, 2, 14, {{0, 90, QStringLiteral("RESPONSÁVEL: ")}, {90, 800, responsavel}}, n);
        b.Texto(0, 18, b.Largura(), alturaArquivo, mensagemArquivo, f, Alinhar::Esquerda | Alinhar::Quebra);
    });
    QString empresaAnterior;
    bool primeira = true;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString linhaEmpresa = Texto(d, "NU_LINHA_ARQUIVO_EMPRESA");
        if (linhaEmpresa.isEmpty())
            continue;
        if (primeira || linhaEmpresa != empresaAnterior) {
            if (!primeira && m_estado != QLatin1String("0"))
                c.QuebrarPagina();
            primeira = false;
            empresaAnterior = linhaEmpresa;
            const QString mensagem = Listagem::QuebrarMotivo(Texto(d, "DE_MSG_EMP"));
            const double altura = mensagem.isEmpty() ? 0 : AlturaTexto(mensagem, c.Largura(), f) + 4;
            const qint64 guia = d.FieldByName(QStringLiteral("NU_IDENTIFICADOR_GUIA")).AsInt64();
            c.Banda(38 + altura, [&](TBanda& b) {
                b.Linha(0, 2, b.Largura(), 2, 0.8);
                Linha(b, 4, 14, {{0, 70, QStringLiteral("CNPJ/CEI:")},
                                 {70, 150, Inscricao(d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")).AsInteger(),
                                                     Texto(d, "NU_INSCRICAO_EMPRESA"))},
                                 {230, 160, QStringLiteral("RAZAO SOCIAL EMPRESA:")}, {390, 420, Texto(d, "NO_RAZAO_SOCIAL_EMP")}},
                      n);
                Linha(b, 18, 14, {{0, 70, QStringLiteral("CÓD ESTAB:")}, {70, 150, Texto(d, "NU_ESTABELECIMENTO")},
                                  {230, 160, QStringLiteral("IDENTIFICADOR RUVO:")},
                                  {390, 200, guia > 0 ? QString::number(guia) : QString()}},
                      n);
                if (!mensagem.isEmpty()) {
                    b.Texto(0, 34, b.Largura(), altura, mensagem, f, Alinhar::Esquerda | Alinhar::Quebra);
                    b.Linha(0, 34 + altura, b.Largura(), 34 + altura, 0.5);
                }
            });
        }
        if (Texto(d, "CO_MSG_TRAB").isEmpty() || (m_estado != QLatin1String("1") && m_estado != QLatin1String("2")))
            continue;
        const bool acatado = m_estado == QLatin1String("1");
        const QString mensagem =
            acatado ? Listagem::QuebrarMotivo(Texto(d, "DE_MSG_TRAB"))
                    : Listagem::QuebrarMotivo(Texto(d, "CO_MSG_TRAB") + QStringLiteral(" / ") + Texto(d, "DE_MSG_TRAB"));
        const double alturaMensagem = std::max(14.0, AlturaTexto(mensagem, c.Largura() - 200, f));
        const QString movimento = Data(d, "DT_MOVIMENTACAO") + QStringLiteral(" - ") + Texto(d, "CO_MOVIMENTACAO");
        c.Banda(64 + alturaMensagem, [&](TBanda& b) {
            Linha(b, 2, 14, {{0, 150, QStringLiteral("NOME DO TRABALHADOR: ")}, {560, 110, QStringLiteral("CÓD. CATEGORIA:")}}, n);
            Linha(b, 2, 14, {{150, 400, Texto(d, "NO_EMPREGADO")},
                             {670, 40, Texto(d, "NU_CATEGORIA").rightJustified(2, QLatin1Char('0'))}});
            Linha(b, 16, 14, {{0, 150, QStringLiteral("CÓD. TRABALHADOR:")}, {300, 110, QStringLiteral("PIS /PASEP/NIT:")},
                              {560, 110, QStringLiteral("DATA ADMISSÃO:")}}, n);
            Linha(b, 16, 14, {{150, 140, Texto(d, "NU_EMPREGADO")}, {410, 140, Listagem::Pis(Texto(d, "NU_PIS"))},
                              {670, 100, Data(d, "DT_ADMISSAO")}});
            Linha(b, 30, 14, {{0, 150, QStringLiteral("COD. SAQUE:")}, {300, 110, QStringLiteral("DATA/COD.MOVIM:")}}, n);
            Linha(b, 30, 14, {{150, 140, Texto(d, "CO_SAQUE")}, {410, 200, movimento}});
            double y = 44;
            if (acatado) {
                Linha(b, y, 14, {{0, 150, QStringLiteral("CHAVE IDENTIFICAÇÃO:")}, {300, 110, QStringLiteral("DATA PREV. PAGTO:")},
                                 {560, 110, QStringLiteral("BASE DOMICILIO :")}}, n);
                Linha(b, y, 14, {{150, 150, Listagem::ChaveIdentificacao(Texto(d, "CO_HOMOLOGACAO_TIRVA"))},
                                 {410, 140, Data(d, "DT_VALIDADE_GUIA")}, {670, 100, Texto(d, "SG_BASE_DADOS")}});
                b.Texto(0, y + 14, b.Largura(), alturaMensagem, mensagem, f, Alinhar::Esquerda | Alinhar::Quebra);
            } else {
                Linha(b, y, 14, {{0, 200, QStringLiteral("CÓDIGO/MENSAGEM DE ERRO:")}}, n);
                b.Texto(200, y, b.Largura() - 200, alturaMensagem, mensagem, f, Alinhar::Esquerda | Alinhar::Quebra);
            }
        });
    }
}
