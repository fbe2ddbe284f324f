#include "channel/unGnuTls.h"

#include <QList>
#include <QTimeZone>
#include <optional>

namespace GnuTls {

namespace {

// One field of a distinguished name by its OID ("" when absent), as UTF-8.
QString CampoNome(gnutls_x509_crt_t certificado, const char* oid, bool doEmissor)
{
    size_t tamanho = 0;
    const auto ler = doEmissor ? gnutls_x509_crt_get_issuer_dn_by_oid : gnutls_x509_crt_get_dn_by_oid;
    if (ler(certificado, oid, 0, 0, nullptr, &tamanho) != GNUTLS_E_SHORT_MEMORY_BUFFER || tamanho == 0)
        return {};
    QByteArray texto(static_cast<qsizetype>(tamanho), '\0');
    if (ler(certificado, oid, 0, 0, texto.data(), &tamanho) < 0)
        return {};
    texto.truncate(static_cast<qsizetype>(tamanho));
    return QString::fromUtf8(texto).trimmed();
}

// The content of an otherName value as the profile stores it (an OCTET
// STRING or a PrintableString; other string kinds are read alike).
std::optional<QByteArray> ConteudoTexto(const QByteArray& der)
{
    if (der.size() < 2)
        return std::nullopt;
    const auto tag = static_cast<unsigned char>(der[0]);
    if (tag != 0x04 && tag != 0x13 && tag != 0x0C && tag != 0x16)
        return std::nullopt;
    qsizetype inicio = 2;
    qsizetype tamanho = static_cast<unsigned char>(der[1]);
    if (tamanho == 0x81 && der.size() >= 3) {
        tamanho = static_cast<unsigned char>(der[2]);
        inicio = 3;
    } else if (tamanho > 0x7F) {
        return std::nullopt;  // nothing of the profile is that long
    }
    if (inicio + tamanho != der.size())
        return std::nullopt;
    return der.mid(inicio, tamanho);
}

// The digits of a registration field of that width; 0 when the field is
// absent, is not that many digits, or is zeros (the holder has none).
qint64 Registro(const QByteArray& conteudo, int largura)
{
    if (conteudo.size() != largura)
        return 0;
    for (const char c : conteudo)
        if (c < '0' || c > '9')
            return 0;
    return conteudo.toLongLong();
}

// The ICP-Brasil registration in the subjectAltName: the CNPJ when there is
// one, else the CEI of a company or of a person.
void LerRegistro(gnutls_x509_crt_t certificado, TDadosCertificado& dados)
{
    qint64 cnpj = 0;
    qint64 cei = 0;
    for (unsigned i = 0;; ++i) {
        char oid[128];
        size_t tamanhoOid = sizeof oid;
        const int tipo = gnutls_x509_crt_get_subject_alt_othername_oid(certificado, i, oid, &tamanhoOid);
        if (tipo == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE)
            break;
        if (tipo != GNUTLS_SAN_OTHERNAME)
            continue;
        size_t tamanho = 0;
        unsigned critico = 0;
        if (gnutls_x509_crt_get_subject_alt_name(certificado, i, nullptr, &tamanho, &critico)
                != GNUTLS_E_SHORT_MEMORY_BUFFER
            || tamanho == 0 || tamanho > 1024)
            continue;
        QByteArray valor(static_cast<qsizetype>(tamanho), '\0');
        if (gnutls_x509_crt_get_subject_alt_name(certificado, i, valor.data(), &tamanho, &critico) < 0)
            continue;
        valor.truncate(static_cast<qsizetype>(tamanho));
        const std::optional<QByteArray> conteudo = ConteudoTexto(valor);
        if (!conteudo)
            continue;
        const QByteArray nome(oid);
        if (nome == OidIcpBrasil::CNPJ && !cnpj)
            cnpj = Registro(*conteudo, 14);
        else if ((nome == OidIcpBrasil::CEIPessoaJuridica || nome == OidIcpBrasil::CEIPessoaFisica) && !cei)
            cei = Registro(*conteudo, 12);
    }
    if (cnpj) {
        dados.Tipo = 1;
        dados.Numero = cnpj;
    } else if (cei) {
        dados.Tipo = 2;
        dados.Numero = cei;
    }
}

QDateTime Momento(time_t instante)
{
    if (instante == static_cast<time_t>(-1))
        return {};
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instante), Qt::UTC);
}

}  // namespace

gnutls_datum_t Vista(const QByteArray& bytes)
{
    return gnutls_datum_t{reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData())),
                          static_cast<unsigned>(bytes.size())};
}

QString Erro(int codigo)
{
    return QString::fromUtf8(gnutls_strerror(codigo));
}

TCertificado ImportarCertificado(const QByteArray& conteudo)
{
    if (conteudo.isEmpty())
        return nullptr;
    gnutls_x509_crt_t bruto = nullptr;
    if (gnutls_x509_crt_init(&bruto) < 0)
        return nullptr;
    TCertificado certificado(bruto);
    const gnutls_datum_t dados = Vista(conteudo);
    const gnutls_x509_crt_fmt_t formato =
        conteudo.contains("-----BEGIN") ? GNUTLS_X509_FMT_PEM : GNUTLS_X509_FMT_DER;
    if (gnutls_x509_crt_import(certificado.get(), &dados, formato) < 0)
        return nullptr;
    return certificado;
}

QByteArray Der(gnutls_x509_crt_t certificado)
{
    TDadosLiberados der;
    if (gnutls_x509_crt_export2(certificado, GNUTLS_X509_FMT_DER, &der.Dados) < 0)
        return {};
    return der.Bytes();
}

TDadosCertificado Dados(gnutls_x509_crt_t certificado)
{
    TDadosCertificado dados;
    dados.Der = Der(certificado);
    dados.Titular = CampoNome(certificado, GNUTLS_OID_X520_COMMON_NAME, false);
    dados.Emissor = CampoNome(certificado, GNUTLS_OID_X520_COMMON_NAME, true);
    unsigned char serie[40];
    size_t tamanhoSerie = sizeof serie;
    if (gnutls_x509_crt_get_serial(certificado, serie, &tamanhoSerie) >= 0)
        dados.Serie = QByteArray(reinterpret_cast<const char*>(serie), static_cast<qsizetype>(tamanhoSerie))
                          .toHex()
                          .toUpper();
    dados.ValidoDe = Momento(gnutls_x509_crt_get_activation_time(certificado));
    dados.ValidoAte = Momento(gnutls_x509_crt_get_expiration_time(certificado));
    unsigned critico = 0;
    dados.Autoridade = gnutls_x509_crt_get_basic_constraints(certificado, &critico, nullptr, nullptr) > 0;
    LerRegistro(certificado, dados);
    return dados;
}

}  // namespace GnuTls
