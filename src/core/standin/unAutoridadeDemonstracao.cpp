#include "standin/unAutoridadeDemonstracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "channel/unCertificadoDigital.h"
#include "standin/unTravaCaixa.h"

namespace AutoridadeDemonstracao {

namespace {

QString ArquivoCertificado(const QString& pasta)
{
    return pasta + QStringLiteral("autoridade/autoridade.crt");
}

QString ArquivoChave(const QString& pasta)
{
    return pasta + QStringLiteral("autoridade/autoridade.key");
}

QByteArray Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.read(1024 * 1024);
}

void Gravar(const QString& caminho, const QByteArray& bytes)
{
    if (!Privado::CriarPasta(QFileInfo(caminho).absolutePath()))
        throw EErro(QStringLiteral("Não foi possível criar a pasta de ") + caminho);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || !Privado::Restringir(arquivo) || arquivo.write(bytes) != bytes.size()
        || !arquivo.commit())
        throw EErro(Privado::FalhaGravacao(arquivo, caminho));
}

TChaveCertificado LerGuardada(const QString& pasta)
{
    const QByteArray chave = Ler(ArquivoChave(pasta));
    const QByteArray certificado = LerCertificado(Ler(ArquivoCertificado(pasta))).Der;
    if (chave.isEmpty() || certificado.isEmpty())
        return {};
    return TChaveCertificado{certificado, chave};
}

}  // namespace

QString Nome()
{
    return QStringLiteral("AC TIRVA de Demonstração");
}

TChaveCertificado Carregar(const QString& pasta)
{
    TChaveCertificado guardada = LerGuardada(pasta);
    if (!guardada.Vazio())
        return guardada;
    // Two programs starting at once make one authority between them.
    const TTravaCaixa trava(pasta + QStringLiteral("autoridade.lock"));
    if (!trava.Obtida())
        throw EErro(QStringLiteral("A caixa postal está em uso por outro processo: ") + pasta);
    guardada = LerGuardada(pasta);
    if (!guardada.Vazio())
        return guardada;
    TPedidoCertificado pedido;
    pedido.Titular = Nome();
    pedido.Organizacao = QStringLiteral("TIRVA de demonstração");
    pedido.Autoridade = true;
    pedido.ValidoDe = QDateTime::currentDateTimeUtc().addSecs(-3600);
    pedido.ValidoAte = pedido.ValidoDe.addYears(20);
    const TChaveCertificado nova = EmitirCertificado(pedido);
    Gravar(ArquivoChave(pasta), nova.Chave);
    Gravar(ArquivoCertificado(pasta), CertificadoPem(nova.Certificado));
    return nova;
}

QByteArray Certificado(const QString& pasta)
{
    return LerCertificado(Ler(ArquivoCertificado(pasta))).Der;
}

QString PastaConfiaveis(const QString& pasta)
{
    return pasta + QStringLiteral("confiaveis/");
}

QList<QByteArray> Raizes(const QString& pasta)
{
    QList<QByteArray> raizes;
    const QByteArray propria = Certificado(pasta);
    if (!propria.isEmpty())
        raizes << propria;
    const QDir confiaveis(PastaConfiaveis(pasta));
    const QStringList nomes = confiaveis.entryList({QStringLiteral("*.crt"), QStringLiteral("*.pem"),
                                                   QStringLiteral("*.cer")},
                                                  QDir::Files, QDir::Name);
    for (const QString& nome : nomes) {
        const QByteArray der = LerCertificado(Ler(confiaveis.filePath(nome))).Der;
        if (!der.isEmpty())
            raizes << der;
    }
    return raizes;
}

QByteArray EmitirA1(const QString& pasta, int tipo, qint64 numero, const QString& titular, const QString& senha)
{
    const TChaveCertificado autoridade = Carregar(pasta);
    TPedidoCertificado pedido;
    // As an e-CNPJ names its holder: the company's name and its registration.
    pedido.Titular = QStringLiteral("%1:%2").arg(titular.trimmed().toUpper(),
                                                  tipo == 1 ? QStringLiteral("%1").arg(numero, 14, 10, QLatin1Char('0'))
                                                            : QStringLiteral("%1").arg(numero, 12, 10, QLatin1Char('0')));
    pedido.Organizacao = QStringLiteral("TIRVA de demonstração");
    pedido.Tipo = tipo;
    pedido.Numero = numero;
    pedido.Responsavel = titular;
    pedido.ValidoDe = QDateTime::currentDateTimeUtc().addSecs(-3600);
    pedido.ValidoAte = pedido.ValidoDe.addDays(DiasValidade);
    const TChaveCertificado a1 = EmitirCertificado(pedido, autoridade);
    return CriarPkcs12(a1, {autoridade.Certificado}, senha);
}

}  // namespace AutoridadeDemonstracao
