#include "files/termination/unTArqRescisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "base/unArquivoEntrada.h"
#include "base/unArquivoPrivado.h"
#include "base/unPastaExecucao.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "calculation/unTCalculo.h"
#include "channel/unEnvioPendente.h"
#include "files/guides/unArqGuia.h"
#include "files/guides/unGuiaEmpresa.h"
#include "files/guides/unGuiaTrabalhador.h"
#include "files/unProgresso.h"
#include "files/unProtocolo.h"
#include "files/unTrabalhoArquivo.h"
#include "indices/unIndices.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unEmpresa.h"
#include "registry/unTResponsavel.h"

namespace {

// Findings of the run (message numbers).
constexpr int MensagemSemPagamento = 62;
constexpr int MensagemSemParticipantes = 108;
constexpr int MensagemPastaTemporaria = 227;
constexpr int MensagemGravacao = 250;
constexpr int MensagemSemProtocolo = 352;
constexpr int MensagemSemDataEnvio = 353;
constexpr int MensagemTamanhoRegistro = 377;
constexpr int MensagemTotalNegativo = 422;
constexpr int MensagemContratoSemNumero = 494;
constexpr int MensagemContratoSemInstituicao = 495;
constexpr int MensagemSaldoMinimo = 449;
constexpr int MensagemSemContrato = 514;
constexpr int MensagemConsignadoCategoria = 518;
constexpr int MensagemContratoSemData = 519;
constexpr int MensagemArquivoAlheio = 664;

const QString CodigoProvisorio = QString(44, QLatin1Char('9'));

TUtilitarios& U() { return Utilitarios(); }

qint64 Centavos(double reais)
{
    return std::isfinite(reais) ? std::llround(reais * 100.0) : 0;
}

// A fixed-width line built field by field, left to right.
class TCampos {
public:
    explicit TCampos(const QString& inicio = QString()) : m_linha(inicio) {}
    // Text, blank-filled on the right and cut to the width.
    TCampos& A(const QString& texto, int largura)
    {
        m_linha += U().CompletarBrancos(texto, largura);
        return *this;
    }
    // A whole number with the zero mask of the width.
    TCampos& N(qint64 numero, int largura)
    {
        m_linha += U().MascaraNumero(numero, largura);
        return *this;
    }
    // A number the register holds as text: like N, never cut, so that a
    // number too long for its field makes the line refuse itself (377)
    // rather than go out as another number.
    // Its digits are written as they are, zeros in front: a leading zero is
    // part of a CEP or a CNAE, never dropped on the way through a number.
    TCampos& NT(const QString& digitos, int largura)
    {
        const QString texto = digitos.trimmed();
        m_linha += SoDigitosNaoVazio(texto) ? texto.rightJustified(largura, QLatin1Char('0'))
                                            : QString(largura, QLatin1Char('0'));
        return *this;
    }
    // Reais as whole centavos.
    TCampos& V(double reais, int largura) { return N(Centavos(reais), largura); }
    TCampos& D(TDateTime data)
    {
        m_linha += U().FormatarData(QStringLiteral("ddmmyyyy"), false, data);
        return *this;
    }
    TCampos& F(const QString& fixo)
    {
        m_linha += fixo;
        return *this;
    }
    TCampos& R(QChar caractere, int vezes)
    {
        m_linha += QString(vezes, caractere);
        return *this;
    }
    const QString& Texto() const { return m_linha; }

private:
    QString m_linha;
};

QString ChaveTexto(const TChaveVinculo& chave)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(chave.TipoInscricao)
        .arg(chave.Inscricao)
        .arg(chave.PIS)
        .arg(chave.Categoria)
        .arg(static_cast<qint64>(chave.Admissao));
}

TChaveVinculo LerChave(const TResultSet& dados, const QString& prefixo = QString())
{
    TChaveVinculo chave;
    chave.TipoInscricao = dados.FieldByName(prefixo + QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
    chave.Inscricao = dados.FieldByName(prefixo + QStringLiteral("NU_INSCRICAO")).AsInt64();
    chave.PIS = dados.FieldByName(prefixo + QStringLiteral("NU_PIS")).AsInt64();
    chave.Categoria = dados.FieldByName(prefixo + QStringLiteral("NU_CATEGORIA")).AsInteger();
    chave.Admissao = Registro::Data(dados.FieldByName(prefixo + QStringLiteral("DT_ADMISSAO_VINCULO")));
    return chave;
}

QString Admissao8(TDateTime data)
{
    return U().FormatarData(QStringLiteral("ddmmyyyy"), true, data);
}

const QString OrdemVinculos = QStringLiteral(
    " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA");

const QString JuncaoParticipante = QStringLiteral(
    " JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = X.NU_TIPO_INSO_EMPRA "
    "AND VINC.NU_INSCRICAO = X.NU_INSCRICAO AND VINC.NU_PIS = X.NU_PIS AND VINC.NU_CATEGORIA = X.NU_CATEGORIA "
    "AND VINC.DT_ADMISSAO_VINCULO = X.DT_ADMISSAO_VINCULO WHERE VINC.IC_ESTADO_MOVIMENTO = 1");

}  // namespace

void TTotaisRescisorio::Somar(const TTotaisRescisorio& o)
{
    Registros40 += o.Registros40;
    Registros42 += o.Registros42;
    Registros44 += o.Registros44;
    Registros45 += o.Registros45;
    Registros46 += o.Registros46;
    Remuneracoes += o.Remuneracoes;
    Depositos += o.Depositos;
    Jam += o.Jam;
    Multas += o.Multas;
    Contribuicoes += o.Contribuicoes;
    MultasContribuicao += o.MultasContribuicao;
    SaldosRescisorios += o.SaldosRescisorios;
}

// The company whose links are being written.
struct TArqRescisorio::TEmpresaAtual {
    bool Aberta = false;
    int Tipo = 0;
    qint64 Inscricao = 0;
    QString Nome;
    int IndiceLinha = -1;  // of its "10" record in Linhas
    TTotaisRescisorio Totais;
};

TArqRescisorio::TArqRescisorio(TDBUtils* conexao)
    : TArquivo(conexao ? conexao : Sistema::Conexao),
      m_responsavel(std::make_unique<TResponsavel>(&Conexao())),
      m_protocolo(std::make_unique<TProtocolo>(&Conexao())),
      m_calculo(std::make_unique<TCalculo>(&Conexao())),
      m_guia(std::make_unique<TArqGuia>(TArqGuia::GuiaProcessada, &Conexao())),
      m_segundos(std::make_unique<TAlocadorSegundos>(Conexao())),
      m_empresa(std::make_unique<TEmpresaAtual>())
{
    Relogio = [] { return QDateTime::currentDateTime(); };
    Enviar = [](const QString& arquivo) {
        TRetEnvio envio;
        NaThreadPrincipal([&] { envio = EnviarArquivoBanco(arquivo, QStringLiteral("GER")); });
        return envio;
    };
    m_placeholder = LinhaDigitavel(CodigoProvisorio);
    Inicializar();
}

TArqRescisorio::~TArqRescisorio() = default;

void TArqRescisorio::Inicializar()
{
    TipoArquivo = TiposArquivo::Rescisorio;
    PrefixoMensagem = QStringLiteral("FE");
    Limpar();
}

void TArqRescisorio::Limpar()
{
    CodigoMensagem.clear();
    ResultadoEnvio = -1;
    DataEnvioTexto.clear();
    ProtocoloTexto.clear();
    CodigoProtocolo.clear();
    Linhas.clear();
    m_vinculos.clear();
    m_guias.clear();
    m_totaisArquivo = TTotaisRescisorio();
    *m_empresa = TEmpresaAtual();
    NomeArquivo.clear();
    m_pasta.reset();
    m_gravado = false;
    m_enviado = false;
    m_falhaAposAceite = false;
}

TDBUtils& TArqRescisorio::Banco() const
{
    return Conexao();
}

QString TArqRescisorio::CaminhoArquivo() const
{
    return NomeArquivo.isEmpty() ? QString() : NomeArquivo + QStringLiteral(".GRF");
}

QString TArqRescisorio::CaminhoControle() const
{
    return NomeArquivo.isEmpty() ? QString() : NomeArquivo + QStringLiteral(".GR1");
}

// ---- Findings -----------------------------------------------------------------

void TArqRescisorio::RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha,
                                             int mensagem, const QString& tipoInscricaoResponsavel,
                                             const QString& inscricaoResponsavel, const QString& nomeResponsavel,
                                             const QString& tipoInscricaoEmpresa, const QString& inscricaoEmpresa,
                                             const QString& nomeEmpresa, const QString& pis,
                                             const QString& categoria, const QString& admissao,
                                             const QString& nomeEmpregado)
{
    Inconsistencia().TipoArquivo = TipoArquivo;
    Inconsistencia().Mensagem = mensagem;
    // Through the auxiliary connection: its rows commit by themselves and
    // outlive the roll-back of the run.
    ComandoSql = Sistema::ConexaoAuxiliar;
    CodigoMensagem = QString::number(mensagem);
    TArquivo::RegistrarInconsistencia(conteudo, registro, linha, mensagem, tipoInscricaoResponsavel,
                                      inscricaoResponsavel, nomeResponsavel, tipoInscricaoEmpresa, inscricaoEmpresa,
                                      nomeEmpresa, pis, categoria, admissao, nomeEmpregado);
}

void TArqRescisorio::RegistrarResponsavel(int mensagem, const QString& conteudo)
{
    const TResponsavel& r = *m_responsavel;
    RegistrarInconsistencia(conteudo, QStringLiteral("00"), 0, mensagem, QString::number(r.TipoInscricao),
                            r.Inscricao, r.RazaoSocial);
}

void TArqRescisorio::RegistrarVinculo(const TDadosVinculoArquivo& d, int mensagem, const QString& conteudo)
{
    const TResponsavel& r = *m_responsavel;
    RegistrarInconsistencia(conteudo, QStringLiteral("40"), 0, mensagem, QString::number(r.TipoInscricao),
                            r.Inscricao, r.RazaoSocial, QString::number(d.Chave.TipoInscricao),
                            QString::number(d.Chave.Inscricao), d.NomeEmpresa,
                            QString::number(d.Chave.PIS).rightJustified(11, QLatin1Char('0')),
                            QString::number(d.Chave.Categoria), Admissao8(d.Chave.Admissao), d.NomeEmpregado);
}

// ---- The run ----------------------------------------------------------------------

bool TArqRescisorio::Executar()
{
    TProgressoNulo progresso;
    return Executar(progresso);
}

bool TArqRescisorio::Executar(TProgresso& progresso)
{
    Limpar();
    TipoArquivo = TiposArquivo::Rescisorio;
    ExcluirInconsistencias();
    bool sucesso = false;
    try {
        // Before the run's transaction: a database older than the generator gets it here.
        TAlocadorSegundos::Preparar(Banco());
        sucesso = Gerar(progresso);
    } catch (...) {
        Finalizar();
        throw;
    }
    Finalizar();
    return sucesso;
}

bool TArqRescisorio::Gerar(TProgresso& progresso)
{
    m_responsavel->CarregarResponsavel();
    m_pagamento = m_calculo->DataPagamento();
    if (!(m_pagamento > 0)) {
        RegistrarResponsavel(MensagemSemPagamento);
        return false;
    }
    if (Sistema::CanalArquivo != QLatin1String("N"))
        NaThreadPrincipal([this] { m_certificado = ObterInfoCert().Texto; });
    m_protocolo->Inicializar();
    m_protocolo->NU_ARQUIVO = TiposArquivo::Rescisorio;
    m_protocolo->CO_CERTIFICADO_DIGITAL = m_certificado;

    TEscopoTransacao transacao(Banco());
    CarregarVinculos();
    QSet<QString> empresas;
    for (const TDadosVinculoArquivo& d : m_vinculos)
        empresas.insert(QStringLiteral("%1|%2").arg(d.Chave.TipoInscricao).arg(d.Chave.Inscricao));
    progresso.DefinirMaximo(static_cast<int>(m_vinculos.size() + empresas.size()) + 3);
    progresso.MarcarEtapa(1);
    progresso.AvancarProgresso();
    if (m_vinculos.isEmpty()) {
        RegistrarResponsavel(MensagemSemParticipantes);
        return false;
    }

    if (!m_protocolo->IncluirProvisorio()) {
        RegistrarResponsavel(MensagemGravacao);
        return false;
    }
    progresso.AvancarProgresso();
    const int cabecalho = AdicionarLinha(RegistroCabecalho(), nullptr);
    if (cabecalho == 0 || !LerParaGuia(cabecalho))
        return false;
    progresso.AvancarProgresso();

    if (!GerarVinculos(progresso))
        return false;
    m_protocolo->TotalizarEmpresas();
    for (int i = 0; i < Linhas.size(); ++i) {
        if (!m_protocolo->GravarLinha(i + 1, Linhas[i])) {
            RegistrarResponsavel(MensagemGravacao);
            return false;
        }
    }
    progresso.MarcarEtapa(5);
    progresso.MarcarEtapa(2);

    if (!GravarLinhasEArquivo() || progresso.Cancelado())
        return false;
    if (!EnviarEConfirmar(progresso))
        return false;
    try {
        transacao.Confirmar();
    } catch (const EErro&) {
        m_falhaAposAceite = true;
        return false;
    }
    EsquecerEnvioPendente();
    progresso.AvancarProgresso();
    progresso.MarcarEtapa(7);
    return true;
}

void TArqRescisorio::CarregarVinculos()
{
    auto dados = Banco().OpenQuery(QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO, VINC.NU_TIPO_INSO_TMDR, VINC.NU_INSCRICAO_TMDR, VINC.DT_OPCAO, "
        "VINC.DT_MOVIMENTACAO_VINCULO, VINC.CO_MOVIMENTACAO, VINC.IC_AVISO_PREVIO, VINC.CO_CBO, "
        "VINC.QT_HORAS_TRBS_SMNA, VINC.CO_SAQUE, VINC.DT_INICIO_AVISO_PRVO, VINC.IC_REPOSICAO_VAGAS, "
        "VINC.NU_BANCO_CONTA, VINC.NU_AGENCIA_CONTA, VINC.NU_CONTA_BANCARIA, VINC.IC_CONSIGNADO, "
        "EMP.NO_RAZAO_SOCIAL, EMPR.NO_EMPREGADO, EMPR.NU_CTPS, EMPR.NU_SERIE_CTPS, EMPR.DT_NASCIMENTO, "
        "EMPR.IC_SEXO, EMPR.NU_GRAU_INSTRUCAO, EMPR.NU_INSCRICAO_CPF, EMPR.NU_DDD_CELULAR, EMPR.NU_TEL_CELULAR, "
        "RESC.DT_DISSIDIO, RESC.VR_DISSIDIO, RESC.IC_TIPO_PNSO_ALMNA, RESC.VR_PENSAO_ALMNA, "
        "REP.IC_VAGA_PNE, REP.NU_DDD_TEL_RCTDOR, REP.NU_TEL_RCTDOR, REP.END_EMAIL, REP.CO_CBO_REPOSICAO, "
        "(SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL ALT WHERE ALT.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND ALT.NU_INSCRICAO = VINC.NU_INSCRICAO AND ALT.NU_PIS = VINC.NU_PIS AND ALT.NU_CATEGORIA = VINC.NU_CATEGORIA "
        "AND ALT.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO AND ALT.NU_TIPO_ALTERACAO = 406) AS QT_ALTERACAO "
        "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
        "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
        "LEFT JOIN SFGTBG03_EMPREGADO EMPR ON EMPR.NU_PIS = VINC.NU_PIS "
        "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
        "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
        "LEFT JOIN SFGTBG30_REPOSICAO_VAGA REP ON REP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND REP.NU_INSCRICAO = VINC.NU_INSCRICAO AND REP.NU_PIS = VINC.NU_PIS "
        "AND REP.NU_CATEGORIA = VINC.NU_CATEGORIA AND REP.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
        "WHERE VINC.IC_ESTADO_MOVIMENTO = 1")
        + OrdemVinculos + QStringLiteral(", REP.NU_REPOSICAO_VAGA"));
    QHash<QString, int> indice;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const auto campo = [&dados](const char* nome) { return dados->FieldByName(QString::fromLatin1(nome)); };
        TDadosVinculoArquivo d;
        d.Chave = LerChave(*dados);
        const QString chave = ChaveTexto(d.Chave);
        if (indice.contains(chave))
            continue;  // a second replacement row of the same link
        d.NomeEmpresa = campo("NO_RAZAO_SOCIAL").AsString().trimmed();
        d.TipoTomador = campo("NU_TIPO_INSO_TMDR").AsInteger();
        d.InscricaoTomador = campo("NU_INSCRICAO_TMDR").AsInt64();
        d.DataOpcao = Registro::Data(campo("DT_OPCAO"));
        d.DataMovimentacao = Registro::Data(campo("DT_MOVIMENTACAO_VINCULO"));
        d.CodigoMovimentacao = campo("CO_MOVIMENTACAO").AsString().trimmed();
        d.AvisoPrevio = campo("IC_AVISO_PREVIO").AsInteger();
        d.CBO = campo("CO_CBO").AsString().trimmed();
        d.HorasSemanais = campo("QT_HORAS_TRBS_SMNA").AsInteger();
        d.CodigoSaque = campo("CO_SAQUE").AsString().trimmed();
        d.InicioAviso = Registro::Data(campo("DT_INICIO_AVISO_PRVO"));
        d.ReposicaoVagas = campo("IC_REPOSICAO_VAGAS").AsString().trimmed();
        d.Banco = campo("NU_BANCO_CONTA").AsInt64();
        d.Agencia = campo("NU_AGENCIA_CONTA").AsInt64();
        d.Conta = campo("NU_CONTA_BANCARIA").AsInt64();
        d.Consignado = campo("IC_CONSIGNADO").AsString();
        d.NomeEmpregado = campo("NO_EMPREGADO").AsString().trimmed();
        d.CTPS = campo("NU_CTPS").AsInt64();
        d.SerieCTPS = campo("NU_SERIE_CTPS").AsInt64();
        d.Nascimento = Registro::Data(campo("DT_NASCIMENTO"));
        d.Sexo = campo("IC_SEXO").AsInteger();
        d.GrauInstrucao = campo("NU_GRAU_INSTRUCAO").AsInteger();
        d.CPF = campo("NU_INSCRICAO_CPF").AsInt64();
        d.DDDCelular = campo("NU_DDD_CELULAR").AsInt64();
        d.TelCelular = campo("NU_TEL_CELULAR").AsInt64();
        d.DataDissidio = Registro::Data(campo("DT_DISSIDIO"));
        d.ValorDissidio = campo("VR_DISSIDIO").AsFloat();
        d.TipoPensao = campo("IC_TIPO_PNSO_ALMNA").AsString().trimmed().toUpper();
        d.ValorPensao = campo("VR_PENSAO_ALMNA").AsFloat();
        d.VagaPNE = campo("IC_VAGA_PNE").AsString().trimmed();
        d.DDDRecrutador = campo("NU_DDD_TEL_RCTDOR").AsInt64();
        d.TelRecrutador = campo("NU_TEL_RCTDOR").AsInt64();
        d.Email = campo("END_EMAIL").AsString().trimmed();
        d.CBOReposicao = campo("CO_CBO_REPOSICAO").AsString().trimmed();
        d.AlteracaoCadastral = campo("QT_ALTERACAO").AsInteger() > 0;
        indice.insert(chave, static_cast<int>(m_vinculos.size()));
        m_vinculos.append(d);
    }

    auto complementos = Banco().OpenQuery(
        QStringLiteral("SELECT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, X.DT_ADMISSAO_VINCULO, "
                       "X.NU_COMPLEMENTO, X.AA_COMPETENCIA, X.MM_COMPETENCIA, X.VR_DEPOSITO "
                       "FROM SFGTBG07_COMPLEMENTO_SALDO X")
        + JuncaoParticipante + QStringLiteral(" ORDER BY X.AA_COMPETENCIA, X.MM_COMPETENCIA"));
    for (complementos->First(); !complementos->Eof(); complementos->Next()) {
        const int i = indice.value(ChaveTexto(LerChave(*complementos, QStringLiteral(""))), -1);
        if (i < 0)
            continue;
        m_vinculos[i].Complementos.append({complementos->Field(5).AsInteger(), complementos->Field(6).AsInteger(),
                                           complementos->Field(7).AsInteger(), complementos->Field(8).AsFloat()});
    }

    auto contratos = Banco().OpenQuery(
        QStringLiteral("SELECT X.NU_TIPO_INSO_EMPRA, X.NU_INSCRICAO, X.NU_PIS, X.NU_CATEGORIA, X.DT_ADMISSAO_VINCULO, "
                       "X.CO_INSTITUICAO_CNSGTRA, X.NU_CONTRATO, X.DT_NU_CONTRATO FROM SFGTBG22_EMPREGADO_CNSGTRA X")
        + JuncaoParticipante + QStringLiteral(" ORDER BY X.CO_INSTITUICAO_CNSGTRA, X.NU_CONTRATO"));
    for (contratos->First(); !contratos->Eof(); contratos->Next()) {
        const int i = indice.value(ChaveTexto(LerChave(*contratos)), -1);
        if (i < 0)
            continue;
        m_vinculos[i].Contratos.append({contratos->Field(5).AsString().trimmed(),
                                        contratos->Field(6).AsString().trimmed(),
                                        Registro::Data(contratos->Field(7))});
    }
}

bool TArqRescisorio::GerarVinculos(TProgresso& progresso)
{
    for (const TDadosVinculoArquivo& d : m_vinculos) {
        if (progresso.Cancelado())
            return false;
        TEmpresaAtual& empresa = *m_empresa;
        if (!empresa.Aberta || empresa.Tipo != d.Chave.TipoInscricao || empresa.Inscricao != d.Chave.Inscricao) {
            if (empresa.Aberta && !FecharEmpresa())
                return false;
            if (!AbrirEmpresa(d))
                return false;
            progresso.AvancarProgresso();
        }
        const bool escrito = EscreverVinculo(d);
        progresso.AvancarProgresso();
        if (!escrito || !CodigoMensagem.isEmpty())
            return false;
    }
    if (m_empresa->Aberta && !FecharEmpresa())
        return false;
    return AdicionarLinha(RegistroTotalArquivo(m_totaisArquivo), nullptr) > 0;
}

bool TArqRescisorio::AbrirEmpresa(const TDadosVinculoArquivo& d)
{
    TEmpresa empresa(&Banco());
    if (!empresa.AbrirEmpresa(d.Chave.TipoInscricao, d.Chave.Inscricao) || empresa.QuantidadeRegistros() == 0) {
        RegistrarVinculo(d, MensagemGravacao);
        return false;
    }
    TEmpresaAtual& atual = *m_empresa;
    atual = TEmpresaAtual();
    atual.Aberta = true;
    atual.Tipo = d.Chave.TipoInscricao;
    atual.Inscricao = d.Chave.Inscricao;
    atual.Nome = empresa.RazaoSocial;
    const int numero = AdicionarLinha(RegistroEmpresa(empresa), nullptr);
    if (numero == 0)
        return false;
    atual.IndiceLinha = numero - 1;
    if (!m_protocolo->IncluirEnvioEmpresa(TProtocolo::ProtocoloProvisorio, atual.Tipo, m_pagamento, QString(), 0,
                                          atual.Nome, atual.Inscricao, TProtocolo::DataProvisoria())) {
        RegistrarVinculo(d, MensagemGravacao);
        return false;
    }
    return LerParaGuia(numero);
}

bool TArqRescisorio::FecharEmpresa()
{
    TEmpresaAtual& empresa = *m_empresa;
    empresa.Aberta = false;
    const TTotaisRescisorio& t = empresa.Totais;
    if (AdicionarLinha(RegistroTotalEmpresa(empresa.Tipo, empresa.Inscricao, t), nullptr) == 0)
        return false;

    const TMomentoCodigoBarras momento = m_segundos->Proximo(Relogio());
    const QString codigo = MontarCodigoBarras(t.ValorGuia(), m_pagamento, momento, empresa.Inscricao);
    QString linha = Linhas[empresa.IndiceLinha];
    linha.replace(216, 44, codigo);
    linha.replace(284, 4, DigitosLinhaDigitavel(codigo).leftJustified(4, QLatin1Char(' '), true));
    if (linha.size() != TamanhoLinha) {
        const TResponsavel& r = *m_responsavel;
        RegistrarInconsistencia(codigo, QStringLiteral("10"), empresa.IndiceLinha + 1, MensagemTamanhoRegistro,
                                QString::number(r.TipoInscricao), r.Inscricao, r.RazaoSocial,
                                QString::number(empresa.Tipo), QString::number(empresa.Inscricao), empresa.Nome);
        return false;
    }
    Linhas.Substituir(empresa.IndiceLinha, linha);
    const QString digitavel = LinhaDigitavel(codigo);
    if (!m_guia->GuiaEmpresa().AlterarCodigoBarras(m_placeholder, digitavel)
        || !m_protocolo->AlterarEnvioEmpresa(TProtocolo::ProtocoloProvisorio, empresa.Tipo, m_pagamento, digitavel, 0,
                                             QString(), empresa.Inscricao, TProtocolo::DataProvisoria())) {
        RegistrarResponsavel(MensagemGravacao, digitavel);
        return false;
    }
    m_totaisArquivo.Somar(t);
    m_guias.append({empresa.Tipo, empresa.Inscricao, codigo, digitavel, t.ValorGuia()});
    return true;
}

bool TArqRescisorio::VerificarVinculo(const TDadosVinculoArquivo& d, double total)
{
    if (total < 0) {
        RegistrarVinculo(d, MensagemTotalNegativo);
        return false;
    }
    bool valido = true;
    const double saldo = m_calculo->Parcela(ParcelaMulta).BaseMulta;
    if (saldo > 0) {
        if (!m_minimos)
            m_minimos = std::make_unique<TTabelaAliquotas>(&Banco());
        const auto minimos = m_minimos->Minimos(d.Chave.Categoria, d.DataMovimentacao);
        if (minimos && saldo < minimos->SaldoRescisorioMinimo) {
            RegistrarVinculo(d, MensagemSaldoMinimo, U().ValorComPonto(saldo));
            valido = false;
        }
    }
    if (!d.EhConsignado())
        return valido;
    if (d.Contratos.isEmpty()) {
        RegistrarVinculo(d, MensagemSemContrato);
        return false;
    }
    for (const TConsignado& contrato : d.Contratos) {
        const auto falhar = [&](bool condicao, int mensagem) {
            if (condicao) {
                RegistrarVinculo(d, mensagem, contrato.Contrato);
                valido = false;
            }
        };
        falhar(d.Chave.Categoria != 1, MensagemConsignadoCategoria);
        falhar(!(contrato.Data > 0), MensagemContratoSemData);
        falhar(contrato.Contrato.trimmed().isEmpty(), MensagemContratoSemNumero);
        falhar(contrato.Instituicao.trimmed().isEmpty(), MensagemContratoSemInstituicao);
        if (!valido)
            break;
    }
    return valido;
}

bool TArqRescisorio::EscreverVinculo(const TDadosVinculoArquivo& d)
{
    const double total = m_calculo->CalcularEGravar(d.Chave);
    if (!VerificarVinculo(d, total))
        return false;

    QList<TConsignado> contratos = d.Contratos;
    if (!d.EhConsignado())
        contratos = {TConsignado{}};
    int primeira = 0;
    for (const TConsignado& contrato : contratos) {
        const int numero = AdicionarLinha(RegistroVinculo(d, contrato.Instituicao, contrato.Contrato, contrato.Data), &d);
        if (numero == 0)
            return false;
        if (primeira == 0)
            primeira = numero;
        m_empresa->Totais.Registros40++;
    }
    // One send row and one guide detail per link, whatever its contracts.
    if (!m_protocolo->IncluirEnvioEmpregado(TProtocolo::ProtocoloProvisorio, d.Chave.TipoInscricao, total,
                                            d.CodigoMovimentacao, d.DataMovimentacao, d.NomeEmpregado,
                                            d.Chave.Inscricao, d.Chave.PIS, d.Chave.Categoria, d.Chave.Admissao,
                                            TProtocolo::DataProvisoria())) {
        RegistrarVinculo(d, MensagemGravacao);
        return false;
    }
    if (!LerParaGuia(primeira))
        return false;

    const QString identificacao = Linhas[primeira - 1].mid(2, 51);
    const int valores = AdicionarLinha(RegistroValores(identificacao), &d);
    if (valores == 0 || !LerParaGuia(valores))
        return false;
    m_empresa->Totais.Registros42++;
    EscreverComplementos(d, identificacao);
    if (!CodigoMensagem.isEmpty())
        return false;

    // The link's amounts count once, however many "40" records its contracts gave.
    TTotaisRescisorio& t = m_empresa->Totais;
    const TCalculo& c = *m_calculo;
    t.Remuneracoes += Centavos(c.Parcela(ParcelaAnterior).Base) + Centavos(c.Parcela(ParcelaRescisao).Base)
        + Centavos(c.Parcela(ParcelaAvisoPrevio).Base);
    for (int codigo : CodigosParcela) {
        const TParcelaCalculo& p = c.Parcela(codigo);
        t.Depositos += Centavos(p.Deposito);
        t.Jam += Centavos(p.Jam);
        t.Multas += Centavos(p.Multa);
        t.Contribuicoes += Centavos(p.Contribuicao);
        t.MultasContribuicao += Centavos(p.MultaContribuicao);
    }
    t.SaldosRescisorios += Centavos(c.Parcela(ParcelaMulta).BaseMulta);
    return true;
}

void TArqRescisorio::EscreverComplementos(const TDadosVinculoArquivo& d, const QString& identificacao)
{
    constexpr int EntradasPorLinha = 22;
    for (int numero = 1; numero <= 3; ++numero) {
        QList<TComplementoArquivo> entradas;
        for (const TComplementoArquivo& c : d.Complementos)
            if (c.Numero == numero)
                entradas.append(c);
        const QString tipo = QString::number(43 + numero);
        for (qsizetype inicio = 0; inicio < entradas.size(); inicio += EntradasPorLinha) {
            TCampos linha(tipo + identificacao);
            for (qsizetype i = inicio; i < qMin(inicio + EntradasPorLinha, entradas.size()); ++i)
                linha.N(entradas[i].Ano, 4).N(entradas[i].Mes, 2).V(entradas[i].Deposito, 15);
            QString texto = linha.Texto();
            texto = texto.leftJustified(TamanhoLinha - 6, QLatin1Char('0'));
            if (AdicionarLinha(texto, &d) == 0)
                return;
            TTotaisRescisorio& t = m_empresa->Totais;
            (numero == 1 ? t.Registros44 : numero == 2 ? t.Registros45 : t.Registros46)++;
        }
    }
}

int TArqRescisorio::AdicionarLinha(const QString& semSequencia, const TDadosVinculoArquivo* dados)
{
    const QString linha = semSequencia + U().MascaraNumero(Linhas.size() + 1, 6);
    if (linha.size() != TamanhoLinha) {
        const QString registro = linha.left(2);
        if (dados)
            RegistrarVinculo(*dados, MensagemTamanhoRegistro, registro);
        else
            RegistrarResponsavel(MensagemTamanhoRegistro, registro);
        return 0;
    }
    Linhas.append(linha);
    return static_cast<int>(Linhas.size());
}

bool TArqRescisorio::LerParaGuia(int numeroLinha)
{
    TRegistroGuia registro;
    if (!m_guia->LerRegistro(Linhas[numeroLinha - 1], numeroLinha - 1, registro)) {
        RegistrarResponsavel(MensagemTamanhoRegistro, Linhas[numeroLinha - 1].left(2));
        return false;
    }
    bool gravado = true;
    switch (registro.Tipo) {
    case 0:
        m_guia->LerResponsavel(registro);
        break;
    case 10:
        m_guia->CarregarEmpresa(registro);
        gravado = m_guia->GuiaEmpresa().GravarGuia();
        break;
    case 40:
        m_guia->CarregarTrabalhador(registro);
        break;
    case 42:
        m_guia->CarregarValores(registro);
        gravado = m_guia->GuiaTrabalhador().GravarGuia();
        break;
    default:
        break;
    }
    if (!gravado)
        RegistrarResponsavel(MensagemGravacao, Linhas[numeroLinha - 1].left(2));
    return gravado;
}

bool TArqRescisorio::GravarLinhasEArquivo()
{
    // The file keeps the name the bank knows, in a folder of this run only:
    // two closings in the same second never hand over each other's file.
    m_pasta = std::make_unique<TPastaExecucao>(QStringLiteral("fechamento"));
    if (!m_pasta->Valida()) {
        RegistrarResponsavel(MensagemPastaTemporaria, Sistema::PastaTemp());
        return false;
    }
    NomeArquivo = m_pasta->Caminho() + QStringLiteral("DALK") + Relogio().toString(QStringLiteral("yyyyMMddHHmmss"));
    if (!SalvarLinhas(CaminhoArquivo())) {
        RegistrarResponsavel(MensagemGravacao, CaminhoArquivo());
        return false;
    }
    m_gravado = true;
    if (!m_protocolo->GravarArquivoControle(NomeArquivo)) {
        RegistrarResponsavel(MensagemGravacao, CaminhoControle());
        return false;
    }
    return true;
}

bool TArqRescisorio::ArquivoDesteFechamento() const
{
    QFile arquivo;
    if (Linhas.isEmpty() || !Entrada::Abrir(arquivo, CaminhoArquivo()).Ok())
        return false;
    qint64 tamanho = 0;
    for (qsizetype i = 0; i < Linhas.size(); ++i)
        tamanho += Linhas.Bytes(i).size() + 2;
    const QByteArray cabecalho = Linhas.Bytes(0);
    const QByteArray lido = arquivo.read(cabecalho.size());
    // Positions 61-75 identify the responsible party, 341-370 the control number.
    return arquivo.size() == tamanho && lido.size() == cabecalho.size() && lido.mid(60, 15) == cabecalho.mid(60, 15)
           && lido.mid(340, 30) == cabecalho.mid(340, 30) && lido == cabecalho;
}

bool TArqRescisorio::EnviarEConfirmar(TProgresso& progresso)
{
    // From here on the file may reach the bank: a cancel that came first
    // stops the run; one that comes later is refused.
    if (!progresso.DesabilitarCancelamento())
        return false;
    // Named in the database before the bank may hold it: should the process
    // die before the commit below, the record survives and names the file.
    if (!ArquivoDesteFechamento()) {
        RegistrarResponsavel(MensagemArquivoAlheio, QFileInfo(CaminhoArquivo()).fileName());
        return false;
    }
    m_identificadorPendente = Linhas.first().mid(340, 30);
    try {
        EnvioPendente::Registrar(m_identificadorPendente, QFileInfo(CaminhoArquivo()).fileName(),
                                 TiposArquivo::Rescisorio);
    } catch (const EErro&) {
        m_identificadorPendente.clear();
        RegistrarResponsavel(MensagemGravacao);
        return false;
    }
    const TRetEnvio envio = Enviar(CaminhoArquivo());
    m_enviado = true;
    ResultadoEnvio = envio.Resultado;
    DataEnvioTexto = envio.DataEnvio;
    ProtocoloTexto = envio.Protocolo;
    progresso.AvancarProgresso();
    progresso.MarcarEtapa(6);
    progresso.MarcarEtapa(3);
    // Only an accepted file goes on; every other answer is a refusal.
    if (ResultadoEnvio != EnvioAceito) {
        EsquecerEnvioPendente();
        return false;
    }

    CodigoProtocolo = U().RemoverPontos(ProtocoloTexto).trimmed();
    if (CodigoProtocolo.isEmpty()) {
        RegistrarResponsavel(MensagemSemProtocolo);
        return false;
    }
    const QDateTime momento = QDateTime::fromString(DataEnvioTexto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const TDateTime dataEnvio = momento.isValid() ? Datas::DeQDateTime(momento) : DataNula;
    if (!(dataEnvio > 0)) {
        RegistrarResponsavel(MensagemSemDataEnvio, DataEnvioTexto);
        return false;
    }
    m_protocolo->CO_PROTOCOLO = CodigoProtocolo;
    m_protocolo->DT_ENVIO_PROTOCOLO = dataEnvio;
    m_protocolo->NU_IDENTIFICADOR_ARQUIVO = Linhas.first().mid(340, 30);
    if (!m_protocolo->ConfirmarProvisorio()) {
        CodigoMensagem = QStringLiteral("0250");
        m_falhaAposAceite = true;
        return false;
    }
    if (AoAceitar) {
        QList<TChaveVinculo> chaves;
        for (const TDadosVinculoArquivo& d : m_vinculos)
            chaves.append(d.Chave);
        try {
            AoAceitar(chaves);
        } catch (const EErro&) {
            m_falhaAposAceite = true;
            return false;
        }
    }
    return true;
}

void TArqRescisorio::EsquecerEnvioPendente()
{
    if (m_identificadorPendente.isEmpty())
        return;
    try {
        EnvioPendente::Esquecer(m_identificadorPendente);
    } catch (const EErro& erro) {
        // The next closing then asks about a file that is in fact recorded.
        U().RegistrarErro(erro);
    }
    m_identificadorPendente.clear();
}

void TArqRescisorio::Finalizar()
{
    if (!NomeArquivo.isEmpty())
        QFile::remove(CaminhoControle());
    if (m_gravado && Sistema::GravaArquivo == QLatin1String("S")) {
        // The copy kept stays in DALK/TEMP, beside no other run's file: it
        // replaces nothing there.
        const QString guardado = Privado::MoverSemSubstituir(CaminhoArquivo(), Sistema::PastaTemp() + QFileInfo(CaminhoArquivo()).fileName());
        if (!guardado.isEmpty())
            NomeArquivo = guardado.chopped(4);
    }
    m_pasta.reset();  // the run's folder and whatever is left in it

    if (m_falhaAposAceite) {
        // The bank holds the file: the user must be able to quote it.
        U().ShowMessage(PrefixoMensagem + QStringLiteral("0520"), TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK,
                        U().FormatarProtocolo(CodigoProtocolo));
        return;
    }
    if (!m_enviado || ResultadoEnvio == EnvioAceito || ResultadoEnvio == EnvioCanceladoNoComponente)
        return;
    if (ResultadoEnvio == EnvioSemGravacao) {
        RegistrarResponsavel(MensagemGravacao);
        return;
    }
    // 1 to 17 have their own messages; any other refusal is the unidentified one.
    const QString codigo = CodigoMensagemEnvio(ResultadoEnvio);
    U().ShowMessage(PrefixoMensagem + (codigo.isEmpty() ? CodigoMensagemEnvio(17) : codigo), TTipoMensagem::Erro,
                    {TBotao::OK}, TBotao::OK);
}

// ---- Records ------------------------------------------------------------------------

QString TArqRescisorio::RegistroCabecalho()
{
    const TResponsavel& r = *m_responsavel;
    const TEndereco& e = m_responsavel->ObterEndereco();
    QString versao = U().RemoverPontos(U().VersionText(false)).trimmed();
    versao = versao.size() > 5 ? versao.left(5) : versao.rightJustified(5, QLatin1Char('0'));
    const QDateTime geracao = Relogio();
    TCampos c;
    c.F(QStringLiteral("00"))
        .R(QLatin1Char(' '), 51)
        .F(QStringLiteral("1"))
        .F(QStringLiteral("02"))
        .F(QStringLiteral("FGTS"))
        .N(r.TipoInscricao, 1)
        .NT(r.Inscricao, 14)
        .A(r.RazaoSocial.toUpper(), 30)
        .A(r.NomeContato.toUpper(), 20)
        .A(e.Logradouro.toUpper(), 50)
        .A(e.Bairro.toUpper(), 20)
        .NT(e.CEP, 8)
        .A(e.Localidade.toUpper(), 20)
        .A(e.UF.toUpper(), 2)
        .NT(r.DDD, 4)
        .NT(r.Telefone, 8)
        .A(r.Email.toUpper(), 60)
        .F(versao)
        .F(QStringLiteral("0T"))
        .D(m_pagamento)
        .F(QStringLiteral("DALK01"))
        .F(geracao.toString(QStringLiteral("ddMMyyyyHHmmss")))
        .F(QStringLiteral("00000000"));
    const QString controle = U().NumeroControle(c.Texto());
    c.F(controle).R(QLatin1Char(' '), 98).A(m_certificado, 26).R(QLatin1Char(' '), 33);
    return c.Texto();
}

QString TArqRescisorio::RegistroEmpresa(const TEmpresa& empresa) const
{
    TEmpresa& e = const_cast<TEmpresa&>(empresa);
    const TEndereco& endereco = e.ObterEndereco();
    TCampos c;
    c.F(QStringLiteral("10"))
        .N(empresa.TipoInscricao, 1)
        .NT(empresa.Inscricao, 14)
        .R(QLatin1Char('0'), 36)
        .A(empresa.RazaoSocial.toUpper(), 40)
        .A(endereco.Logradouro.toUpper(), 50)
        .A(endereco.Bairro.toUpper(), 20)
        .NT(endereco.CEP, 8)
        .A(endereco.Localidade.toUpper(), 20)
        .A(endereco.UF.toUpper(), 2)
        .NT(empresa.DDD, 4)
        .NT(empresa.Telefone, 8)
        .N(empresa.Simples, 1)
        .NT(empresa.FPAS, 3)
        .NT(empresa.CNAE, 7)
        .F(CodigoProvisorio)
        .F(QStringLiteral("000"))
        .F(QStringLiteral("00000"))
        .F(QStringLiteral("00000000"))
        .F(QStringLiteral("00000000"))
        .F(QStringLiteral("0000"))
        .R(QLatin1Char(' '), 206)
        .R(QLatin1Char(' '), 33);
    return c.Texto();
}

QString TArqRescisorio::RegistroVinculo(const TDadosVinculoArquivo& d, const QString& instituicao,
                                        const QString& contrato, TDateTime dataContrato) const
{
    const TCalculo& calc = *m_calculo;
    const TParcelaCalculo& p406 = calc.Parcela(ParcelaAnterior);
    const TParcelaCalculo& p407 = calc.Parcela(ParcelaRescisao);
    const TParcelaCalculo& p408 = calc.Parcela(ParcelaAvisoPrevio);
    const TParcelaCalculo& p400 = calc.Parcela(ParcelaMulta);
    const bool percentual = d.TipoPensao == QLatin1String("P");
    const bool valor = d.TipoPensao == QLatin1String("V");
    const QString reposicao = d.ReposicaoVagas.toUpper();
    TCampos c;
    c.F(QStringLiteral("40"))
        .N(d.Chave.TipoInscricao, 1)
        .N(d.Chave.Inscricao, 14)
        .N(d.TipoTomador, 1)
        .N(d.InscricaoTomador, 14)
        .N(d.Chave.PIS, 11)
        .D(d.Chave.Admissao)
        .N(d.Chave.Categoria, 2)
        .A(d.NomeEmpregado.toUpper(), 70)
        .F(d.AlteracaoCadastral ? QStringLiteral("S") : QStringLiteral("N"))
        .N(d.CTPS, 7)
        .N(d.SerieCTPS, 5)
        .D(d.DataOpcao)
        .D(d.Nascimento)
        .D(d.DataMovimentacao)
        .A(d.CodigoMovimentacao.toUpper(), 2)
        .D(d.DataDissidio)
        .N(d.AvisoPrevio, 1)
        .A(d.CBO, 6)
        .N(d.Sexo, 1)
        .N(d.GrauInstrucao, 2)
        .N(d.HorasSemanais, 2)
        .A(d.CodigoSaque, 3)
        .D(d.InicioAviso)
        .A(reposicao, 1)
        .V(d.ValorDissidio, 15)
        .A(d.TipoPensao, 1)
        .V(percentual ? d.ValorPensao : 0, 5)
        .V(valor ? d.ValorPensao : 0, 15)
        .N(d.CPF, 11)
        .N(d.Banco, 3)
        .N(d.Agencia, 4)
        .N(d.Conta, 13)
        .D(p406.DataDevida)
        .V(p406.Base, 15)
        .D(p407.DataDevida)
        .V(p407.Base, 15)
        .D(p408.DataDevida)
        .V(p408.Base, 15)
        .D(p400.DataDevida)
        .V(p400.BaseMulta, 15)
        .A(d.Consignado.trimmed(), 1)
        .A(reposicao.isEmpty() ? QStringLiteral("N") : reposicao, 1)
        .A(instituicao, 5)
        .A(contrato.trimmed(), 40)
        .D(dataContrato)
        .A(d.VagaPNE.isEmpty() ? QStringLiteral("N") : d.VagaPNE, 1)
        .N(d.DDDRecrutador, 2)
        .N(d.TelRecrutador, 9)
        .A(d.Email, 60)
        .NT(d.CBOReposicao, 6)
        .N(d.DDDCelular, 2)
        .N(d.TelCelular, 9)
        .R(QLatin1Char(' '), 30);
    return c.Texto();
}

QString TArqRescisorio::RegistroValores(const QString& identificacao) const
{
    TCampos c(QStringLiteral("42") + identificacao);
    for (int codigo : CodigosParcela) {
        const TParcelaCalculo& p = m_calculo->Parcela(codigo);
        c.V(p.Deposito, 13).V(p.Jam, 13).V(p.Multa, 13).V(p.Contribuicao, 13).V(p.MultaContribuicao, 13);
    }
    c.R(QLatin1Char(' '), 214);
    return c.Texto();
}

QString TArqRescisorio::RegistroTotalEmpresa(int tipo, qint64 inscricao, const TTotaisRescisorio& t) const
{
    TCampos c;
    c.F(QStringLiteral("80"))
        .N(tipo, 1)
        .N(inscricao, 14)
        .R(QLatin1Char('9'), 36)
        .N(t.Depositos, 15)
        .N(t.Jam, 15)
        .N(t.Multas, 15)
        .N(t.Contribuicoes, 15)
        .N(t.MultasContribuicao, 15)
        .N(t.Remuneracoes, 15)
        .N(t.SaldosRescisorios, 15)
        .N(t.Registros40, 6)
        .N(t.Registros42, 6)
        .N(t.Registros44, 6)
        .N(t.Registros45, 6)
        .N(t.Registros46, 6)
        .F(QStringLiteral("000000"))
        .F(QStringLiteral("000000"))
        .R(QLatin1Char(' '), 327);
    return c.Texto();
}

QString TArqRescisorio::RegistroTotalArquivo(const TTotaisRescisorio& t) const
{
    TCampos c;
    c.F(QStringLiteral("90"))
        .R(QLatin1Char('9'), 51)
        .N(t.Remuneracoes, 17)
        .N(t.Depositos, 16)
        .N(t.Jam, 15)
        .N(t.Multas, 15)
        .N(t.Contribuicoes, 15)
        .N(t.MultasContribuicao, 15)
        .N(t.Registros40, 6)
        .N(t.Registros42, 6)
        .N(t.Registros44, 6)
        .N(t.Registros45, 6)
        .N(t.Registros46, 6)
        .F(QStringLiteral("000000"))
        .F(QStringLiteral("000000"))
        .R(QLatin1Char(' '), 339);
    return c.Texto();
}
