#include "files/balance/unSolicitacaoSaldoRecisorio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include "base/unChamadaBloqueante.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "files/unProtocolo.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unTResponsavel.h"

const QString TSolicitacaoSaldoRecisorio::NomeGRF = QStringLiteral("SolicitacaoIS.GRF");
const QString TSolicitacaoSaldoRecisorio::NomeGR1 = QStringLiteral("SolicitacaoIS.GR1");
const QString TSolicitacaoSaldoRecisorio::DescricaoArquivo = QStringLiteral("Solicitação de Saldo Rescisório");

namespace {

const QString TipoVinculo = QStringLiteral("40");

QString Numero(qint64 valor, int largura)
{
    return QString::number(valor).rightJustified(largura, QLatin1Char('0'));
}

// An index text read as a number: anything but digits reads as 0.
qint64 NumeroDeTexto(const QString& texto)
{
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok && valor > 0 ? valor : 0;
}

QString Brancos(int quantidade)
{
    return QString(quantidade, QLatin1Char(' '));
}

// Admission "ddmmyyyy" as the index holds it, cut or zero-filled to 8.
QString Admissao(const QString& texto)
{
    return texto.trimmed().left(8).rightJustified(8, QLatin1Char('0'));
}

TDateTime DataDeTexto(const QString& ddmmyyyy)
{
    const QDate data = QDate::fromString(ddmmyyyy.trimmed(), QStringLiteral("ddMMyyyy"));
    return data.isValid() ? Datas::DeQDate(data) : DataNula;
}

// The link key of SFGTBG06 (R) matched to the link's (V).
QString SqlChaveVinculoColunas()
{
    return QStringLiteral("R.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND R.NU_INSCRICAO = V.NU_INSCRICAO "
                          "AND R.NU_PIS = V.NU_PIS AND R.NU_CATEGORIA = V.NU_CATEGORIA "
                          "AND R.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO");
}

void Informar(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
}

void MostrarErro(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Erro, {TBotao::OK}, TBotao::OK);
}

bool MesmaEmpresa(const TRegRegistro& a, const TRegRegistro& b)
{
    return NumeroDeTexto(a.TipoInscricao) == NumeroDeTexto(b.TipoInscricao)
           && NumeroDeTexto(a.Inscricao) == NumeroDeTexto(b.Inscricao);
}

}  // namespace

TSolicitacaoSaldoRecisorio::TSolicitacaoSaldoRecisorio()
    : m_responsavel(std::make_unique<TResponsavel>(&Conexao()))
{
    Inicializar();
    m_responsavel->CarregarResponsavel();
}

TSolicitacaoSaldoRecisorio::~TSolicitacaoSaldoRecisorio() = default;

void TSolicitacaoSaldoRecisorio::Inicializar()
{
    PrefixoMensagem = QStringLiteral("SS");
    Limpar();
}

void TSolicitacaoSaldoRecisorio::Limpar()
{
    CodigoMensagem.clear();
    Linhas.clear();
    ProtocoloEnviado.clear();
}

QString TSolicitacaoSaldoRecisorio::InicioCabecalho(int tipoInscricao, qint64 inscricao, TDateTime data)
{
    return QStringLiteral("0") + Numero(tipoInscricao, 1) + Numero(inscricao, 14)
           + Datas::ParaQDate(data).toString(QStringLiteral("ddMMyyyy")) + Brancos(6) + QStringLiteral("1");
}

QStringList TSolicitacaoSaldoRecisorio::MontarLinhas(const QString& inicioCabecalho, const QString& controle,
                                                     const TArrRegRegistro& indice)
{
    QStringList linhas;
    auto acrescentar = [&linhas](const QString& corpo) {
        linhas << corpo.leftJustified(61, QLatin1Char(' '), true) + Numero(linhas.size() + 1, 6);
    };
    acrescentar(inicioCabecalho + controle.leftJustified(30, QLatin1Char('0'), true));
    int empresas = 0;
    QString ultimaInscricao;
    bool primeiro = true;
    for (const TRegRegistro& r : indice) {
        if (r.TipoRegistro != TipoVinculo)
            continue;
        const QString tipo = Numero(NumeroDeTexto(r.TipoInscricao), 1);
        const QString inscricao = Numero(NumeroDeTexto(r.Inscricao), 14);
        if (primeiro || r.Inscricao != ultimaInscricao) {
            acrescentar(QStringLiteral("1") + tipo + inscricao + Brancos(10) + QStringLiteral("1"));
            ++empresas;
        }
        primeiro = false;
        ultimaInscricao = r.Inscricao;
        acrescentar(QStringLiteral("2") + tipo + inscricao + Numero(NumeroDeTexto(r.PIS), 11)
                    + Numero(NumeroDeTexto(r.Categoria), 2) + Admissao(r.Admissao));
    }
    acrescentar(QStringLiteral("9") + Numero(empresas, 6));
    return linhas;
}

namespace {

QList<TSolicitacaoSaldoRecisorio::TVinculoSolicitacao> ConsultarVinculos(const QString& condicao,
                                                                         const QString& ordem)
{
    auto dados = Sistema::Conexao->OpenQuery(
        QStringLiteral("SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, V.NU_PIS, V.NU_CATEGORIA, "
                       "V.DT_ADMISSAO_VINCULO, T.NO_EMPREGADO, V.IC_ESTADO_MOVIMENTO "
                       "FROM SFGTBG04_VINCULO_EMPREGATICIO V "
                       "JOIN SFGTBG06_INFORMACAO_RESCISAO R ON ")
        + SqlChaveVinculoColunas()
        + QStringLiteral(" JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA "
                         "AND EMP.NU_INSCRICAO = V.NU_INSCRICAO "
                         "JOIN SFGTBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS")
        + condicao + QStringLiteral(" ORDER BY ") + ordem);
    QList<TSolicitacaoSaldoRecisorio::TVinculoSolicitacao> vinculos;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TSolicitacaoSaldoRecisorio::TVinculoSolicitacao v;
        TRegRegistro& r = v.Registro;
        r.TipoRegistro = TipoVinculo;
        r.TipoInscricao = QString::number(dados->Field(0).AsInteger());
        r.Inscricao = Numero(dados->Field(1).AsInt64(), 14);
        r.Nome = dados->Field(2).AsString().trimmed();
        r.PIS = Numero(dados->Field(3).AsInt64(), 11);
        r.Categoria = Numero(dados->Field(4).AsInteger(), 2);
        r.Admissao = Datas::ParaQDate(dados->Field(5).AsDateTime()).toString(QStringLiteral("ddMMyyyy"));
        r.NomeEmpregado = dados->Field(6).AsString().trimmed();
        v.EstadoMovimento = dados->Field(7).AsInteger();
        vinculos << v;
    }
    return vinculos;
}

}  // namespace

TArrRegRegistro TSolicitacaoSaldoRecisorio::IndiceEmpresas(const QList<QPair<int, qint64>>& empresas)
{
    QString condicao;
    for (const auto& [tipo, numero] : empresas) {
        condicao += condicao.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" OR (");
        condicao += QStringLiteral("V.NU_TIPO_INSO_EMPRA = ") + Sql::Inteiro(tipo)
                    + QStringLiteral(" AND V.NU_INSCRICAO = ") + Sql::Inteiro(numero) + QLatin1Char(')');
    }
    TArrRegRegistro indice;
    for (const TVinculoSolicitacao& v :
         ConsultarVinculos(condicao, QStringLiteral("V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS")))
        indice << v.Registro;
    return indice;
}

QList<TSolicitacaoSaldoRecisorio::TVinculoSolicitacao> TSolicitacaoSaldoRecisorio::VinculosEmpresa(int tipoInscricao,
                                                                                                   qint64 inscricao)
{
    return ConsultarVinculos(QStringLiteral(" WHERE V.NU_TIPO_INSO_EMPRA = ") + Sql::Inteiro(tipoInscricao)
                                 + QStringLiteral(" AND V.NU_INSCRICAO = ") + Sql::Inteiro(inscricao),
                             QStringLiteral("T.NO_EMPREGADO, V.NU_PIS"));
}

bool TSolicitacaoSaldoRecisorio::RegistrarEnvio(const TEnvioSolicitacao& envio, const TArrRegRegistro& indice,
                                                TProgresso* progresso)
{
    TDBUtils& conexao = *Sistema::Conexao;
    try {
        TEscopoTransacao escopo(conexao);
        TProtocolo protocolo(&conexao);
        if (!protocolo.IncluirEnviado(envio.Protocolo, envio.DataEnvio, envio.Controle, envio.Certificado,
                                      DescricaoArquivo))
            return false;
        // A link or employer listed twice is recorded once: the send rows are keyed by it.
        QSet<QString> empresas;
        QSet<QString> vinculos;
        const TRegRegistro* anterior = nullptr;
        for (const TRegRegistro& r : indice) {
            if (progresso)
                progresso->AvancarProgresso();
            if (r.TipoRegistro != TipoVinculo)
                continue;
            const int tipo = static_cast<int>(NumeroDeTexto(r.TipoInscricao));
            const qint64 inscricao = NumeroDeTexto(r.Inscricao);
            const QString chaveEmpresa = QStringLiteral("%1;%2").arg(tipo).arg(inscricao);
            if ((!anterior || !MesmaEmpresa(*anterior, r)) && !empresas.contains(chaveEmpresa)) {
                empresas.insert(chaveEmpresa);
                if (!protocolo.IncluirEnvioEmpresa(envio.Protocolo, tipo, DataNula, QString(), 0,
                                                   r.Nome.trimmed(), inscricao, envio.DataEnvio))
                    return false;
            }
            anterior = &r;
            const qint64 pis = NumeroDeTexto(r.PIS);
            const int categoria = static_cast<int>(NumeroDeTexto(r.Categoria));
            const QString chaveVinculo =
                QStringLiteral("%1;%2;%3;%4").arg(chaveEmpresa).arg(pis).arg(categoria).arg(Admissao(r.Admissao));
            if (vinculos.contains(chaveVinculo))
                continue;
            vinculos.insert(chaveVinculo);
            if (!protocolo.IncluirEnvioEmpregado(envio.Protocolo, tipo, 0, QString(), DataNula,
                                                 r.NomeEmpregado.trimmed(), inscricao, pis, categoria,
                                                 DataDeTexto(r.Admissao), envio.DataEnvio))
                return false;
        }
        escopo.Confirmar();
        return true;
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
        return false;
    }
}

bool TSolicitacaoSaldoRecisorio::Solicitar(const TArrRegRegistro& indice, const TExecutorTrabalho& executar)
{
    CodigoMensagem.clear();
    TResponsavel& responsavel = *m_responsavel;
    if (!ValidarCertificado(PrefixoMensagem, responsavel.TipoInscricao, responsavel.Inscricao.toLongLong()))
        return false;
    const auto execucao = PastaTemporaria(PrefixoMensagem);
    if (!execucao)
        return false;
    const QString pasta = execucao->Caminho();
    const QString grf = QDir(pasta).filePath(NomeGRF);
    const QString gr1 = QDir(pasta).filePath(NomeGR1);
    bool sucesso = false;
    try {
        sucesso = Enviar(pasta, indice, executar);
    } catch (...) {
        QFile::remove(grf);
        QFile::remove(gr1);
        throw;
    }
    QFile::remove(grf);
    QFile::remove(gr1);
    return sucesso;
}

bool TSolicitacaoSaldoRecisorio::Enviar(const QString& pasta, const TArrRegRegistro& indice,
                                        const TExecutorTrabalho& executar)
{
    TResponsavel& responsavel = *m_responsavel;
    const QString inicio = InicioCabecalho(responsavel.TipoInscricao, responsavel.Inscricao.toLongLong(),
                                           Utilitarios().DatabaseNow(false));
    TEnvioSolicitacao envio;
    envio.Controle = Utilitarios().NumeroControle(inicio);
    Linhas = MontarLinhas(inicio, envio.Controle, indice);

    const QString semExtensao = QDir(pasta).filePath(QStringLiteral("SolicitacaoIS"));
    const QString grf = semExtensao + QStringLiteral(".GRF");
    QFile::remove(grf);
    QFile::remove(semExtensao + QStringLiteral(".GR1"));
    TProtocolo protocolo(&Conexao());
    if (!SalvarLinhas(grf) || !protocolo.GravarArquivoControle(semExtensao)) {
        MostrarErro(PrefixoMensagem + QStringLiteral("0227"));
        return false;
    }

    const TRetEnvio retorno = EnviarArquivoBanco(grf, QStringLiteral("GES"));
    if (retorno.Resultado == 10)
        return false;  // the user gave up in the component: no trace
    if (retorno.Resultado != 0) {
        if (retorno.Resultado == 18)
            MostrarErro(PrefixoMensagem + QStringLiteral("0250"));
        else if (!MostrarRecusaEnvio(PrefixoMensagem, retorno.Resultado))
            MostrarErro(PrefixoMensagem + QStringLiteral("0173"));  // a refusal must never pass unseen
        return false;
    }
    envio.Protocolo = Utilitarios().RemoverPontos(retorno.Protocolo).trimmed();
    if (envio.Protocolo.isEmpty()) {
        MostrarErro(PrefixoMensagem + QStringLiteral("0352"));
        return false;
    }
    envio.DataEnvio = retorno.Momento();
    if (envio.DataEnvio <= 0) {
        MostrarErro(PrefixoMensagem + QStringLiteral("0353"));
        return false;
    }
    envio.Certificado = ObterInfoCert().Texto;

    TTrabalhoRegistroSolicitacao trabalho(envio, indice);
    bool registrado = false;
    if (executar) {
        registrado = executar(trabalho);
    } else {
        TProgressoNulo progresso;
        registrado = trabalho.Executar(progresso);
    }
    if (!registrado) {
        // The bank has the request; only its record here is missing. Say so
        // instead of announcing a success the sent-files list would not show.
        CodigoMensagem = CodigoErroBanco;
        MostrarErro(PrefixoMensagem + CodigoErroBanco);
        return false;
    }
    ProtocoloEnviado = envio.Protocolo;
    Informar(PrefixoMensagem + QStringLiteral("0005"));
    return true;
}

bool TTrabalhoRegistroSolicitacao::Executar(TProgresso& progresso)
{
    // The bank already holds the request: its record is not to be abandoned half way.
    progresso.DesabilitarCancelamento();
    progresso.MarcarEtapa(1);
    progresso.DefinirMaximo(static_cast<int>(m_indice.size()));
    const bool sucesso = TSolicitacaoSaldoRecisorio::RegistrarEnvio(m_envio, m_indice, &progresso);
    progresso.MarcarEtapa(5);
    m_codigo = sucesso ? QString() : CodigoErroBanco;
    if (!sucesso)
        Utilitarios().RegistrarErro(QStringLiteral("Protocolo da solicitação de saldo ") + m_envio.Protocolo
                                        + QStringLiteral(" aceito pela TIRVA e não registrado."),
                                    QStringLiteral("TSolicitacaoSaldoRecisorio"));
    return sucesso;
}
