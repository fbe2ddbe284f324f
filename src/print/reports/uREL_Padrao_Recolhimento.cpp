#include "uREL_Padrao_Recolhimento.h"

#include "base/unUtilitarios.h"
#include "reports/unDadosGuia.h"
#include "reports/unPlanilhasRelatorio.h"
#include "uRelGuiaTotalizadora.h"
#include "uRelPadrao.h"

QString TREL_Padrao_Recolhimento::TituloPago()
{
    return QStringLiteral("Comprovante do Trabalhador de Recolhimento FGTS Rescisório");
}

QString TREL_Padrao_Recolhimento::TituloNaoPago()
{
    return QStringLiteral("Demonstrativo do Trabalhador de Recolhimento FGTS Rescisório");
}

TFormatoPagina TREL_Padrao_Recolhimento::Formato() const
{
    return TFormatoPagina::A4(QMarginsF(7, 10, 7, 10));
}

int TREL_Padrao_Recolhimento::Carregar(const QString& chaveGuia, const QStringList* chavesVinculo,
                                       std::unique_ptr<TResultSet> detalhes, const QString& colunaOrdem)
{
    m_versao = Utilitarios().VersionText(true).trimmed();
    m_cabecalho = Guia::Cabecalho(chaveGuia);
    m_recarregarCabecalho = chavesVinculo == nullptr;
    m_detalhes = detalhes ? std::move(detalhes) : Guia::Detalhes(chaveGuia, chavesVinculo, colunaOrdem);
    m_pago = !m_cabecalho->IsEmpty()
             && m_cabecalho->FieldByName(QStringLiteral("DT_QUITACAO")).AsDateTime() > 0;
    m_titulo = m_pago ? TituloPago() : TituloNaoPago();
    return m_cabecalho->IsEmpty() ? 0 : m_detalhes->RecordCount();
}

bool TREL_Padrao_Recolhimento::ImprimirComprovante(const QString& chaveGuia, const QStringList* chavesVinculo,
                                                   std::unique_ptr<TResultSet> detalhes,
                                                   const QString& colunaOrdem, QObject* dono)
{
    if (Carregar(chaveGuia, chavesVinculo, std::move(detalhes), colunaOrdem) == 0) {
        Utilitarios().ShowMessage(QStringLiteral("RE0086"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                  TBotao::OK);
        return false;
    }
    MostrarRelatorio(*this, 100, dono);
    return true;
}

std::optional<TPlanilha> TREL_Padrao_Recolhimento::Planilha()
{
    if (!m_detalhes)
        return std::nullopt;
    return Planilhas::DetalhesGuia(*m_detalhes);
}

QString TREL_Padrao_Recolhimento::Cab(const QString& coluna) const
{
    return m_cabecalho->FieldByName(coluna).AsString().trimmed();
}

QString TREL_Padrao_Recolhimento::Det(const QString& coluna) const
{
    return m_detalhes->FieldByName(coluna).AsString().trimmed();
}

void TREL_Padrao_Recolhimento::Montar(TCompositor& c)
{
    if (!m_detalhes || !m_cabecalho)
        return;
    c.CabecalhoPagina = [this](TCompositor& cc) {
        cc.Banda(56, [this](TBanda& b) {
            DesenharLogo(b, 0, 2, 110, 38);
            b.Texto(120, 0, b.Largura() - 120, 20, m_titulo, FonteRel::Titulo(), Alinhar::Centro);
            b.Texto(120, 22, 90, 14, QStringLiteral("Identificador:"), FonteRel::Negrito());
            b.Texto(210, 22, 200, 14, Guia::Identificador(Cab(QStringLiteral("CO_BARRAS"))), FonteRel::Normal());
            b.Texto(b.Largura() - 330, 22, 330, 14, QStringLiteral("Versão do Aplicativo: ") + m_versao,
                    FonteRel::Normal(), Alinhar::Direita);
            b.Linha(0, 50, b.Largura(), 50, 1);
        });
    };
    for (m_detalhes->First(); !m_detalhes->Eof(); m_detalhes->Next()) {
        if (m_recarregarCabecalho) {
            auto cabecalho = Guia::Cabecalho(Det(QStringLiteral("CO_BARRAS")));
            if (!cabecalho->IsEmpty())
                m_cabecalho = std::move(cabecalho);
        }
        c.QuebrarPagina();
        c.Banda(900, [this](TBanda& b) { DesenharDetalhe(b); });
    }
}

void TREL_Padrao_Recolhimento::DesenharDetalhe(TBanda& b)
{
    const TUtilitarios& u = Utilitarios();
    const double w = b.Largura();
    const TFonteRel n = FonteRel::Negrito();
    const TFonteRel f{8, false, false};
    const TFonteRel secao{9, true, false};
    auto rotulo = [&](double x, double y, double largura, const QString& texto) { b.Texto(x, y, largura, 16, texto, n); };
    auto valor = [&](double x, double y, double largura, const QString& texto) { b.Texto(x, y, largura, 16, texto, f); };
    auto data = [&](const QString& coluna) { return u.DataParaTexto(m_detalhes->FieldByName(coluna).AsDateTime()); };
    auto titulo = [&](double y, const QString& texto) {
        b.Barra(0, y, w, 1.5);
        b.Texto(0, y + 3, w, 16, texto, secao);
    };

    // Employer.
    double y = 4;
    titulo(y, QStringLiteral("Dados do Empregador"));
    y += 22;
    const int tipo = m_cabecalho->FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_GUIA")).AsInteger();
    rotulo(0, y, 90, QStringLiteral("Razão Social:"));
    valor(90, y, 380, Cab(QStringLiteral("NO_RAZAO_SOCIAL")));
    rotulo(480, y, 70, QStringLiteral("CNPJ/CEI:"));
    valor(550, y, w - 550,
          Guia::InscricaoGuia(tipo, m_cabecalho->FieldByName(QStringLiteral("NU_INSCRICAO_GUIA")).AsInt64()));
    y += 18;
    rotulo(0, y, 90, QStringLiteral("Endereço"));
    y += 18;
    rotulo(0, y, 90, QStringLiteral("Logradouro:"));
    valor(90, y, w - 90, Cab(QStringLiteral("DE_LOGRADOURO")));
    y += 18;
    rotulo(0, y, 90, QStringLiteral("Bairro:"));
    valor(90, y, 200, Cab(QStringLiteral("NO_BAIRRO")));
    rotulo(300, y, 50, QStringLiteral("Cidade:"));
    valor(350, y, 200, Cab(QStringLiteral("NO_LOCALIDADE")));
    rotulo(560, y, 30, QStringLiteral("UF:"));
    valor(590, y, 40, Cab(QStringLiteral("SG_UF_GUIA_TOTALIZADORA")));
    y += 18;
    rotulo(0, y, 40, QStringLiteral("CEP: "));
    valor(40, y, 100, FormatarCep(Cab(QStringLiteral("NU_CEP"))));
    rotulo(150, y, 45, QStringLiteral("FPAS: "));
    valor(195, y, 60, Cab(QStringLiteral("NU_FPAS_GUIA")));
    rotulo(260, y, 60, QStringLiteral("Simples: "));
    valor(320, y, 40, QString::number(m_cabecalho->FieldByName(QStringLiteral("NU_SIMPLES_GUIA")).AsInteger()));
    rotulo(370, y, 45, QStringLiteral("CNAE:"));
    valor(415, y, 100, CodigoNumerico(m_cabecalho->FieldByName(QStringLiteral("NU_CNAE_GUIA")).AsInt64(),
                                      LarguraNumero::CNAE));
    y += 18;
    const qint64 tomador = m_detalhes->FieldByName(QStringLiteral("NU_INSCRICAO_TMDR_GUIA")).AsInt64();
    const int tipoTomador = m_detalhes->FieldByName(QStringLiteral("NU_TIPO_INSO_TMDR_GUIA")).AsInteger();
    rotulo(0, y, 200, QStringLiteral("CNPJ/CEI Tomador de serviço: "));
    valor(200, y, 200,
          tomador > 0 ? (tipoTomador == 1 ? u.FormatarCNPJ(QString::number(tomador)) : QString::number(tomador))
                      : QString());
    y += 26;

    // Worker.
    titulo(y, QStringLiteral("Dados do Trabalhador"));
    y += 22;
    rotulo(0, y, 50, QStringLiteral("Nome:"));
    valor(50, y, 420, Det(QStringLiteral("NO_EMPREGADO")));
    rotulo(480, y, 75, QStringLiteral("PIS/PASEP:"));
    valor(555, y, w - 555, Det(QStringLiteral("NU_PIS_GUIA")));
    y += 18;
    rotulo(0, y, 70, QStringLiteral("Admissão:"));
    valor(70, y, 90, data(QStringLiteral("DT_ADMISSAO_GUIA")));
    rotulo(170, y, 70, QStringLiteral("Categoria:"));
    valor(240, y, 40,
          QString::number(m_detalhes->FieldByName(QStringLiteral("NU_CATEGORIA_GUIA")).AsInteger())
              .rightJustified(2, QLatin1Char('0')));
    rotulo(300, y, 110, QStringLiteral("Data Nascimento:"));
    valor(410, y, 90, data(QStringLiteral("DT_NASCIMENTO")));
    rotulo(510, y, 80, QStringLiteral("Data Opcão:"));
    valor(590, y, 90, data(QStringLiteral("DT_OPCAO")));
    y += 18;
    const double ctps = u.TextoParaValor(Det(QStringLiteral("NU_CTPS")));
    const QString textoCtps =
        ctps != 0 && ctps == std::floor(ctps)
            ? QString::number(static_cast<qint64>(ctps)).rightJustified(7, QLatin1Char('0')) + QLatin1Char('/')
                  + QString::number(static_cast<qint64>(u.TextoParaValor(Det(QStringLiteral("NU_SERIE_CTPS")))))
                        .rightJustified(5, QLatin1Char('0'))
            : QString();
    rotulo(0, y, 45, QStringLiteral("CTPS:"));
    valor(45, y, 120, textoCtps);
    rotulo(170, y, 90, QStringLiteral("Movimentação:"));
    valor(260, y, 140, data(QStringLiteral("DT_MOVIMENTACAO")) + QStringLiteral(" - ") + Det(QStringLiteral("CO_MOVIMENTACAO_GUIA")));
    rotulo(410, y, 90, QStringLiteral("Aviso Prévio: "));
    valor(500, y, 30, QString::number(m_detalhes->FieldByName(QStringLiteral("IC_AVISO_PREVIO")).AsInteger()));
    y += 18;
    const TDateTime dissidio = m_detalhes->FieldByName(QStringLiteral("DT_DISSIDIO")).AsDateTime();
    rotulo(0, y, 110, QStringLiteral("Dissídio/Acordo:"));
    valor(110, y, 100, dissidio > 0 ? u.DataParaTexto(dissidio) : QString());
    y += 26;

    // Financial grid.
    titulo(y, QStringLiteral("Informações Financeiras"));
    y += 24;
    const double c0 = 130;
    const double lc = (w - c0) / 4;
    const QStringList cabecalhos{QStringLiteral("Mês Anterior a\nRescisão"), QStringLiteral("Mês Rescisão"),
                                 QStringLiteral("Aviso Prévio\nIndenizado"), QStringLiteral("Multa Rescisória")};
    for (int i = 0; i < 4; ++i) {
        b.Caixa(c0 + i * lc, y, lc, 30, 0.8);
        b.Texto(c0 + i * lc, y, lc, 30, cabecalhos[i], n, Alinhar::Centro);
    }
    y += 30;
    const Guia::TGradeValores grade = Guia::GradeValores(*m_detalhes);
    for (int l = 0; l < 5; ++l) {
        b.Caixa(0, y, c0, 20, 0.8);
        b.Texto(4, y, c0 - 8, 20, Guia::TGradeValores::Linhas().at(l), n);
        for (int i = 0; i < 4; ++i) {
            b.Caixa(c0 + i * lc, y, lc, 20, 0.8);
            b.Texto(c0 + i * lc + 4, y, lc - 8, 20, u.FormatarMoeda(grade.Valor[l][i]), f, Alinhar::Direita);
        }
        y += 20;
    }
    y += 8;
    rotulo(0, y, 140, QStringLiteral("Valor Trabalhador: "));
    valor(140, y, 150, u.FormatarMoeda(grade.Trabalhador()));
    rotulo(320, y, 190, QStringLiteral("Valor Devido pela Empresa: "));
    valor(510, y, 150, u.FormatarMoeda(grade.Empresa()));
    y += 18;
    b.Texto(0, y, w, 16, QStringLiteral("Cabe ao trabalhador os valores de Depósito e JAM"), {8, false, true});
    y += 28;

    // Payment, only for a paid guide.
    if (m_pago) {
        titulo(y, QStringLiteral("Informações de Pagamento da Guia"));
        y += 22;
        rotulo(0, y, 100, QStringLiteral("Banco/Agência:"));
        valor(100, y, 150, Guia::BancoAgencia(Cab(QStringLiteral("NU_BANCO")), Cab(QStringLiteral("NU_AGENCIA"))));
        rotulo(280, y, 120, QStringLiteral("Data de Quitação:"));
        valor(400, y, 100, u.DataParaTexto(m_cabecalho->FieldByName(QStringLiteral("DT_QUITACAO")).AsDateTime()));
    }
}
