#include "channel/unCanal.h"

#include <QDateTime>
#include <QDir>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unComponenteTransferencia.h"

namespace {

const QString SistemaDalk = QStringLiteral("DALK");

void MostrarErro(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Erro, TBotoes{TBotao::OK}, TBotao::OK);
}

// The clerk sees the coded message; the log names the folder, for whoever
// has to fix its permissions.
void FalhaPastaTemporaria(const QString& prefixo, const QString& pasta)
{
    Utilitarios().RegistrarErro(QStringLiteral("Não foi possível criar o diretório temporário (%1)")
                                    .arg(QDir::toNativeSeparators(pasta)),
                                QStringLiteral("PastaTemporaria"));
    MostrarErro(prefixo + QStringLiteral("0227"));
}

// How many files of a mailbox type wait in the inbox (0 when it cannot be listed).
int ArquivosNaCaixa(const QByteArray& tipoCaixa)
{
    QStringList triplas;
    if (NuxDALK().ConsultarDALK(triplas, tipoCaixa, 2, QStringLiteral("INBOX")) != 0)
        return 0;
    return static_cast<int>(triplas.size() / 3);
}

}  // namespace

TRetInfoCert InterpretarCertificado(const QString& texto)
{
    TRetInfoCert info;
    info.Texto = texto;
    if (texto.size() < 16)
        return info;
    const QString tipo = texto.left(2);
    QString numero;
    if (tipo == QLatin1String("01"))
        numero = texto.mid(2, 14);
    else if (tipo == QLatin1String("02"))
        numero = texto.mid(4, 12);
    if (!SoDigitosNaoVazio(numero))
        return info;
    info.Tipo = tipo.toInt();
    info.Numero = numero.toLongLong();
    return info;
}

TRetInfoCert ObterInfoCert()
{
    QString texto;
    const int resultado = NuxDALK().ObterInfoCertDALK(texto);
    if (resultado != 0) {
        TRetInfoCert falha;
        falha.Resultado = resultado;
        return falha;
    }
    return InterpretarCertificado(texto);
}

QString TextoFalhaCertificado(const TFalhaCertificado& falha)
{
    if (falha.Mensagem.isEmpty())
        return {};
    TTipoMensagem tipo = TTipoMensagem::Erro;
    return Utilitarios().TextoMensagem(falha.Mensagem, falha.Argumentos, tipo);
}

bool ValidarCertificado(const QString& prefixo, int tipo, qint64 numero)
{
    const TRetInfoCert info = ObterInfoCert();
    if (info.Resultado != 0) {
        // The coded message, and on a line of its own what the clerk can do about it.
        TFalhaCertificado falha;
        NuxDALK().DadosCertificado(falha);
        const QString motivo = TextoFalhaCertificado(falha);
        if (motivo.isEmpty()) {
            MostrarErro(prefixo + QStringLiteral("0261"));
        } else {
            TTipoMensagem tipoMensagem = TTipoMensagem::Erro;
            const QString texto = Utilitarios().TextoMensagem(prefixo + QStringLiteral("0261"), {}, tipoMensagem);
            Apresentador().Mostrar(texto + QStringLiteral("\n\n") + motivo, TTipoMensagem::Erro, TBotoes{TBotao::OK},
                                   TBotao::OK);
        }
        return false;
    }
    if (info.Tipo != tipo || info.Numero != numero) {
        MostrarErro(prefixo + QStringLiteral("0380"));
        return false;
    }
    // Refused before anything is sent: the bank would refuse it anyway.
    TFalhaCertificado falha;
    const TDadosCertificado dados = NuxDALK().DadosCertificado(falha);
    if (!falha.Falhou() && dados.ValidoAte.isValid() && !dados.NaValidade(QDateTime::currentDateTimeUtc())) {
        Utilitarios().ShowMessageArgs(prefixo + QStringLiteral("0750"), TTipoMensagem::Erro, TBotoes{TBotao::OK},
                                      {dados.Titular, dados.Registro(), DataValidade(dados.ValidoDe),
                                       DataValidade(dados.ValidoAte)},
                                      TBotao::OK);
        return false;
    }
    return true;
}

bool AvisarValidadeCertificado()
{
    TFalhaCertificado falha;
    const TDadosCertificado dados = NuxDALK().DadosCertificado(falha);
    if (falha.Falhou() || !dados.ValidoAte.isValid())
        return false;
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    if (!dados.NaValidade(agora)) {
        Utilitarios().ShowMessageArgs(QStringLiteral("990750"), TTipoMensagem::Aviso, TBotoes{TBotao::OK},
                                      {dados.Titular, dados.Registro(), DataValidade(dados.ValidoDe),
                                       DataValidade(dados.ValidoAte)},
                                      TBotao::OK);
        return true;
    }
    const qint64 dias = dados.DiasParaVencer(agora);
    if (dias > DiasAvisoValidade)
        return false;
    const QString quando = dias == 0   ? QStringLiteral("hoje")
                           : dias == 1 ? QStringLiteral("amanhã")
                                       : QStringLiteral("daqui a %1 dias").arg(dias);
    Utilitarios().ShowMessageArgs(QStringLiteral("990751"), TTipoMensagem::Aviso, TBotoes{TBotao::OK},
                                  {dados.Titular, dados.Registro(), DataValidade(dados.ValidoAte), quando}, TBotao::OK);
    return true;
}

std::unique_ptr<TPastaExecucao> PastaTemporaria(const QString& prefixo)
{
    const QString caminho = NuxDALK().Caminho();
    // Without the component's folder the scratch folder would land at the root.
    if (caminho.trimmed().isEmpty()) {
        FalhaPastaTemporaria(prefixo, QStringLiteral("DALK/TEMP"));
        return nullptr;
    }
    const QString raiz = QDir::cleanPath(QDir(caminho).filePath(QStringLiteral("DALK/TEMP")));
    auto pasta = std::make_unique<TPastaExecucao>(QStringLiteral("envio"), raiz);
    if (!pasta->Valida()) {
        FalhaPastaTemporaria(prefixo, raiz);
        return nullptr;
    }
    return pasta;
}

TDateTime TRetEnvio::Momento() const
{
    const QDateTime momento = QDateTime::fromString(DataEnvio.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return momento.isValid() ? Datas::DeQDateTime(momento) : DataNula;
}

TRetEnvio EnviarArquivoBanco(const QString& arquivo, const QString& tipoArquivo)
{
    TRetEnvio envio;
    if (Sistema::CanalArquivo == QLatin1String("N")) {
        const QDateTime agora = QDateTime::currentDateTime();
        envio.DataEnvio = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        envio.Protocolo = QStringLiteral("123456") + agora.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        NuxDALK().ResponderOffline(arquivo, tipoArquivo);
        return envio;
    }
    envio.Resultado = NuxDALK().EnviarDALK(arquivo, envio.DataEnvio, envio.Protocolo, tipoArquivo, SistemaDalk);
    return envio;
}

QString CodigoMensagemEnvio(int resultado)
{
    if (resultado < 1 || resultado > 17)
        return {};
    return QStringLiteral("%1").arg(156 + resultado, 4, 10, QLatin1Char('0'));
}

bool MostrarRecusaEnvio(const QString& prefixo, int resultado)
{
    const QString codigo = CodigoMensagemEnvio(resultado);
    if (codigo.isEmpty())
        return false;
    MostrarErro(prefixo + codigo);
    return true;
}

std::optional<TMensagemRecebimento> MensagemRecebimento(int resultado)
{
    const auto erro = [](const char* codigo) {
        return TMensagemRecebimento{QString::fromLatin1(codigo), TTipoMensagem::Erro};
    };
    switch (resultado) {
    case 0:
        return TMensagemRecebimento{QStringLiteral("RA0006"), TTipoMensagem::Informacao};
    case 1:
        return TMensagemRecebimento{QStringLiteral("RA0196"), TTipoMensagem::Informacao};
    case 2:
        return erro("RA0256");
    case 3:
        return erro("RA0197");
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
        return erro("RA0162");
    case 8:
        return erro("RA0198");
    case 9:
        return erro("RA0199");
    case 11:
        return erro("RA0200");
    default:
        return std::nullopt;
    }
}

std::optional<int> ReceberArquivos(int tipo, qint64 numero, const TContagemAguardando& aguardando)
{
    if (!ValidarCertificado(QStringLiteral("FE"), tipo, numero))
        return std::nullopt;
    const int resultado = NuxDALK().ReceberDALK(SistemaDalk);
    if (resultado == 0) {
        // What arrived, by kind, and where it is imported.
        QStringList quantidades;
        for (const char* tipoCaixa : {"GRP", "GRS", "GRR"})
            quantidades << QString::number(aguardando ? aguardando(QString::fromLatin1(tipoCaixa))
                                                      : ArquivosNaCaixa(QByteArray(tipoCaixa)));
        Utilitarios().ShowMessageArgs(QStringLiteral("RA0706"), TTipoMensagem::Informacao, TBotoes{TBotao::OK},
                                      quantidades, TBotao::OK);
        return resultado;
    }
    if (const auto mensagem = MensagemRecebimento(resultado))
        Utilitarios().ShowMessage(mensagem->Codigo, mensagem->Tipo, TBotoes{TBotao::OK}, TBotao::OK);
    return resultado;
}
