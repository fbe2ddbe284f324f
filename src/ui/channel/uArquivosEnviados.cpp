#include "uArquivosEnviados.h"

#include <QApplication>
#include <algorithm>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/unChaveMarcada.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/unProtocolo.h"
#include "movement/unNovaTransmissao.h"
#include "uCursorEspera.h"
#include "uLocalizaPadrao.h"
#include "uRelArquivosEnviados.h"
#include "uSelecaoArquivo.h"
#include "uSortStringGrid.h"

namespace {

const QString FormatoChave = QStringLiteral("dd/MM/yyyy HH:mm:ss,zzz");
constexpr int LarguraMaximaNome = 250;

void Mostrar(const QString& codigo, TTipoMensagem tipo = TTipoMensagem::Informacao)
{
    Utilitarios().ShowMessage(codigo, tipo, TBotoes{TBotao::OK}, TBotao::OK);
}

TSortStringGrid* NovaGrade(QWidget* pai, const QStringList& titulos)
{
    auto* grade = new TSortStringGrid(pai);
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setTabKeyNavigation(false);  // Tab goes on to the buttons, never cell by cell
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// "12345678" x 4 joined by dots.
QString ProtocoloPontuado(const QString& codigo)
{
    QStringList grupos;
    for (int i = 0; i < codigo.size(); i += 8)
        grupos << codigo.mid(i, 8);
    return grupos.join(QLatin1Char('.'));
}

QString Momento(TDateTime data, const QString& formato)
{
    return data > 0 ? Datas::ParaQDateTime(data).toString(formato) : QString();
}

QString Valor(double valor)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
}

}  // namespace

TfrmArquivosEnviadosCx::TfrmArquivosEnviadosCx(QWidget* pai)
    : QDialog(pai)
    , m_protocolo(std::make_unique<TProtocolo>())
    , m_paginas(new QTabWidget(this))
    , m_abas(new QTabWidget)
    , m_detalhe(new QLabel)
    , m_localizar(new QPushButton(QStringLiteral("&Localizar")))
    , m_nova(new QPushButton(QStringLiteral("&Nova Transmissão")))
    , m_excluir(new QPushButton(QStringLiteral("&Excluir")))
    , m_imprimir(new QPushButton(QStringLiteral("&Imprimir")))
    , m_fechar(new QPushButton(QStringLiteral("&Fechar")))
{
    setWindowTitle(QStringLiteral("Consulta de Arquivos Enviados à TIRVA"));
    setObjectName(QStringLiteral("frmArquivosEnviadosCx"));
    m_protocolos = NovaGrade(this, {QStringLiteral("Situação"), QStringLiteral("Tipo"), QStringLiteral("Arquivo"),
                                    QStringLiteral("Data de Envio"), QStringLiteral("Protocolo"),
                                    QStringLiteral("Envio"), QStringLiteral("Retorno"), QStringLiteral("Válido"),
                                    QStringLiteral("Certificado"), QStringLiteral("Identificador")});
    for (int c : {ColTipo, ColChave, ColRetorno, ColValido, ColCertificado, ColIdentificador})
        m_protocolos->setColumnHidden(c, true);
    m_protocolos->horizontalHeader()->setSectionResizeMode(ColArquivo, QHeaderView::Stretch);
    m_protocolos->setColumnWidth(ColStatus, 150);
    m_empresas = NovaGrade(this, {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                  QStringLiteral("Data de Processamento"), QStringLiteral("Valor Total"),
                                  QStringLiteral("Código de Barras"), QStringLiteral("Data Recolhimento")});
    m_empresas->setWordWrap(false);
    m_trabalhadores = NovaGrade(this, {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                       QStringLiteral("Valor")});
    m_abas->addTab(m_empresas, QStringLiteral("Empresa"));
    m_abas->addTab(m_trabalhadores, QStringLiteral("Trabalhador"));
    auto* detalhes = new QWidget;
    auto* layoutDetalhes = new QVBoxLayout(detalhes);
    m_detalhe->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layoutDetalhes->addWidget(m_detalhe);
    layoutDetalhes->addWidget(m_abas);
    m_paginas->addTab(m_protocolos, QStringLiteral("Controle de Envio"));
    m_paginas->addTab(detalhes, QStringLiteral("Detalhes"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {m_localizar, m_nova, m_excluir, m_imprimir, m_fechar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_paginas);
    layout->addLayout(botoes);
    resize(1180, 560);

    connect(m_paginas, &QTabWidget::currentChanged, this, &TfrmArquivosEnviadosCx::AoMudarPagina);
    connect(m_abas, &QTabWidget::currentChanged, this, &TfrmArquivosEnviadosCx::AoMudarAba);
    connect(m_protocolos, &QTableWidget::cellDoubleClicked, this, [this] { m_paginas->setCurrentIndex(1); });
    // Enter on a protocol opens it, as a double click does.
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* abrir = new QShortcut(QKeySequence(tecla), m_protocolos);
        abrir->setContext(Qt::WidgetShortcut);
        connect(abrir, &QShortcut::activated, this, [this] { m_paginas->setCurrentIndex(1); });
    }
    connect(m_empresas, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_paginas->currentIndex() == 1 && m_abas->currentIndex() == 0)
            MostrarCabecalho();
    });
    connect(m_protocolos, &QTableWidget::itemSelectionChanged, this, &TfrmArquivosEnviadosCx::AtualizarComandos);
    connect(m_localizar, &QPushButton::clicked, this, &TfrmArquivosEnviadosCx::Localizar);
    connect(m_nova, &QPushButton::clicked, this, &TfrmArquivosEnviadosCx::NovaTransmissao);
    connect(m_excluir, &QPushButton::clicked, this, &TfrmArquivosEnviadosCx::Excluir);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmArquivosEnviadosCx::Imprimir);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);

    PerguntarChave = [this](int pagina) {
        if (pagina == 0)
            return LocalizarProtocoloChave(2, QString(), this);
        return pagina == 1 ? LocalizarEmpresaChave(2, this) : LocalizarTrabalhadorChave(this);
    };
    EscolherEnvio = [this](const QList<LocalizarEnvio::TEnvioLocalizado>& envios) {
        return EscolherArquivoEnviado(envios, this);
    };
}

TfrmArquivosEnviadosCx::~TfrmArquivosEnviadosCx() = default;

bool TfrmArquivosEnviadosCx::CarregarProtocolos()
{
    const QString anterior = ProtocoloSelecionado();
    m_protocolo->ListarPorTipos({3, 6, 7, 9});
    TResultSet& d = m_protocolo->ObterDataSet();
    m_protocolos->setRowCount(0);
    const QIcon atendido = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon rejeitado = style()->standardIcon(QStyle::SP_DialogCancelButton);
    int linha = 0;
    for (d.First(); !d.Eof(); d.Next(), ++linha) {
        m_protocolo->CarregarAtual();
        const TProtocolo& p = *m_protocolo;
        m_protocolos->setRowCount(linha + 1);
        // The state of the bank's answer in words beside its icon; the file's
        // identifier is shown whole on the details page, never cut here.
        const bool respondido = p.DT_RETORNO_PROTOCOLO > 0;
        const bool valido = p.IC_ARQUIVO_VALIDO == QLatin1String("S");
        const QString situacao = !respondido ? QStringLiteral("Aguardando retorno")
                                 : valido    ? QStringLiteral("Atendido")
                                             : QStringLiteral("Rejeitado");
        m_protocolos->DefinirCelula(ColStatus, linha, situacao);
        QTableWidgetItem* item = m_protocolos->item(linha, ColStatus);
        if (respondido)
            item->setIcon(valido ? atendido : rejeitado);
        item->setToolTip(situacao);
        m_protocolos->DefinirCelula(ColIdentificador, linha, p.NU_IDENTIFICADOR_ARQUIVO.trimmed());
        m_protocolos->DefinirCelula(ColTipo, linha, QString::number(p.NU_ARQUIVO));
        m_protocolos->DefinirCelula(ColArquivo, linha, p.DE_ARQUIVO.trimmed());
        m_protocolos->DefinirCelula(ColData, linha, Momento(p.DT_ENVIO_PROTOCOLO, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        m_protocolos->DefinirCelula(ColProtocolo, linha, ProtocoloPontuado(p.CO_PROTOCOLO.trimmed()));
        m_protocolos->DefinirCelula(ColChave, linha, Momento(p.DT_ENVIO_PROTOCOLO, FormatoChave));
        m_protocolos->DefinirCelula(ColRetorno, linha, Momento(p.DT_RETORNO_PROTOCOLO, QStringLiteral("dd/MM/yyyy")));
        m_protocolos->DefinirCelula(ColValido, linha, p.IC_ARQUIVO_VALIDO);
        m_protocolos->DefinirCelula(ColCertificado, linha, p.CO_CERTIFICADO_DIGITAL.trimmed());
        if (p.CO_PROTOCOLO.trimmed() == anterior)
            m_protocolos->selectRow(linha);
    }
    m_protocolos->resizeColumnToContents(ColData);
    m_protocoloCarregado.clear();
    AtualizarComandos();
    if (linha == 0) {
        Mostrar(QStringLiteral("AE0310"));
        return false;
    }
    return true;
}

int TfrmArquivosEnviadosCx::Selecionada(TSortStringGrid* grade) const
{
    const QList<QTableWidgetSelectionRange> faixas = grade->selectedRanges();
    return faixas.isEmpty() ? -1 : faixas.first().topRow();
}

QString TfrmArquivosEnviadosCx::ProtocoloSelecionado() const
{
    const int linha = Selecionada(m_protocolos);
    return linha < 0 ? QString() : Utilitarios().RemoverPontos(m_protocolos->Celula(ColProtocolo, linha));
}

TDateTime TfrmArquivosEnviadosCx::EnvioSelecionado() const
{
    const int linha = Selecionada(m_protocolos);
    const QDateTime momento = QDateTime::fromString(m_protocolos->Celula(ColChave, linha), FormatoChave);
    return linha < 0 || !momento.isValid() ? DataNula : Datas::DeQDateTime(momento);
}

int TfrmArquivosEnviadosCx::TipoSelecionado() const
{
    const int linha = Selecionada(m_protocolos);
    return linha < 0 ? 0 : m_protocolos->Celula(ColTipo, linha).toInt();
}

bool TfrmArquivosEnviadosCx::SelecionadoProcessado() const
{
    const int linha = Selecionada(m_protocolos);
    return linha >= 0 && !m_protocolos->Celula(ColRetorno, linha).isEmpty()
           && m_protocolos->Celula(ColValido, linha) == QLatin1String("S");
}

void TfrmArquivosEnviadosCx::AtualizarComandos()
{
    // Buttons keep their places: one that does not apply is disabled, never hidden.
    const bool lista = m_paginas->currentIndex() == 0;
    const bool selecionado = Selecionada(m_protocolos) >= 0;
    m_nova->setEnabled(lista && TipoSelecionado() == 3 && !SelecionadoProcessado());
    m_nova->setToolTip(SelecionadoProcessado() ? QStringLiteral("O arquivo já foi processado pela TIRVA")
                                               : QStringLiteral("Envia de novo um arquivo rescisório ainda não "
                                                                "processado"));
    m_excluir->setEnabled(lista && selecionado);
    m_imprimir->setEnabled(m_protocolos->rowCount() > 0 && (lista || m_abas->currentIndex() == 0));
}

void TfrmArquivosEnviadosCx::AoMudarPagina(int pagina)
{
    if (m_mudando)
        return;
    if (pagina == 1)
        MostrarDetalhes();
    AtualizarComandos();
}

void TfrmArquivosEnviadosCx::AoMudarAba(int aba)
{
    if (m_mudando)
        return;
    if (aba == 1)
        MostrarTrabalhadores();
    else
        MostrarDetalhes();
    AtualizarComandos();
}

bool TfrmArquivosEnviadosCx::MostrarDetalhes()
{
    const auto voltar = [this](const QString& codigo) {
        m_mudando = true;
        m_paginas->setCurrentIndex(0);
        m_mudando = false;
        if (!codigo.isEmpty())
            Mostrar(codigo);
        AtualizarComandos();
        return false;
    };
    const int linha = Selecionada(m_protocolos);
    if (linha < 0)
        return voltar(m_protocolos->rowCount() > 0 ? QStringLiteral("AE0299") : QString());
    const int tipo = TipoSelecionado();
    const QString protocolo = ProtocoloSelecionado();
    m_abas->setTabVisible(1, tipo != 6);
    if (protocolo == m_protocoloCarregado) {
        MostrarCabecalho();
        return true;
    }
    auto empresas = m_protocolo->ConsultarEmpresas(protocolo);
    m_empresas->setRowCount(0);
    int i = 0;
    for (empresas->First(); !empresas->Eof(); empresas->Next(), ++i) {
        const auto campo = [&](const char* nome) { return empresas->FieldByName(QString::fromLatin1(nome)); };
        const QString inscricao = campo("NU_INSCRICAO_ENVIO").AsString().trimmed();
        m_empresas->setRowCount(i + 1);
        m_empresas->DefinirCelula(0, i, campo("NU_TIPO_INSCRICAO_ENVIO").AsInteger() == 1
                                            ? Utilitarios().FormatarCNPJ(inscricao.rightJustified(14, QLatin1Char('0')))
                                            : inscricao);
        m_empresas->item(i, 0)->setData(Qt::UserRole, inscricao);
        m_empresas->DefinirCelula(1, i, campo("NO_RAZAO_SOCIAL").AsString().trimmed());
        m_empresas->DefinirCelula(2, i, campo("DT_PROCESSAMENTO").IsNull() ? QString()
                                                                           : Momento(campo("DT_PROCESSAMENTO").AsDateTime(),
                                                                                     QStringLiteral("dd/MM/yyyy")));
        m_empresas->DefinirCelula(3, i, Valor(campo("VR_TOTAL_RECOLHIDO").AsFloat()));
        m_empresas->DefinirCelula(4, i, campo("CO_BARRAS_ENVIO_EMPRESA").AsString().trimmed());
        m_empresas->DefinirCelula(5, i, campo("DT_RECOLHIMENTO_ENVIO_EMPRESA").IsNull()
                                            ? QString()
                                            : Momento(campo("DT_RECOLHIMENTO_ENVIO_EMPRESA").AsDateTime(),
                                                      QStringLiteral("dd/MM/yyyy")));
    }
    m_empresas->resizeColumnsToContents();
    // A long company name must not push the bar code out of sight.
    m_empresas->setColumnWidth(1, std::min(m_empresas->columnWidth(1), LarguraMaximaNome));
    if (i == 0)
        return voltar(QStringLiteral("AE0297"));
    m_protocoloCarregado = protocolo;
    m_empresaCarregada.clear();
    m_trabalhadores->setRowCount(0);
    m_empresas->selectRow(0);
    MostrarCabecalho();
    return true;
}

void TfrmArquivosEnviadosCx::MostrarCabecalho()
{
    const int linha = Selecionada(m_protocolos);
    if (linha < 0)
        return;
    const int tipo = TipoSelecionado();
    QString texto = QStringLiteral("Arquivo: %1\nCertificado Digital: %2\nData de Envio: %3\n")
                        .arg(m_protocolos->Celula(ColArquivo, linha), m_protocolos->Celula(ColCertificado, linha),
                             m_protocolos->Celula(ColData, linha));
    if (tipo == 3 || tipo == 9) {
        // A guide's dates and bar code belong to its company: the one selected.
        const int empresa = Selecionada(m_empresas);
        texto += QStringLiteral("Data de Recolhimento: %1\nCódigo barra: %2\n")
                     .arg(empresa < 0 ? QString() : m_empresas->Celula(5, empresa),
                          empresa < 0 ? QString() : m_empresas->Celula(4, empresa));
    } else {
        texto += QStringLiteral("Data de Recebimento: %1\n").arg(m_protocolos->Celula(ColRetorno, linha));
    }
    texto += QStringLiteral("Protocolo: %1").arg(m_protocolos->Celula(ColProtocolo, linha));
    const QString identificador = m_protocolos->Celula(ColIdentificador, linha);
    if (!identificador.isEmpty() && identificador != QLatin1String("1"))
        texto += QStringLiteral("\nIdentificador do arquivo: %1").arg(identificador);
    m_detalhe->setText(texto);
}

bool TfrmArquivosEnviadosCx::MostrarTrabalhadores()
{
    const int linha = Selecionada(m_empresas);
    if (linha < 0) {
        m_mudando = true;
        m_abas->setCurrentIndex(0);
        m_mudando = false;
        Mostrar(QStringLiteral("AE0229"));
        return false;
    }
    const QString inscricao = m_empresas->item(linha, 0)->data(Qt::UserRole).toString();
    m_detalhe->setText(QStringLiteral("Empresa: %1 - %2").arg(m_empresas->Celula(0, linha), m_empresas->Celula(1, linha)));
    if (inscricao == m_empresaCarregada)
        return true;
    auto dados = m_protocolo->ConsultarEmpregados(m_protocoloCarregado, inscricao.toLongLong());
    m_trabalhadores->setRowCount(0);
    int i = 0;
    for (dados->First(); !dados->Eof(); dados->Next(), ++i) {
        const auto campo = [&](const char* nome) { return dados->FieldByName(QString::fromLatin1(nome)); };
        m_trabalhadores->setRowCount(i + 1);
        m_trabalhadores->DefinirCelula(0, i, Utilitarios().FormatarPIS(campo("NU_PIS_ENVIO").AsString().trimmed()));
        m_trabalhadores->item(i, 0)->setData(Qt::UserRole, campo("NU_PIS_ENVIO").AsString().trimmed());
        m_trabalhadores->DefinirCelula(1, i, campo("NO_EMPREGADO").AsString().trimmed());
        m_trabalhadores->DefinirCelula(2, i, Momento(campo("DT_ADMISSAO_ENVIO").AsDateTime(), QStringLiteral("dd/MM/yyyy")));
        m_trabalhadores->DefinirCelula(3, i, Valor(campo("VR_TOTAL_RECOLHIDO").AsFloat()));
    }
    m_trabalhadores->resizeColumnsToContents();
    m_empresaCarregada = inscricao;
    return true;
}

void TfrmArquivosEnviadosCx::Excluir()
{
    const int linha = Selecionada(m_protocolos);
    if (linha < 0) {
        Mostrar(QStringLiteral("AE0299"));
        return;
    }
    if (Utilitarios().ShowMessage(QStringLiteral("AE0036"), TTipoMensagem::Confirmacao, TBotoes{TBotao::Sim, TBotao::Nao},
                                  TBotao::Nao) != TBotao::Sim)
        return;
    m_protocolo->CO_PROTOCOLO = ProtocoloSelecionado();
    m_protocolo->DT_ENVIO_PROTOCOLO = EnvioSelecionado();
    try {
        m_protocolo->Excluir();
    } catch (const EErro& erro) {
        Utilitarios().RegistrarErro(erro.Mensagem(), erro.NomeClasse());
        Mostrar(QStringLiteral("AE0258"), TTipoMensagem::Erro);
        return;
    }
    m_protocolos->removeRow(linha);
    m_protocoloCarregado.clear();
    Mostrar(QStringLiteral("AE0068"));
    AtualizarComandos();
}

void TfrmArquivosEnviadosCx::Imprimir()
{
    const int linha = Selecionada(m_protocolos);
    if (linha < 0) {
        Mostrar(QStringLiteral("AE0299"));
        return;
    }
    TFiltroEnvio filtro;
    filtro.TipoArquivo = TipoSelecionado();
    filtro.Protocolo = ProtocoloSelecionado();
    const int empresa = Selecionada(m_empresas);
    if (m_paginas->currentIndex() == 1 && empresa >= 0)
        filtro.Empresas = QList<qint64>{m_empresas->item(empresa, 0)->data(Qt::UserRole).toLongLong()};
    if (filtro.TipoArquivo == 6)
        TRelArqSolicitaReenvio().Imprimir(filtro, this);
    else if (filtro.TipoArquivo == 7)
        TRelArqSolicitaSaldo().Imprimir(filtro, this);
    else
        TRelArquivosEnviados().Imprimir(filtro, this);
}

void TfrmArquivosEnviadosCx::NovaTransmissao()
{
    if (m_protocolos->rowCount() == 0 || Selecionada(m_protocolos) < 0) {
        Mostrar(QStringLiteral("AE0299"));
        return;
    }
    if (TipoSelecionado() != 3 || SelecionadoProcessado())
        return;  // the button is disabled for these; a shortcut must not get around it
    if (Utilitarios().ShowMessage(QStringLiteral("AE0305"), TTipoMensagem::Confirmacao, TBotoes{TBotao::Sim, TBotao::Nao},
                                  TBotao::Nao) != TBotao::Sim)
        return;
    {
        CursorEspera cursor;
        ::NovaTransmissao(ProtocoloSelecionado(), EnvioSelecionado());
    }
    CarregarProtocolos();
}

void TfrmArquivosEnviadosCx::Localizar()
{
    const int pagina = m_paginas->currentIndex() == 0 ? 0 : (m_abas->currentIndex() == 0 ? 1 : 2);
    const QString chave = PerguntarChave ? PerguntarChave(pagina) : QString();
    if (!chave.isEmpty())
        LocalizarChave(chave);
}

bool TfrmArquivosEnviadosCx::LocalizarChave(const QString& chave)
{
    const ChaveMarcada::TChave lida = ChaveMarcada::Ler(chave);
    const QString valor = lida.Valor.trimmed();
    const auto naoAchou = [](const QString& codigo) {
        Mostrar(codigo);
        return false;
    };
    if (lida.Marca == ChaveMarcada::Protocolo) {
        QString procurado = Utilitarios().RemoverPontos(valor);
        procurado.remove(QLatin1Char(' '));
        for (int i = 0; i < m_protocolos->rowCount() && !procurado.isEmpty(); ++i) {
            if (Utilitarios().RemoverPontos(m_protocolos->Celula(ColProtocolo, i)).compare(procurado, Qt::CaseInsensitive) == 0) {
                m_paginas->setCurrentIndex(0);
                m_protocolos->selectRow(i);
                return true;
            }
        }
        return naoAchou(QStringLiteral("AE0348"));
    }
    // The grids hold the protocol selected in the list only when it is the one loaded.
    const bool empresasCarregadas = !m_protocoloCarregado.isEmpty() && ProtocoloSelecionado() == m_protocoloCarregado;
    const int empresa = Selecionada(m_empresas);
    const bool trabalhadoresCarregados = empresasCarregadas && empresa >= 0 && !m_empresaCarregada.isEmpty()
        && m_empresas->item(empresa, 0)->data(Qt::UserRole).toString() == m_empresaCarregada;
    const auto mostrar = [this](int aba) {
        m_mudando = true;
        m_paginas->setCurrentIndex(1);
        m_abas->setCurrentIndex(aba);
        m_mudando = false;
    };
    const bool porPis = lida.Marca == ChaveMarcada::Pis;
    if (lida.Marca == ChaveMarcada::Inscricao || porPis) {
        const qint64 numero = Utilitarios().SomenteDigitos(valor).toLongLong();
        if (numero <= 0)
            return naoAchou(QStringLiteral("AE0092"));
        if (!porPis && empresasCarregadas && LocalizarNaGrade(m_empresas, 0, QString::number(numero), true)) {
            mostrar(0);
            MostrarDetalhes();
            AtualizarComandos();
            return true;
        }
        if (porPis && trabalhadoresCarregados && LocalizarNaGrade(m_trabalhadores, 0, QString::number(numero), true)) {
            mostrar(1);
            MostrarTrabalhadores();
            AtualizarComandos();
            return true;
        }
        return LocalizarEnviado(porPis, numero);
    }
    if (lida.Marca == ChaveMarcada::Razao && empresasCarregadas && LocalizarNaGrade(m_empresas, 1, valor, false)) {
        mostrar(0);
        MostrarDetalhes();
        AtualizarComandos();
        return true;
    }
    if (lida.Marca == ChaveMarcada::Nome && trabalhadoresCarregados && LocalizarNaGrade(m_trabalhadores, 1, valor, false)) {
        mostrar(1);
        MostrarTrabalhadores();
        AtualizarComandos();
        return true;
    }
    return naoAchou(QStringLiteral("AE0092"));
}

bool TfrmArquivosEnviadosCx::LocalizarNaGrade(TSortStringGrid* grade, int coluna, const QString& valor, bool numero)
{
    if (valor.isEmpty())
        return false;
    for (int i = 0; i < grade->rowCount(); ++i) {
        const QTableWidgetItem* item = grade->item(i, coluna);
        if (!item)
            continue;
        const bool confere = numero ? item->data(Qt::UserRole).toString().toLongLong() == valor.toLongLong()
                                    : item->text().contains(valor, Qt::CaseInsensitive);
        if (confere) {
            grade->selectRow(i);
            grade->scrollToItem(item);
            return true;
        }
    }
    return false;
}

bool TfrmArquivosEnviadosCx::SelecionarProtocolo(const QString& protocolo, TDateTime envio)
{
    const QString momento = Momento(envio, FormatoChave);
    int mesmoProtocolo = -1;
    for (int i = 0; i < m_protocolos->rowCount(); ++i) {
        if (Utilitarios().RemoverPontos(m_protocolos->Celula(ColProtocolo, i)) != protocolo)
            continue;
        if (m_protocolos->Celula(ColChave, i) == momento) {
            mesmoProtocolo = i;
            break;
        }
        if (mesmoProtocolo < 0)
            mesmoProtocolo = i;
    }
    if (mesmoProtocolo < 0)
        return false;
    m_protocolos->selectRow(mesmoProtocolo);
    return true;
}

bool TfrmArquivosEnviadosCx::LocalizarEnviado(bool porPis, qint64 numero)
{
    QList<LocalizarEnvio::TEnvioLocalizado> envios;
    try {
        envios = porPis ? LocalizarEnvio::PorPIS(*Sistema::Conexao, numero)
                        : LocalizarEnvio::PorInscricao(*Sistema::Conexao, numero);
    } catch (const EErro& erro) {
        Utilitarios().RegistrarErro(erro.Mensagem(), erro.NomeClasse());
        Mostrar(QStringLiteral("AE") + CodigoErroBanco, TTipoMensagem::Erro);
        return false;
    }
    if (envios.isEmpty()) {
        Mostrar(QStringLiteral("AE0092"));
        return false;
    }
    const int escolhido = envios.size() == 1 ? 0 : (EscolherEnvio ? EscolherEnvio(envios) : -1);
    if (escolhido < 0 || escolhido >= envios.size())
        return false;  // the user closed the choice
    const LocalizarEnvio::TEnvioLocalizado& envio = envios[escolhido];
    if (!SelecionarProtocolo(envio.Protocolo, envio.Envio)) {
        Mostrar(QStringLiteral("AE0092"));
        return false;
    }
    m_mudando = true;
    m_abas->setCurrentIndex(0);
    m_paginas->setCurrentIndex(1);
    m_mudando = false;
    if (!MostrarDetalhes())
        return false;
    if (!LocalizarNaGrade(m_empresas, 0, QString::number(envio.Inscricao), true)) {
        Mostrar(QStringLiteral("AE0092"));
        AtualizarComandos();
        return false;
    }
    if (porPis && m_abas->isTabVisible(1)) {
        m_mudando = true;
        m_abas->setCurrentIndex(1);
        m_mudando = false;
        if (MostrarTrabalhadores())
            LocalizarNaGrade(m_trabalhadores, 0, QString::number(numero), true);
    }
    AtualizarComandos();
    return true;
}

void AbrirArquivosEnviados(QWidget* pai)
{
    TfrmArquivosEnviadosCx janela(pai);
    bool carregada = false;
    {
        CursorEspera cursor;
        carregada = janela.CarregarProtocolos();
    }
    if (carregada)
        janela.exec();
}
