#include "files/balance/unArqCargaSaldo.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <utility>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "files/unProtocolo.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/UnTComplementoSaldo.h"
#include "registry/unAlteracaoCadastral.h"
#include "registry/unEstabelecimento.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

namespace {

// Our own findings, beside the bank's rules.
constexpr int MensagemOutroResponsavel = 550;
constexpr int MensagemSolicitacaoDesconhecida = 551;
constexpr int MensagemContaDuplicada = 552;
constexpr int MensagemSequencia = 553;
constexpr int MensagemTamanho = 554;

QString ChaveTexto(const TChaveVinculo& c)
{
    return QStringLiteral("%1;%2;%3;%4;%5").arg(c.TipoInscricao).arg(c.Inscricao).arg(c.PIS).arg(c.Categoria)
        .arg(static_cast<qint64>(c.Admissao));
}

int TipoLinha(const QString& linha)
{
    if (linha.isEmpty() || !linha.at(0).isDigit())
        return -1;
    return linha.at(0).digitValue();
}

QString CampoDe(const QString& linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho);
}

// Situation of an employer record (87-88); -1 when it does not read.
int SituacaoEmpresaDe(const QString& linha)
{
    const QString campo = CampoDe(linha, 87, 2).trimmed();
    return SoDigitosNaoVazio(campo) ? campo.toInt() : -1;
}

TDateTime DataDeCampo(const QString& campo)
{
    if (campo.size() != 8 || !SoDigitosNaoVazio(campo) || campo == QLatin1String("00000000"))
        return DataNula;
    const QDate data = QDate::fromString(campo, QStringLiteral("ddMMyyyy"));
    return data.isValid() ? Datas::DeQDate(data) : DataInvalida;
}

}  // namespace

TArqCargaSaldo::TArqCargaSaldo()
    : m_conta(std::make_unique<TContaSaldoTrabalhador>(&Conexao())),
      m_alteracao(std::make_unique<TAlteracaoCadastral>(&Conexao())),
      m_empresaRegra(std::make_unique<TEstabelecimento>(&Conexao())),
      m_trabalhadorRegra(std::make_unique<TTrabalhador>(&Conexao()))
{
    Inicializar();
}

TArqCargaSaldo::~TArqCargaSaldo() = default;

void TArqCargaSaldo::Inicializar()
{
    TipoArquivo = TiposArquivo::CargaSaldo;
    PrefixoMensagem = QStringLiteral("CT");
}

void TArqCargaSaldo::Limpar()
{
    CodigoMensagem.clear();
    CargaCompleta = true;
    ContaGravada = false;
    AlteracaoRegistrada = false;
    CabecalhoValido = false;
    ArquivoValido = true;
    ContasPendentes.clear();
    Identificador.clear();
    ContasGravadas = 0;
    m_linhaEmpresa.clear();
    m_indexadas = 0;
    m_cabecalhoIndexado = false;
    m_entradaCabecalho = TRegRegistro();
    m_vinculos.clear();
    m_contasDoArquivo.clear();
    m_substituidos.clear();
    m_substituidosNoLote.clear();
    m_gravadasNoLote = 0;
    m_vinculosComContas.clear();
    m_regrasCategoria.clear();
    m_atualizarSaldo.clear();
    m_indiceSaldo.clear();
    m_empresaValida = false;
}

void TArqCargaSaldo::RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha,
                                             int mensagem, const QString& tipoInscricaoResponsavel,
                                             const QString& inscricaoResponsavel, const QString& nomeResponsavel,
                                             const QString& tipoInscricaoEmpresa, const QString& inscricaoEmpresa,
                                             const QString& nomeEmpresa, const QString& pis,
                                             const QString& categoria, const QString& admissao,
                                             const QString& nomeEmpregado)
{
    m_registroValido = false;
    ArquivoValido = false;
    CargaCompleta = false;
    TArquivo::RegistrarInconsistencia(conteudo, registro, linha, mensagem, tipoInscricaoResponsavel,
                                      inscricaoResponsavel, nomeResponsavel, tipoInscricaoEmpresa, inscricaoEmpresa,
                                      nomeEmpresa, pis, categoria, admissao, nomeEmpregado);
}

bool TArqCargaSaldo::ProcessarArquivo(const QString& caminho)
{
    m_caminhoArquivo = caminho;
    return Processar();
}

bool TArqCargaSaldo::Processar()
{
    Limpar();
    m_dataArquivo = DataNula;
    bool completa = false;
    {
        // The run's findings: kept however it ends, undone when cancelled.
        TRodada rodada(*this, [this] { return Cancelado(); });
        try {
            completa = ExecutarPassos();
        } catch (...) {
            m_transacaoEmpresa.reset();  // rolls the open employer back
            throw;
        }
        MarcarProtocolo();
    }
    if (!completa)
        CodigoMensagem = ContaGravada ? QStringLiteral("0253") : QStringLiteral("0402");
    Fechar();
    return completa;
}

bool TArqCargaSaldo::LerLinhas()
{
    const QString caminho = Sistema::CanalArquivo == QLatin1String("N")
                                ? Sistema::PastaDalk() + QStringLiteral("Teste_Saldo.txt")
                                : m_caminhoArquivo;
    if (caminho.isEmpty())
        return CarregarConteudo(Conteudo.isEmpty() ? Windows1252::Codificar(NomeArquivo) : Conteudo);
    if (CarregarArquivo(caminho))
        return true;
    Registrar(151, 0, caminho);
    return false;
}

bool TArqCargaSaldo::ExecutarPassos()
{
    if (!LerLinhas()) {
        CargaCompleta = false;
        return false;
    }
    Gauge().MarcarEtapa(1);
    Gauge().DefinirMaximo(static_cast<int>(4 * Linhas.size()));
    if (Sistema::GravaArquivo == QLatin1String("S"))
        SalvarLinhas(Sistema::PastaDalk() + QStringLiteral("SALDO")
                     + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".txt"));
    Gauge().MarcarEtapa(5);

    if (!ValidarEstrutura()) {
        CargaCompleta = false;
        return false;
    }
    ValidarTotais();
    if (Cancelado())
        return false;
    CarregarVinculos();
    ValidarRegistros();
    return CargaCompleta && !Cancelado();
}

// ---- Findings -----------------------------------------------------------------------------

void TArqCargaSaldo::Registrar(int mensagem, int linha, const QString& conteudo)
{
    static const TRegRegistro vazio;
    const TRegRegistro& cabecalho = m_entradaCabecalho.TipoRegistro == QLatin1String("0") ? m_entradaCabecalho : vazio;
    const bool daLinha = linha >= 1 && linha <= Linhas.size();
    const TRegRegistro registro = daLinha ? EntradaIndice(linha - 1) : vazio;
    QString tipoRegistro = registro.TipoRegistro;
    if (tipoRegistro.isEmpty() && linha >= 1 && linha <= Linhas.size())
        tipoRegistro = Linhas[linha - 1].left(1);
    const bool trabalhador = registro.TipoRegistro == QLatin1String("2");
    RegistrarDoIndice(conteudo, tipoRegistro, linha, mensagem, cabecalho, registro, trabalhador);
}

QString TArqCargaSaldo::Campo(int posicao, int tamanho) const
{
    return CampoDe(m_linha, posicao, tamanho);
}

bool TArqCargaSaldo::LerInteiro(int posicao, int tamanho, const QString& rotulo, qint64* valor)
{
    const QString campo = Campo(posicao, tamanho);
    TUtilitarios& u = Utilitarios();
    const qint64 lido = u.LerInteiro(campo);
    if (!u.ErroCampoCodigo.isEmpty()) {
        Registrar(u.ErroCampoCodigo, rotulo + campo);
        return false;
    }
    if (valor)
        *valor = lido;
    return true;
}

bool TArqCargaSaldo::LerData(int posicao, const QString& rotulo, TDateTime* data)
{
    const QString campo = Campo(posicao, 8);
    TUtilitarios& u = Utilitarios();
    u.LerData(campo, false);
    if (!u.ErroCampoCodigo.isEmpty()) {
        Registrar(u.ErroCampoCodigo, rotulo + campo);
        return false;
    }
    if (data)
        *data = DataDeCampo(campo);
    return true;
}

void TArqCargaSaldo::ExigirZeros(int posicao, int tamanho)
{
    const QString campo = Campo(posicao, tamanho);
    if (!Utilitarios().SomenteZeros(campo, tamanho))
        Registrar(13, LinhaAtual, campo);
}

void TArqCargaSaldo::ExigirSequencia()
{
    qint64 sequencia = 0;
    if (!LerInteiro(155, 6, QStringLiteral("Número Sequêncial: "), &sequencia))
        return;
    // A gap or a repeat means lines were lost or shuffled on the way.
    if (sequencia != LinhaAtual)
        Registrar(MensagemSequencia, LinhaAtual, Campo(155, 6));
}

// ---- Structure ------------------------------------------------------------------------------

void TArqCargaSaldo::IndexarLinha(int indice)
{
    // Lines are indexed in order: each takes the employer record in force.
    const qint32 anterior = indice > 0 ? m_linhaEmpresa[indice - 1] : -1;
    m_linhaEmpresa[indice] = TipoLinha(Linhas[indice]) == 1 ? indice : anterior;
    m_indexadas = indice + 1;
    if (indice == 0) {
        m_cabecalhoIndexado = true;
        m_entradaCabecalho = EntradaIndice(0);
    }
}

TRegRegistro TArqCargaSaldo::EntradaIndice(int indice) const
{
    TRegRegistro r;
    const bool indexada = indice >= 0 && (indice < m_indexadas || (indice == 0 && m_cabecalhoIndexado));
    if (!indexada || indice >= Linhas.size())
        return r;
    const QString linha = Linhas[indice];
    r.TipoRegistro = linha.left(1);
    switch (TipoLinha(linha)) {
    case 0:
        r.TipoInscricao = CampoDe(linha, 9, 1);
        r.Inscricao = CampoDe(linha, 10, 14);
        r.Nome = CampoDe(linha, 24, 30).trimmed();
        break;
    case 1:
        r.TipoInscricao = CampoDe(linha, 72, 1);
        r.Inscricao = CampoDe(linha, 73, 14);
        r.Nome = CampoDe(linha, 16, 40).trimmed();
        break;
    case 2: {
        r.TipoInscricao = CampoDe(linha, 90, 1);
        r.Inscricao = CampoDe(linha, 91, 14);
        const int empresa = indice < m_linhaEmpresa.size() ? m_linhaEmpresa[indice] : -1;
        if (empresa >= 0)
            r.Nome = CampoDe(Linhas[empresa], 16, 40).trimmed();
        r.PIS = CampoDe(linha, 105, 11);
        r.Categoria = CampoDe(linha, 88, 2);
        r.Admissao = CampoDe(linha, 67, 8);
        r.NomeEmpregado = CampoDe(linha, 27, 40).trimmed();
        break;
    }
    default:
        break;
    }
    return r;
}

bool TArqCargaSaldo::ValidarEstrutura()
{
    Gauge().MarcarEtapa(2);
    const int total = static_cast<int>(Linhas.size());
    m_linhaEmpresa.fill(-1, total);
    auto tipo = [this](int i) { return TipoLinha(Linhas[i]); };
    const bool inicioValido = total > 2 && tipo(0) == 0 && tipo(1) == 1
                              && (tipo(2) == 2 || SituacaoEmpresaDe(Linhas[1]) > 0) && tipo(total - 1) == 9;
    if (!inicioValido) {
        if (total > 0 && tipo(0) == 0)
            IndexarLinha(0);
        Registrar(401, 0);
        CodigoMensagem = QStringLiteral("0401");
        return false;
    }
    for (int i = 0; i < total; ++i) {
        const int t = tipo(i);
        if (t != 0 && t != 1 && t != 2 && t != 8 && t != 9) {
            Registrar(113, i + 1, Linhas[i].left(1));
            return false;
        }
        IndexarLinha(i);
        Gauge().AvancarProgresso();
    }
    int situacao = 0;
    for (int i = 0; i < total; ++i) {
        const int t = tipo(i);
        const int seguinte = i + 1 < total ? tipo(i + 1) : -1;
        // A second header, or a trailer before the last line (the last is one): one of each only.
        if ((t == 0 && i > 0) || (t == 9 && i != total - 1)) {
            CodigoMensagem = QStringLiteral("0401");
            Registrar(135, i + 1);
            return false;
        }
        bool valido = true;
        if (t == 0)
            valido = seguinte == 1;
        else if (t == 1) {
            situacao = SituacaoEmpresaDe(Linhas[i]);
            valido = seguinte == 2 || (situacao != 0 && seguinte == 8);
        } else if (t == 2)
            valido = seguinte == 2 || seguinte == 8;
        else if (t == 8)
            valido = seguinte == 1 || seguinte == 9;
        if (!valido) {
            Registrar(135, i + 2);
            return false;
        }
    }
    Gauge().MarcarEtapa(6);
    return true;
}

// ---- Totals --------------------------------------------------------------------------------

void TArqCargaSaldo::ValidarTotais()
{
    qint64 empresas = 0, contas = 0, trailers = 0, somaArquivo = 0;
    qint64 contasEmpresa = 0, somaEmpresa = 0;
    for (int i = 0; i < Linhas.size(); ++i) {
        m_linha = Linhas[i];
        LinhaAtual = i + 1;
        qint64 valor = 0;
        switch (TipoLinha(m_linha)) {
        case 1:
            ++empresas;
            contasEmpresa = 0;
            somaEmpresa = 0;
            break;
        case 2:
            ++contas;
            ++contasEmpresa;
            if (LerInteiro(75, 13, QStringLiteral("Saldo Base para Fins Rescisórios: "), &valor)) {
                somaEmpresa += valor;
                somaArquivo += valor;
            }
            break;
        case 8:
            ++trailers;
            if (LerInteiro(16, 7, QStringLiteral("Quantidade de Depósito Optante: "), &valor) && valor != contasEmpresa)
                Registrar(357, LinhaAtual, Campo(16, 7));
            if (LerInteiro(23, 16, QStringLiteral("Valor Total do Saldo Disponível: "), &valor) && valor != somaEmpresa)
                Registrar(358, LinhaAtual, Campo(23, 16));
            break;
        case 9:
            if (LerInteiro(2, 7, QStringLiteral("Quantidade de Registro 1: "), &valor) && valor != empresas)
                Registrar(295, LinhaAtual, Campo(2, 7));
            if (LerInteiro(9, 7, QStringLiteral("Quantidade de Registro 2: "), &valor) && valor != contas)
                Registrar(343, LinhaAtual, Campo(9, 7));
            if (LerInteiro(16, 7, QStringLiteral("Quantidade de Registro 8: "), &valor) && valor != trailers)
                Registrar(344, LinhaAtual, Campo(16, 7));
            if (LerInteiro(23, 16, QStringLiteral("Valor Total das Contas Apresentadas: "), &valor)
                && valor != somaArquivo)
                Registrar(330, LinhaAtual, Campo(23, 16));
            break;
        default:
            break;
        }
        Gauge().AvancarProgresso();
    }
}

// ---- Records -------------------------------------------------------------------------------

void TArqCargaSaldo::CarregarVinculos()
{
    // Every link with what the load asks of it, read once instead of per account.
    auto dados = Conexao().OpenQuery(QStringLiteral(
        "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, "
        "V.IC_ESTADO_MOVIMENTO, V.CO_MOVIMENTACAO, R.VR_DISSIDIO, E.NO_EMPREGADO "
        "FROM SFGTBG04_VINCULO_EMPREGATICIO V "
        "JOIN SFGTBG03_EMPREGADO E ON E.NU_PIS = V.NU_PIS "
        "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO R ON R.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA "
        "AND R.NU_INSCRICAO = V.NU_INSCRICAO AND R.NU_PIS = V.NU_PIS AND R.NU_CATEGORIA = V.NU_CATEGORIA "
        "AND R.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO"));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TChaveVinculo c;
        c.TipoInscricao = dados->Field(0).AsInteger();
        c.Inscricao = dados->Field(1).AsInt64();
        c.PIS = dados->Field(2).AsInt64();
        c.Categoria = dados->Field(3).AsInteger();
        c.Admissao = dados->Field(4).AsDateTime();
        TVinculoCarga v;
        v.EstadoMovimento = dados->Field(5).AsInteger();
        v.SemAtualizarSaldo = dados->Field(6).AsString().trimmed().toUpper() == QLatin1String("I3")
                              || dados->Field(7).AsFloat() > 0;
        v.NomeRegistrado = dados->Field(8).AsString().trimmed().toUpper();
        m_vinculos.insert(ChaveTexto(c), v);
    }
    // Links without accounts have nothing to replace: no deletion for them.
    auto contas = Conexao().OpenQuery(QStringLiteral(
        "SELECT DISTINCT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
        "FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    for (contas->First(); !contas->Eof(); contas->Next()) {
        TChaveVinculo c;
        c.TipoInscricao = contas->Field(0).AsInteger();
        c.Inscricao = contas->Field(1).AsInt64();
        c.PIS = contas->Field(2).AsInt64();
        c.Categoria = contas->Field(3).AsInteger();
        c.Admissao = contas->Field(4).AsDateTime();
        m_vinculosComContas.insert(ChaveTexto(c));
    }
}

void TArqCargaSaldo::ValidarRegistros()
{
    for (int i = 0; i < Linhas.size(); ++i) {
        if (Cancelado())
            break;
        m_linha = Linhas[i];
        LinhaAtual = i + 1;
        m_registroValido = true;
        // A cut or stretched line has its fields out of place: the record is not loaded.
        if (m_linha.size() != TamanhoRegistro)
            Registrar(MensagemTamanho, LinhaAtual, QString::number(m_linha.size()));
        switch (TipoLinha(m_linha)) {
        case 0:
            ValidarCabecalho();
            break;
        case 1:
            ConcluirEmpresa();
            if (!CabecalhoValido) {
                i = static_cast<int>(Linhas.size());
                break;
            }
            ValidarEmpresa();
            break;
        case 2:
            if (CabecalhoValido && m_empresaValida)
                ValidarConta();
            else if (CabecalhoValido)  // every account left out is named, with why
                Informar(MensagemContaDeEmpresaRecusada, ConteudoConta());
            break;
        default:
            ConcluirEmpresa();
            break;
        }
        Gauge().AvancarProgresso();
    }
    ConcluirEmpresa(true);
    if (ContaGravada)
        Gauge().MarcarEtapa(7);
}

void TArqCargaSaldo::ValidarCabecalho()
{
    qint64 valor = 0;
    if (LerInteiro(2, 1, QStringLiteral("Tipo Remessa: "), &valor) && valor != 3)
        Registrar(131, LinhaAtual, Campo(2, 1));
    if (LerInteiro(3, 2, QStringLiteral("Código de Serviço: "), &valor) && valor != 2)
        Registrar(246, LinhaAtual, Campo(3, 2));
    if (Campo(5, 4).toUpper() != QLatin1String("FGTS"))
        Registrar(247, LinhaAtual, Campo(5, 4));
    TEstabelecimento responsavel(&Conexao());
    responsavel.TipoInscricao = static_cast<quint8>(Campo(9, 1).toInt());
    responsavel.Inscricao = Campo(10, 14);
    const bool tipoValido = Regra(responsavel.ValidarTipoInscricao(), responsavel.CodigoMensagem, Campo(9, 1));
    const bool numeroValido = Regra(responsavel.ValidarInscricao(), responsavel.CodigoMensagem, Campo(10, 14));
    if (tipoValido && numeroValido) {
        // A file for another responsible party belongs to another register.
        TResponsavel registrado(&Conexao());
        registrado.CarregarResponsavel();
        if (registrado.TipoInscricao != responsavel.TipoInscricao
            || registrado.Inscricao.toLongLong() != Campo(10, 14).toLongLong())
            Registrar(MensagemOutroResponsavel, LinhaAtual, Campo(9, 15));
    }
    LerData(54, QStringLiteral("Data Gravação Arquivo: "), &m_dataArquivo);
    Identificador = Campo(62, 30).trimmed();
    if (Identificador.isEmpty() || Utilitarios().SomenteZeros(Identificador, 30)) {
        Registrar(450, LinhaAtual, Campo(62, 30));
    } else {
        TProtocolo protocolo(&Conexao());
        protocolo.NU_IDENTIFICADOR_ARQUIVO = Identificador;
        if (!protocolo.CarregarPorIdentificador() || protocolo.CO_PROTOCOLO.isEmpty())
            Registrar(MensagemSolicitacaoDesconhecida, LinhaAtual, Identificador);
    }
    if (!Utilitarios().EmBranco(Campo(92, 35)))
        Registrar(9, LinhaAtual, Campo(92, 35));
    ExigirZeros(127, 28);
    ExigirSequencia();
    CabecalhoValido = m_registroValido;
}

void TArqCargaSaldo::ValidarEmpresa()
{
    m_empresaValida = false;
    TEstabelecimento empresa(&Conexao());
    empresa.TipoInscricao = static_cast<quint8>(Campo(72, 1).toInt());
    empresa.Inscricao = Campo(73, 14);
    Regra(empresa.ValidarTipoInscricao(), empresa.CodigoMensagem, Campo(72, 1));
    Regra(empresa.ValidarInscricao(), empresa.CodigoMensagem, Campo(73, 14));
    const int situacaoLida = SituacaoEmpresaDe(m_linha);
    const bool situacaoNaoZero = situacaoLida != 0;
    if (situacaoNaoZero && !Utilitarios().EmBranco(Campo(16, 40)))
        Registrar(281, LinhaAtual, Campo(16, 40));
    qint64 numeroTirva = 0;
    if (LerInteiro(2, 14, QStringLiteral("Número Empresa Tirva: "), &numeroTirva) && situacaoNaoZero && numeroTirva != 0)
        Registrar(280, LinhaAtual, Campo(2, 14));
    TDateTime credito = DataNula;
    if (LerData(56, QStringLiteral("Data Crédito: "), &credito)) {
        TContaSaldoTrabalhador regra(&Conexao());
        regra.SituacaoContaEmpresa = situacaoLida;
        regra.DataCreditoJuros = credito;
        Regra(regra.ValidarSituacaoEmpresa(), regra.CodigoMensagem, Campo(56, 8));
    }
    TDateTime contabil = DataNula;
    if (LerData(64, QStringLiteral("Data Contábil: "), &contabil)) {
        const bool temData = contabil > 0;
        if (situacaoNaoZero && temData)
            Registrar(347, LinhaAtual, Campo(64, 8));
        else if (!situacaoNaoZero && (!temData || contabil < Datas::Codificar(1967, 1, 1)))
            Registrar(370, LinhaAtual, Campo(64, 8));
    }
    qint64 situacao = 0;
    if (LerInteiro(87, 2, QStringLiteral("Mensagem: "), &situacao) && situacao > 3)
        Registrar(248, LinhaAtual, Campo(87, 2));
    // Positions 89-154 only: 155-160 are the sequence number, not zeros.
    ExigirZeros(89, 66);
    ExigirSequencia();
    if (!m_registroValido)
        return;
    m_situacaoEmpresa = static_cast<int>(situacao);
    m_numeroEmpresaTirva = numeroTirva;
    m_dataCredito = credito;
    if (m_situacaoEmpresa != 0)
        CargaCompleta = false;
    if (m_situacaoEmpresa == 1)
        Registrar(439, LinhaAtual, QStringLiteral("Ocorrência:"));
    else if (m_situacaoEmpresa == 2)
        Registrar(440, LinhaAtual, QStringLiteral("Ocorrência:"));
    else if (m_situacaoEmpresa == 3)
        Informar(MensagemEmpresaSituacao3, QStringLiteral("Mensagem: ") + Campo(87, 2));
    m_empresaValida = m_situacaoEmpresa == 0 || m_situacaoEmpresa == 3;
}

QList<int> TArqCargaSaldo::MotivosIncompleta(const TContaCarga& conta)
{
    QList<int> motivos;
    const bool mesmoNome = conta.NomeEmpregado.trimmed().toUpper() == conta.NomeRegistrado.trimmed().toUpper();
    if (conta.SituacaoPIS == 1 && !mesmoNome)
        motivos << 233;
    else if (conta.SituacaoPIS == 2 && mesmoNome)
        motivos << 234;
    if (conta.SituacaoConta >= 1 && conta.SituacaoConta <= 3)
        motivos << 234 + conta.SituacaoConta;
    return motivos;
}

QString TArqCargaSaldo::ConteudoConta() const
{
    return QStringLiteral("Número Empregado Tirva: ") + Campo(16, 11);
}

void TArqCargaSaldo::Informar(int mensagem, const QString& conteudo)
{
    // A row of the report that explains, without refusing the record or
    // deciding whether the load is complete (the cause itself decides that).
    const bool completa = CargaCompleta;
    const bool registroValido = m_registroValido;
    const bool arquivoValido = ArquivoValido;
    Registrar(mensagem, LinhaAtual, conteudo);
    CargaCompleta = completa;
    m_registroValido = registroValido;
    ArquivoValido = arquivoValido;
}

void TArqCargaSaldo::ValidarConta()
{
    // The rule objects live for the run: building them for every line costs more than the rules.
    TEstabelecimento& empresa = *m_empresaRegra;
    empresa.TipoInscricao = static_cast<quint8>(Campo(90, 1).toInt());
    empresa.Inscricao = Campo(91, 14);
    Regra(empresa.ValidarTipoInscricao(), empresa.CodigoMensagem, Campo(90, 1));
    Regra(empresa.ValidarInscricao(), empresa.CodigoMensagem, Campo(91, 14));

    TTrabalhador& trabalhador = *m_trabalhadorRegra;
    trabalhador.PIS = Campo(105, 11);
    TVinculo& vinculo = trabalhador.Vinculo();
    const QString categoria = Campo(88, 2);
    vinculo.Categoria = SoDigitosNaoVazio(categoria) ? categoria.toInt() : -1;
    vinculo.Admissao = DataDeCampo(Campo(67, 8));
    // The category rule reads the employer and the category table: asked once per pair in a run.
    const QString chaveCategoria = Campo(90, 15) + QLatin1Char(';') + categoria;
    auto regraCategoria = m_regrasCategoria.constFind(chaveCategoria);
    if (regraCategoria == m_regrasCategoria.constEnd()) {
        vinculo.DefinirChave(empresa.TipoInscricao, Campo(91, 14).toLongLong(), 0, vinculo.Categoria, vinculo.Admissao);
        vinculo.ValidarCategoria(true);
        regraCategoria = m_regrasCategoria.insert(chaveCategoria, vinculo.CodigoMensagem);
    }
    Regra(regraCategoria->isEmpty(), *regraCategoria, categoria);
    Regra(trabalhador.ValidarPIS(), trabalhador.CodigoMensagem, Campo(105, 11));
    if (LerData(67, QStringLiteral("Data Admissão: ")))
        Regra(vinculo.ValidarAdmissao(false), vinculo.CodigoMensagem, Campo(67, 8));

    TContaCarga conta;
    TContaSaldoTrabalhador& regra = *m_conta;
    regra.Limpar();
    qint64 valor = 0;
    if (LerInteiro(2, 14, QStringLiteral("Número Empresa Tirva: "), &valor) && m_situacaoEmpresa == 3 && valor != 0)
        Registrar(215, LinhaAtual, Campo(2, 14));
    LerInteiro(16, 11, QStringLiteral("Número Empregado Tirva: "), &conta.NumeroEmpregadoTirva);
    qint64 situacaoPIS = 0, situacaoConta = 0, ano = 0, mes = 0, saldo = 0;
    LerInteiro(116, 2, QStringLiteral("Situacao do PIS: "), &situacaoPIS);
    LerInteiro(118, 2, QStringLiteral("Situacao da Conta: "), &situacaoConta);
    LerInteiro(120, 4, QStringLiteral("Maior Competência: "), &ano);
    LerInteiro(124, 2, QStringLiteral("Maior Competência: "), &mes);
    LerInteiro(75, 13, QStringLiteral("Saldo Base para Fins Rescisórios: "), &saldo);
    regra.NumeroEmpregadoTirva = conta.NumeroEmpregadoTirva;
    regra.SituacaoPIS = static_cast<int>(situacaoPIS);
    regra.SituacaoConta = static_cast<int>(situacaoConta);
    regra.AnoMaiorCompetencia = static_cast<int>(ano);
    regra.MesMaiorCompetencia = static_cast<int>(mes);
    regra.SaldoRescisorio = static_cast<double>(saldo) / 100.0;
    Regra(regra.ValidarSituacaoPIS(), regra.CodigoMensagem, Campo(116, 2));
    if (situacaoConta == 3 && !Utilitarios().EmBranco(Campo(27, 40)))
        Registrar(283, LinhaAtual, Campo(27, 40));
    Regra(regra.ValidarSituacaoConta(), regra.CodigoMensagem, Campo(118, 2));
    Regra(regra.ValidarCompetencia(), regra.CodigoMensagem, Campo(120, 6));
    ExigirZeros(126, 29);
    ExigirSequencia();
    if (!m_registroValido)
        return;

    conta.Chave = {empresa.TipoInscricao, Campo(91, 14).toLongLong(), Campo(105, 11).toLongLong(),
                   vinculo.Categoria, vinculo.Admissao};
    const TContaLida chaveConta{conta.Chave.Inscricao, conta.Chave.PIS, conta.NumeroEmpregadoTirva,
                                static_cast<qint32>(conta.Chave.Admissao), static_cast<qint16>(conta.Chave.Categoria),
                                static_cast<qint8>(conta.Chave.TipoInscricao)};
    if (m_contasDoArquivo.contains(chaveConta)) {
        Registrar(MensagemContaDuplicada, LinhaAtual, Campo(16, 11));
        return;
    }
    m_contasDoArquivo.insert(chaveConta);
    conta.NomeEmpregado = Campo(27, 40).trimmed();
    conta.SituacaoConta = regra.SituacaoConta;
    conta.SituacaoPIS = regra.SituacaoPIS;
    conta.SaldoRescisorio = regra.SaldoRescisorio;
    conta.AnoMaiorCompetencia = regra.AnoMaiorCompetencia;
    conta.MesMaiorCompetencia = regra.MesMaiorCompetencia;
    conta.DataGravacaoArquivo = m_dataArquivo;
    conta.SituacaoContaEmpresa = m_situacaoEmpresa;
    conta.NumeroEmpresaTirva = m_numeroEmpresaTirva;
    conta.DataCreditoJuros = m_dataCredito;
    GravarConta(conta);
}

// ---- Storage ---------------------------------------------------------------------------------

bool TArqCargaSaldo::ContaCompleta(const TContaCarga& conta)
{
    if (conta.SituacaoConta != 0)
        return false;
    const bool mesmoNome = conta.NomeEmpregado.trimmed().toUpper() == conta.NomeRegistrado.trimmed().toUpper();
    if (conta.SituacaoPIS == 1)
        return mesmoNome;
    if (conta.SituacaoPIS == 2)
        return !mesmoNome;
    return true;
}

namespace {

// The rescission balance of links whose accounts are all known here (the
// run replaced the earlier ones): the sum of those with PIS situation 1,
// origin 'C' as soon as any account not in situation 3 holds a balance,
// interest 0. One statement prepared once for every link; raises on a
// database error.
void AtualizarSaldosVinculos(TDBUtils& banco, const QList<TSaldoVinculo>& saldos)
{
    const QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 0, "
                                       "IC_ORIGEM_SALDO_RESCISORIO = ?, VR_SALDO_RESCISORIO = ? WHERE ")
                        + TChaveVinculo::CondicaoPreparada();
    for (const TSaldoVinculo& s : saldos) {
        QVariantList valores{Sql::Valor::Texto(s.CentavosContas > 0 ? QStringLiteral("C") : QStringLiteral("N")),
                             Sql::Valor::Moeda(s.CentavosPis1 / 100.0)};
        valores << s.Chave.Valores();
        banco.ExecPrepared(sql, valores);
    }
}

void Preencher(TContaSaldoTrabalhador& destino, const TContaCarga& conta)
{
    destino.Limpar();
    destino.DefinirChave(conta.Chave);
    destino.NumeroEmpregadoTirva = conta.NumeroEmpregadoTirva;
    destino.NomeEmpregado = conta.NomeEmpregado;
    destino.SituacaoConta = conta.SituacaoConta;
    destino.SituacaoPIS = conta.SituacaoPIS;
    destino.SaldoRescisorio = conta.SaldoRescisorio;
    destino.AnoMaiorCompetencia = conta.AnoMaiorCompetencia;
    destino.MesMaiorCompetencia = conta.MesMaiorCompetencia;
    destino.DataGravacaoArquivo = conta.DataGravacaoArquivo;
    destino.SituacaoContaEmpresa = conta.SituacaoContaEmpresa;
    destino.NumeroEmpresaTirva = conta.NumeroEmpresaTirva;
    destino.DataCreditoJuros = conta.DataCreditoJuros;
}

}  // namespace

void TArqCargaSaldo::IniciarEmpresa()
{
    if (!m_transacaoEmpresa)
        m_transacaoEmpresa = std::make_unique<TEscopoTransacao>(Conexao());
}

void TArqCargaSaldo::ConcluirEmpresa(bool fim)
{
    if (!m_transacaoEmpresa)
        return;
    AtualizarSaldos();
    // One commit per batch of accounts, at an employer's end: a commit is a
    // synchronous write, too dear for every account or every small employer.
    if (!fim && m_gravadasNoLote < TamanhoLote)
        return;
    std::unique_ptr<TEscopoTransacao> transacao = std::move(m_transacaoEmpresa);
    try {
        transacao->Confirmar();
        // Only now are the replaced links' earlier accounts really gone.
        m_substituidos.unite(m_substituidosNoLote);
    } catch (const EErro& e) {
        // The batch's accounts are lost; the links they replaced keep their earlier ones.
        Utilitarios().RegistrarErro(e);
        ContasGravadas -= m_gravadasNoLote;
        ContaGravada = ContasGravadas > 0;
        CargaCompleta = false;
        Informar(144, QStringLiteral("%1 conta(s) não gravada(s)").arg(m_gravadasNoLote));
    }
    m_gravadasNoLote = 0;
    m_substituidosNoLote.clear();
}

void TArqCargaSaldo::AtualizarSaldos()
{
    // The employer's refreshed links in one statement; should it fail, link by
    // link, so that one link's error leaves the others' balances right.
    const QList<TSaldoVinculo> saldos = std::exchange(m_atualizarSaldo, {});
    m_indiceSaldo.clear();
    try {
        TEscopoTransacao escopo(Conexao());
        AtualizarSaldosVinculos(Conexao(), saldos);
        escopo.Confirmar();
        return;
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
    }
    for (const TSaldoVinculo& saldo : saldos) {
        try {
            TEscopoTransacao escopo(Conexao());
            AtualizarSaldosVinculos(Conexao(), {saldo});
            escopo.Confirmar();
        } catch (const EErro& e) {
            Utilitarios().RegistrarErro(e);
            CargaCompleta = false;
        }
    }
}

void TArqCargaSaldo::GravarConta(TContaCarga conta)
{
    const QString chave = ChaveTexto(conta.Chave);
    const auto vinculo = m_vinculos.constFind(chave);
    if (vinculo == m_vinculos.constEnd()) {
        Registrar(289, LinhaAtual);
        return;
    }
    conta.EstadoMovimento = vinculo->EstadoMovimento;
    conta.NomeRegistrado = vinculo->NomeRegistrado;
    conta.Completa = ContaCompleta(conta);
    // Why an account leaves the load incomplete, for the report the message points to.
    if (!conta.Completa)
        for (int motivo : MotivosIncompleta(conta))
            Informar(motivo, ConteudoConta());
    if (conta.EstadoMovimento != 0) {
        Informar(MensagemContaPendente, ConteudoConta());
        ContasPendentes << conta;
        return;
    }
    IniciarEmpresa();
    bool gravada = false;
    bool alterada = false;
    const bool substituir = !m_substituidos.contains(chave) && !m_substituidosNoLote.contains(chave);
    const bool excluir = substituir && m_vinculosComContas.contains(chave);
    const bool alterar = conta.SituacaoPIS == 2 && conta.NomeEmpregado.toUpper() != conta.NomeRegistrado;
    TContaSaldoTrabalhador& c = *m_conta;
    Preencher(c, conta);
    try {
        if (!excluir && !alterar) {
            // One statement: the engine undoes a failed statement by itself,
            // so the account needs no savepoint of its own.
            gravada = c.Incluir(false);
        } else {
            // Several statements: a savepoint keeps a failure to this account.
            TEscopoTransacao escopo(Conexao());
            bool ok = !excluir
                      || c.Excluir(conta.Chave.TipoInscricao, conta.Chave.Inscricao, conta.Chave.PIS,
                                   conta.Chave.Categoria, conta.Chave.Admissao);
            ok = ok && c.Incluir(false);
            if (ok && alterar) {
                m_alteracao->Limpar();
                ok = m_alteracao->RegistrarAlteracaoNome(c, alterada);
            }
            if (ok) {
                escopo.Confirmar();
                gravada = true;
            }
        }
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
        gravada = false;
    }
    if (gravada) {
        if (substituir)
            m_substituidosNoLote.insert(chave);
        if (!vinculo->SemAtualizarSaldo) {
            auto indice = m_indiceSaldo.constFind(chave);
            if (indice == m_indiceSaldo.constEnd()) {
                indice = m_indiceSaldo.insert(chave, static_cast<int>(m_atualizarSaldo.size()));
                m_atualizarSaldo << TSaldoVinculo{conta.Chave};
            }
            TSaldoVinculo& saldo = m_atualizarSaldo[*indice];
            const qint64 centavos = qRound64(conta.SaldoRescisorio * 100);
            if (conta.SituacaoPIS == 1)
                saldo.CentavosPis1 += centavos;
            if (conta.SituacaoConta != 3)
                saldo.CentavosContas += centavos;
        }
    }
    if (!gravada) {
        CargaCompleta = false;
        Informar(144, ConteudoConta());  // the cause is in LogErro.log
        return;
    }
    if (alterada)
        AlteracaoRegistrada = true;
    if (!conta.Completa)
        CargaCompleta = false;
    if (!ContaGravada)
        Gauge().MarcarEtapa(3);
    ContaGravada = true;
    ++ContasGravadas;
    ++m_gravadasNoLote;
}

void TArqCargaSaldo::MarcarProtocolo()
{
    if (Identificador.isEmpty())
        return;
    try {
        TProtocolo protocolo(&Conexao());
        protocolo.NU_IDENTIFICADOR_ARQUIVO = Identificador;
        protocolo.ValidarPorIdentificador(ContaGravada, DataGeracao > 0 ? DataGeracao : DataNula);
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
    }
}

TResultadoPendentes TArqCargaSaldo::SalvarPendentes(const QList<TContaCarga>& contas)
{
    TResultadoPendentes resultado;
    TDBUtils& conexao = *Sistema::Conexao;
    try {
        TEscopoTransacao escopo(conexao);
        TContaSaldoTrabalhador c(&conexao);
        for (const TContaCarga& conta : contas) {
            if (!c.Excluir(conta.Chave.TipoInscricao, conta.Chave.Inscricao, conta.Chave.PIS, conta.Chave.Categoria,
                           conta.Chave.Admissao))
                return resultado;
        }
        QSet<QString> vistos;
        for (const TContaCarga& conta : contas) {
            const TChaveVinculo& k = conta.Chave;
            // The state as it stands now, not as it was when the file was read
            // (one statement prepared once for all the accounts).
            QVariantList chave = k.Valores();
            chave << k.Valores();
            auto dados = conexao.OpenPrepared(
                QStringLiteral("SELECT V.IC_ESTADO_MOVIMENTO, V.CO_MOVIMENTACAO, R.VR_DISSIDIO "
                               "FROM SFGTBG04_VINCULO_EMPREGATICIO V LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO R ON ")
                    + TChaveVinculo::CondicaoPreparada(QStringLiteral("R.")) + QStringLiteral(" WHERE ")
                    + TChaveVinculo::CondicaoPreparada(QStringLiteral("V.")),
                chave);
            if (dados->IsEmpty())
                continue;  // the link is gone
            const int estado = dados->Field(0).AsInteger();
            const bool fechado = estado == 2 || estado == 3;
            const bool semSaldo = dados->Field(1).AsString().trimmed().toUpper() == QLatin1String("I3")
                                  || dados->Field(2).AsFloat() > 0;
            Preencher(c, conta);
            // A closed link's balance stays the one its termination was computed with.
            if (!c.Incluir(!fechado && !semSaldo))
                return resultado;
            ++resultado.ContasGravadas;
            if (!conta.Completa)
                resultado.Completas = false;
            const bool primeira = !vistos.contains(ChaveTexto(k));
            vistos.insert(ChaveTexto(k));
            if (fechado) {
                if (primeira)
                    resultado.Preservados << TVinculoPreservado{k, estado};
                continue;
            }
            conexao.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE ")
                            + k.Condicao());
            TComplementoSaldo complemento(&conexao);
            complemento.RecalcularTodos(k.TipoInscricao, k.Inscricao, k.PIS);
            complemento.AtualizarSomas(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria, k.Admissao);
            if (primeira)
                resultado.Atualizados << k;
        }
        escopo.Confirmar();
        resultado.Sucesso = true;
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
        resultado = TResultadoPendentes();
    }
    return resultado;
}

// ---- The job -------------------------------------------------------------------------------

TTrabalhoCargaSaldo::TTrabalhoCargaSaldo(const QByteArray& conteudo, TDateTime dataGeracao)
{
    m_arquivo.Conteudo = conteudo;
    m_arquivo.DataGeracao = dataGeracao;
}

std::unique_ptr<TTrabalhoCargaSaldo> TTrabalhoCargaSaldo::DoArquivo(const QString& caminho, TDateTime dataGeracao)
{
    auto trabalho = std::make_unique<TTrabalhoCargaSaldo>(QByteArray(), dataGeracao);
    trabalho->m_arquivo.DefinirArquivo(caminho);
    return trabalho;
}

bool TTrabalhoCargaSaldo::Executar(TProgresso& progresso)
{
    return m_arquivo.ProcessarCom(progresso);
}

QString TTrabalhoCargaSaldo::CodigoMensagem() const
{
    return m_arquivo.CodigoMensagem;
}
