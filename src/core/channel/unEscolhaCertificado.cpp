#include "channel/unEscolhaCertificado.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/unArquivoPrivado.h"

namespace {

constexpr qint64 TamanhoMaximo = 256 * 1024;

QString Valor(const QString& linha, const QString& chave)
{
    return linha.mid(chave.size() + 1);
}

}  // namespace

bool LerEscolha(const QString& caminho, TEscolhaCertificado& escolha)
{
    escolha = TEscolhaCertificado();
    QFile arquivo(caminho);
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = arquivo.read(TamanhoMaximo);
    const qsizetype inicioPem = bytes.indexOf("-----BEGIN");
    const QString cabecalho = QString::fromUtf8(inicioPem < 0 ? bytes : bytes.left(inicioPem));
    for (QString linha : cabecalho.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.startsWith(QLatin1String("midia=")))
            escolha.Midia = Valor(linha, QStringLiteral("midia")) == QLatin1String("A3") ? TMidiaCertificado::A3
                            : Valor(linha, QStringLiteral("midia")) == QLatin1String("A1") ? TMidiaCertificado::A1
                                                                                             : TMidiaCertificado::Nenhuma;
        else if (linha.startsWith(QLatin1String("arquivo=")))
            escolha.Arquivo = Valor(linha, QStringLiteral("arquivo"));
        else if (linha.startsWith(QLatin1String("modulo=")))
            escolha.Modulo = Valor(linha, QStringLiteral("modulo"));
        else if (linha.startsWith(QLatin1String("url=")))
            escolha.Url = Valor(linha, QStringLiteral("url"));
    }
    if (inicioPem >= 0) {
        const TDadosCertificado dados = LerCertificado(bytes.mid(inicioPem));
        escolha.Certificado = dados.Der;
    }
    if (escolha.Midia == TMidiaCertificado::A1 ? escolha.Arquivo.isEmpty()
                                               : escolha.Midia != TMidiaCertificado::A3 || escolha.Url.isEmpty()) {
        escolha = TEscolhaCertificado();
        return false;
    }
    return true;
}

bool GravarEscolha(const QString& caminho, const TEscolhaCertificado& escolha)
{
    // A line end inside a value would make another key of it.
    for (const QString& valor : {escolha.Arquivo, escolha.Modulo, escolha.Url})
        if (valor.contains(QLatin1Char('\n')) || valor.contains(QLatin1Char('\r')))
            return false;
    QString texto = QStringLiteral("midia=") + NomeMidia(escolha.Midia) + QLatin1Char('\n');
    if (escolha.Midia == TMidiaCertificado::A1)
        texto += QStringLiteral("arquivo=") + escolha.Arquivo + QLatin1Char('\n');
    else
        texto += QStringLiteral("modulo=") + escolha.Modulo + QLatin1Char('\n') + QStringLiteral("url=") + escolha.Url
                 + QLatin1Char('\n');
    const QByteArray bytes = texto.toUtf8() + CertificadoPem(escolha.Certificado);
    if (!Privado::CriarPasta(QFileInfo(caminho).absolutePath()))
        return false;
    QSaveFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && Privado::Restringir(arquivo) && arquivo.write(bytes) == bytes.size()
           && arquivo.commit();
}
