#include "files/resend/unSolicitacaoReenvio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "business/unApoioRegistro.h"
#include "channel/unCanal.h"
#include "files/unCodigoBarras.h"
#include "files/unProtocolo.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unEstabelecimento.h"
#include "registry/unTResponsavel.h"

const QString TSolicitacaoReenvio::DescricaoArquivo =
    QStringLiteral("Solicitação de Reenvio de Arquivo Processado na TIRVA");

namespace {

constexpr int TamanhoBloco = 11;
constexpr int Blocos = 4;
// Our own message: a value longer than its field of the request.
const QString CodigoCampoExcedido = QStringLiteral("0620");

// A number zero-filled to its field. The length is tested before anything is
// cut: a value that does not fit makes the whole line unusable.
bool Numero(qint64 valor, int largura, QString& saida)
{
    const QString texto = QString::number(valor);
    if (valor < 0 || texto.size() > largura)
        return false;
    saida += texto.rightJustified(largura, QLatin1Char('0'));
    return true;
}

QString Brancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString DataTexto(TDateTime data)
{
    return Datas::ParaQDate(data).toString(QStringLiteral("ddMMyyyy"));
}

void Mostrar(const QString& codigo, TTipoMensagem tipo)
{
    Utilitarios().ShowMessage(codigo, tipo, {TBotao::OK}, TBotao::OK);
}

}  // namespace

QString TGuiaReenvio::CodigoBarras() const
{
    return CodigoBarrasDaLinha(LinhaDigitavel);
}

TSolicitacaoReenvio::TSolicitacaoReenvio()
    : m_responsavel(std::make_unique<TResponsavel>(&Conexao()))
{
    Inicializar();
}

TSolicitacaoReenvio::~TSolicitacaoReenvio() = default;

void TSolicitacaoReenvio::Inicializar()
{
    PrefixoMensagem = QStringLiteral("SP");
    Limpar();
}

void TSolicitacaoReenvio::Limpar()
{
    CodigoMensagem.clear();
    Linhas.clear();
    ProtocoloEnviado.clear();
}

TVerificacaoGuia TSolicitacaoReenvio::VerificarGuia(int tipoInscricao, const QString& inscricao, TDateTime pagamento,
                                                    const QStringList& partes, const QList<TGuiaReenvio>& lista)
{
    TVerificacaoGuia v;
    const auto recusar = [&v](const QString& codigo, TVerificacaoGuia::Campo foco, int parte = 0) {
        v.Codigo = codigo;
        v.Foco = foco;
        v.Parte = parte;
        return v;
    };
    const QString numero = inscricao.trimmed();
    if (numero.isEmpty())
        return recusar(QStringLiteral("0240"), TVerificacaoGuia::Inscricao);
    if (tipoInscricao != 1 && tipoInscricao != 2)
        return recusar(QStringLiteral("0239"), TVerificacaoGuia::TipoInscricao);
    TEstabelecimento estabelecimento;
    estabelecimento.TipoInscricao = static_cast<quint8>(tipoInscricao);
    estabelecimento.Inscricao = numero;
    if (!SoDigitosNaoVazio(numero) || !estabelecimento.ValidarTipoInscricao() || !estabelecimento.ValidarInscricao()) {
        const QString codigo = estabelecimento.CodigoMensagem.isEmpty() ? QStringLiteral("0240")
                                                                        : estabelecimento.CodigoMensagem;
        return recusar(codigo, TVerificacaoGuia::Inscricao);
    }
    if (!Registro::DataInformada(pagamento) || Registro::DataAnterior1900(pagamento))
        return recusar(QStringLiteral("0063"), TVerificacaoGuia::Pagamento);
    for (int p = 0; p < Blocos * 2; ++p) {
        const int tamanho = p % 2 == 0 ? TamanhoBloco : 1;
        const QString parte = p < partes.size() ? partes[p].trimmed() : QString();
        if (parte.size() != tamanho || !SoDigitosNaoVazio(parte))
            return recusar(QStringLiteral("0241"), TVerificacaoGuia::LinhaDigitavel, p);
    }
    QString blocos;
    for (int b = 0; b < Blocos; ++b)
        blocos += partes[b * 2].trimmed();
    if (Utilitarios().SomenteZeros(blocos, blocos.size()))
        return recusar(QStringLiteral("0242"), TVerificacaoGuia::LinhaDigitavel, 0);
    for (int b = 0; b < Blocos; ++b) {
        const QString bloco = partes[b * 2].trimmed();
        if (QString::number(Utilitarios().DigitoModulo11(bloco)) != partes[b * 2 + 1].trimmed())
            return recusar(QStringLiteral("0242"), TVerificacaoGuia::LinhaDigitavel, b * 2 + 1);
    }
    TGuiaReenvio guia;
    guia.TipoInscricao = tipoInscricao;
    guia.Inscricao = numero.toLongLong();
    guia.Pagamento = pagamento;
    for (const QString& parte : partes)
        guia.LinhaDigitavel += parte.trimmed();
    for (const TGuiaReenvio& outra : lista)
        if (outra.LinhaDigitavel == guia.LinhaDigitavel)
            return recusar(QStringLiteral("0471"), TVerificacaoGuia::LinhaDigitavel, 0);
    v.Guia = guia;
    return v;
}

bool TSolicitacaoReenvio::LerGuia(const TResultSet& dados, TGuiaReenvio& guia)
{
    const QStringList partes = PartesLinhaDigitavel(dados.Field(3).AsString().trimmed());
    if (partes.isEmpty())
        return false;
    guia.TipoInscricao = dados.Field(0).AsInteger();
    guia.Inscricao = dados.Field(1).AsInt64();
    guia.Pagamento = Registro::Data(dados.Field(2));
    guia.LinhaDigitavel = partes.join(QString());
    return true;
}

QList<TGuiaReenvio> TSolicitacaoReenvio::GuiasProtocolo(const QString& protocolo)
{
    auto dados = Sistema::Conexao->OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, DT_RECOLHIMENTO_ENVIO_EMPRESA, "
                       "CO_BARRAS_ENVIO_EMPRESA FROM SFGTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = ")
        + Sql::Texto(protocolo)
        + QStringLiteral(" AND CO_BARRAS_ENVIO_EMPRESA IS NOT NULL ORDER BY DT_ENVIO_PROTOCOLO, NU_ENVIO_EMPRESA, "
                         "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO"));
    QList<TGuiaReenvio> guias;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TGuiaReenvio guia;
        if (LerGuia(*dados, guia))
            guias << guia;
    }
    return guias;
}

QList<TGuiaArmazenada> TSolicitacaoReenvio::GuiasArmazenadas()
{
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT ENV.NU_TIPO_INSCRICAO_ENVIO, ENV.NU_INSCRICAO_ENVIO, ENV.DT_RECOLHIMENTO_ENVIO_EMPRESA, "
        "ENV.CO_BARRAS_ENVIO_EMPRESA, COALESCE(ENV.NO_RAZAO_SOCIAL, EMP.NO_RAZAO_SOCIAL), ENV.DT_ENVIO_PROTOCOLO, "
        "ENV.DT_PROCESSAMENTO FROM SFGTBG15_ENVIO_EMPRESA ENV "
        "JOIN SFGTBG13_PROTOCOLO PROT ON PROT.CO_PROTOCOLO = ENV.CO_PROTOCOLO "
        "AND PROT.DT_ENVIO_PROTOCOLO = ENV.DT_ENVIO_PROTOCOLO "
        "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = ENV.NU_TIPO_INSCRICAO_ENVIO "
        "AND EMP.NU_INSCRICAO = ENV.NU_INSCRICAO_ENVIO "
        "WHERE PROT.NU_ARQUIVO IN (3, 9) AND ENV.CO_BARRAS_ENVIO_EMPRESA IS NOT NULL "
        "ORDER BY 5, ENV.NU_TIPO_INSCRICAO_ENVIO, ENV.NU_INSCRICAO_ENVIO, ENV.DT_ENVIO_PROTOCOLO DESC"));
    QList<TGuiaArmazenada> guias;
    QSet<QString> vistas;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TGuiaArmazenada g;
        if (!LerGuia(*dados, g.Guia) || vistas.contains(g.Guia.LinhaDigitavel))
            continue;
        vistas.insert(g.Guia.LinhaDigitavel);
        g.RazaoSocial = dados->Field(4).AsString().trimmed();
        g.Envio = dados->Field(5).AsDateTime();
        g.Processamento = Registro::Data(dados->Field(6));
        guias << g;
    }
    return guias;
}

QStringList TSolicitacaoReenvio::PartesLinhaDigitavel(const QString& texto)
{
    const QString digitos = texto.trimmed();
    if (!SoDigitosNaoVazio(digitos) || (digitos.size() != 44 && digitos.size() != 48))
        return {};
    const QString linha = digitos.size() == 44 ? LinhaDigitavel(digitos) : digitos;
    if (linha.size() != 48)
        return {};
    QStringList partes;
    for (int b = 0; b < Blocos; ++b)
        partes << linha.mid(b * (TamanhoBloco + 1), TamanhoBloco) << linha.mid(b * (TamanhoBloco + 1) + TamanhoBloco, 1);
    return partes;
}

QString TSolicitacaoReenvio::InicioCabecalho(int tipoInscricao, qint64 inscricao, const QString& nome, TDateTime data)
{
    QString inicio = QStringLiteral("0") + DataTexto(data) + QStringLiteral("02FGTS");
    if (!Numero(tipoInscricao, 1, inicio) || !Numero(inscricao, 14, inicio))
        return QString();
    // The name is the one field the layout cuts: 24 characters.
    return inicio + nome.trimmed().left(24).leftJustified(24, QLatin1Char(' '));
}

QStringList TSolicitacaoReenvio::MontarLinhas(const QString& inicioCabecalho, const QString& controle,
                                              const QList<TGuiaReenvio>& guias)
{
    if (inicioCabecalho.size() != 54 || controle.size() != 30 || !SoDigitosNaoVazio(controle))
        return {};
    QStringList linhas;
    linhas << inicioCabecalho + controle + QStringLiteral("000001");
    for (const TGuiaReenvio& guia : guias) {
        QString linha = QStringLiteral("1");
        const QString codigo = guia.CodigoBarras();
        const QString pagamento = DataTexto(guia.Pagamento);
        if (!Numero(guia.TipoInscricao, 1, linha) || !Numero(guia.Inscricao, 14, linha) || pagamento.size() != 8
            || codigo.size() != 44 || !SoDigitosNaoVazio(codigo))
            return {};
        linha += pagamento + codigo + Brancos(16);
        if (!Numero(linhas.size() + 1, 6, linha))
            return {};
        linhas << linha;
    }
    QString trailer = QStringLiteral("9");
    if (!Numero(guias.size(), 8, trailer))
        return {};
    trailer += Brancos(75);
    if (!Numero(linhas.size() + 1, 6, trailer))
        return {};
    linhas << trailer;
    return linhas;
}

QByteArray TSolicitacaoReenvio::Conteudo(const QStringList& linhas)
{
    QByteArray bytes;
    for (int i = 0; i < linhas.size(); ++i) {
        bytes += Windows1252::Codificar(linhas[i]);
        if (i + 1 < linhas.size())
            bytes += "\r\n";
    }
    return bytes;
}

bool TSolicitacaoReenvio::RegistrarEnvio(const TEnvioReenvio& envio, const QList<TGuiaReenvio>& guias)
{
    TDBUtils& conexao = *Sistema::Conexao;
    try {
        TEscopoTransacao escopo(conexao);
        TProtocolo protocolo(&conexao);
        if (!protocolo.IncluirEnviado(envio.Protocolo, envio.DataEnvio, envio.Controle, envio.Certificado,
                                      DescricaoArquivo))
            return false;
        // The row number is part of the key: two guides of one employer are two rows.
        int numero = 0;
        for (const TGuiaReenvio& guia : guias)
            conexao.ExecSQL(
                QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (CO_BARRAS_ENVIO_EMPRESA, NU_TIPO_INSCRICAO_ENVIO, "
                               "NU_INSCRICAO_ENVIO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, DT_RECOLHIMENTO_ENVIO_EMPRESA, "
                               "NU_ENVIO_EMPRESA) VALUES (")
                + Sql::Texto(guia.LinhaDigitavel) + QStringLiteral(", ") + Sql::Inteiro(guia.TipoInscricao)
                + QStringLiteral(", ") + Sql::Inteiro(guia.Inscricao) + QStringLiteral(", ")
                + Sql::Texto(envio.Protocolo) + QStringLiteral(", ") + Sql::DataHora(envio.DataEnvio, true)
                + QStringLiteral(", ") + Sql::Data(guia.Pagamento) + QStringLiteral(", ")
                + Sql::Inteiro(++numero) + QLatin1Char(')'));
        escopo.Confirmar();
        return true;
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
        return false;
    }
}

bool TSolicitacaoReenvio::Solicitar(const QList<TGuiaReenvio>& guias)
{
    CodigoMensagem.clear();
    ProtocoloEnviado.clear();
    TResponsavel& responsavel = *m_responsavel;
    responsavel.CarregarResponsavel();
    if (guias.isEmpty()) {
        CodigoMensagem = QStringLiteral("0088");
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }
    if (!ValidarCertificado(PrefixoMensagem, responsavel.TipoInscricao, responsavel.Inscricao.toLongLong()))
        return false;
    Mostrar(PrefixoMensagem + QStringLiteral("0243"), TTipoMensagem::Informacao);
    const auto execucao = PastaTemporaria(PrefixoMensagem);
    if (!execucao)
        return false;
    const QString pasta = execucao->Caminho();
    const QString semExtensao = QDir(pasta).filePath(
        QStringLiteral("DALKRE") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    ArquivoEnviado = semExtensao + QStringLiteral(".GRF");
    // Both files go in every case, also when the send raised.
    struct TRemocao {
        QString Base;
        ~TRemocao()
        {
            QFile::remove(Base + QStringLiteral(".GRF"));
            QFile::remove(Base + QStringLiteral(".GR1"));
        }
    } remocao{semExtensao};
    try {
        return Enviar(semExtensao, guias);
    } catch (const EErro& e) {
        Utilitarios().RegistrarErro(e);
        CodigoMensagem = QStringLiteral("0173");
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }
}

bool TSolicitacaoReenvio::Enviar(const QString& semExtensao, const QList<TGuiaReenvio>& guias)
{
    TResponsavel& responsavel = *m_responsavel;
    const QString inicio = InicioCabecalho(responsavel.TipoInscricao, responsavel.Inscricao.toLongLong(),
                                           responsavel.RazaoSocial, Utilitarios().DatabaseNow(false));
    TEnvioReenvio envio;
    envio.Controle = inicio.isEmpty() ? QString() : Utilitarios().NumeroControle(inicio);
    Linhas = MontarLinhas(inicio, envio.Controle, guias);
    if (Linhas.isEmpty()) {
        CodigoMensagem = CodigoCampoExcedido;
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }
    const QString grf = semExtensao + QStringLiteral(".GRF");
    QSaveFile arquivo(grf);
    const QByteArray bytes = Conteudo(Linhas.ParaLista());
    TProtocolo controle(&Conexao());
    if (!arquivo.open(QIODevice::WriteOnly) || !Privado::Restringir(arquivo) || arquivo.write(bytes) != bytes.size()
        || !arquivo.commit()
        || !controle.GravarArquivoControle(semExtensao)) {
        CodigoMensagem = QStringLiteral("0227");
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }

    const TRetEnvio retorno = EnviarArquivoBanco(grf, QStringLiteral("GEP"));
    if (retorno.Resultado == 10)
        return false;  // the user gave up in the component: no trace
    if (retorno.Resultado != 0) {
        const int mensagem = retorno.Resultado == 18 ? 250
            : (retorno.Resultado >= 1 && retorno.Resultado <= 17) ? 156 + retorno.Resultado
                                                                   : 173;
        CodigoMensagem = QString::number(mensagem).rightJustified(4, QLatin1Char('0'));
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        RegistrarRecusa(mensagem, retorno.DataEnvio);
        return false;
    }
    envio.Protocolo = Utilitarios().RemoverPontos(retorno.Protocolo).trimmed();
    if (envio.Protocolo.isEmpty()) {
        CodigoMensagem = QStringLiteral("0352");
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }
    envio.DataEnvio = retorno.Momento();
    if (envio.DataEnvio <= 0) {
        CodigoMensagem = QStringLiteral("0353");
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }
    envio.Certificado = ObterInfoCert().Texto;
    if (!RegistrarEnvio(envio, guias)) {
        // The bank has the request; only its record here is missing.
        Utilitarios().RegistrarErro(QStringLiteral("Protocolo da solicitação de reenvio ") + envio.Protocolo
                                        + QStringLiteral(" aceito pela TIRVA e não registrado."),
                                    QStringLiteral("TSolicitacaoReenvio"));
        CodigoMensagem = QStringLiteral("0173");
        Mostrar(PrefixoMensagem + CodigoMensagem, TTipoMensagem::Erro);
        return false;
    }
    ProtocoloEnviado = envio.Protocolo;
    Mostrar(PrefixoMensagem + QStringLiteral("0005"), TTipoMensagem::Informacao);
    return true;
}

void TSolicitacaoReenvio::RegistrarRecusa(int mensagem, const QString& dataEnvio)
{
    try {
        auto tipo = Conexao().OpenQuery(QStringLiteral("SELECT NU_ARQUIVO FROM SFGTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = ")
                                        + Sql::Texto(DescricaoArquivo));
        tipo->First();
        TipoArquivo = tipo->Eof() ? 0 : tipo->Field(0).AsInteger();
        TResponsavel& r = *m_responsavel;
        RegistrarInconsistencia(dataEnvio, QString(), 0, mensagem, QString::number(r.TipoInscricao), r.Inscricao,
                                r.RazaoSocial);
    } catch (const EErro& e) {
        // The refusal was shown; its record is a convenience for the listing.
        Utilitarios().RegistrarErro(e);
    }
}
