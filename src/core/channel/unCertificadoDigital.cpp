#include "channel/unCertificadoDigital.h"

#include "base/unUtilitarios.h"
#include "channel/unGnuTls.h"

QString NomeMidia(TMidiaCertificado midia)
{
    switch (midia) {
    case TMidiaCertificado::A1:
        return QStringLiteral("A1");
    case TMidiaCertificado::A3:
        return QStringLiteral("A3");
    case TMidiaCertificado::Nenhuma:
        break;
    }
    return {};
}

QString TDadosCertificado::Texto() const
{
    if (Tipo == 1)
        return QStringLiteral("01%1").arg(Numero, 14, 10, QLatin1Char('0'));
    if (Tipo == 2)
        return QStringLiteral("0200%1").arg(Numero, 12, 10, QLatin1Char('0'));
    return {};
}

QString TDadosCertificado::Registro() const
{
    if (Tipo == 1)
        return QStringLiteral("CNPJ ") + Utilitarios().FormatarCNPJ(QString::number(Numero));
    if (Tipo == 2)
        return QStringLiteral("CEI %1").arg(Numero, 12, 10, QLatin1Char('0'));
    return {};
}

bool TDadosCertificado::NaValidade(const QDateTime& momento) const
{
    return ValidoDe.isValid() && ValidoAte.isValid() && ValidoDe <= momento && momento <= ValidoAte;
}

qint64 TDadosCertificado::DiasParaVencer(const QDateTime& momento) const
{
    return momento.toLocalTime().date().daysTo(ValidoAte.toLocalTime().date());
}

QString DataValidade(const QDateTime& momento)
{
    return momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

TDadosCertificado LerCertificado(const QByteArray& conteudo)
{
    const GnuTls::TCertificado certificado = GnuTls::ImportarCertificado(conteudo);
    if (!certificado)
        return {};
    return GnuTls::Dados(certificado.get());
}

QByteArray CertificadoPem(const QByteArray& der)
{
    const GnuTls::TCertificado certificado = GnuTls::ImportarCertificado(der);
    GnuTls::TDadosLiberados pem;
    if (!certificado || gnutls_x509_crt_export2(certificado.get(), GNUTLS_X509_FMT_PEM, &pem.Dados) < 0)
        return {};
    return pem.Bytes();
}

TFalhaCertificado Falha(int resultado, const QString& mensagem, const QStringList& argumentos)
{
    return TFalhaCertificado{resultado, mensagem, argumentos};
}
