#include "channel/unChaveAssinatura.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "base/unMensagem.h"
#include "channel/unGnuTls.h"
#include "channel/unTokenPkcs11.h"

namespace {

// What the PIN callback learns, for the refusal that follows.
struct TPedidoPin {
    QString Token;
    bool Errado = false;
    bool Cancelado = false;
};

}  // namespace

struct TChaveAssinatura::TDados {
    GnuTls::TCertificado Certificado;
    std::vector<GnuTls::TCertificado> Cadeia;  // issuers that came with it
    GnuTls::TChave Chave;
    TDadosCertificado Descricao;
    // A token may ask for the PIN again when it signs; the callback lives with the key.
    TPedidoPin Pin;
};

namespace {

// Opens the file's structure with one password: the seal (when there is one)
// tells a wrong password apart from a damaged file.
enum class TAbertura { Aberta, SenhaErrada, Invalida };

struct TConteudoA1 {
    GnuTls::TChaveX509 Chave;
    std::vector<GnuTls::TCertificado> Certificados;  // the key's first
};

TAbertura AbrirComSenha(gnutls_pkcs12_t pkcs12, const QByteArray& senha, TConteudoA1& conteudo)
{
    const int selo = gnutls_pkcs12_verify_mac(pkcs12, senha.constData());
    if (selo == GNUTLS_E_MAC_VERIFY_FAILED)
        return TAbertura::SenhaErrada;
    gnutls_x509_privkey_t chave = nullptr;
    gnutls_x509_crt_t* cadeia = nullptr;
    unsigned tamanhoCadeia = 0;
    gnutls_x509_crt_t* extras = nullptr;
    unsigned tamanhoExtras = 0;
    const int resultado = gnutls_pkcs12_simple_parse(pkcs12, senha.constData(), &chave, &cadeia, &tamanhoCadeia,
                                                     &extras, &tamanhoExtras, nullptr, 0);
    if (resultado < 0)
        return resultado == GNUTLS_E_DECRYPTION_FAILED ? TAbertura::SenhaErrada : TAbertura::Invalida;
    conteudo.Chave.reset(chave);
    for (unsigned i = 0; i < tamanhoCadeia; ++i)
        conteudo.Certificados.emplace_back(cadeia[i]);
    for (unsigned i = 0; i < tamanhoExtras; ++i)
        conteudo.Certificados.emplace_back(extras[i]);
    gnutls_free(cadeia);
    gnutls_free(extras);
    return conteudo.Certificados.empty() ? TAbertura::Invalida : TAbertura::Aberta;
}

GnuTls::TPkcs12 LerPkcs12(const QByteArray& bytes)
{
    gnutls_pkcs12_t bruto = nullptr;
    if (gnutls_pkcs12_init(&bruto) < 0)
        return nullptr;
    GnuTls::TPkcs12 pkcs12(bruto);
    const gnutls_datum_t dados = GnuTls::Vista(bytes);
    if (gnutls_pkcs12_import(pkcs12.get(), &dados, GNUTLS_X509_FMT_DER, 0) >= 0)
        return pkcs12;
    if (gnutls_pkcs12_import(pkcs12.get(), &dados, GNUTLS_X509_FMT_PEM, 0) >= 0)
        return pkcs12;
    return nullptr;
}

std::unique_ptr<TChaveAssinatura> Montar(TConteudoA1& conteudo)
{
    auto dados = std::make_unique<TChaveAssinatura::TDados>();
    dados->Certificado = std::move(conteudo.Certificados.front());
    for (std::size_t i = 1; i < conteudo.Certificados.size(); ++i)
        dados->Cadeia.push_back(std::move(conteudo.Certificados[i]));
    gnutls_privkey_t chave = nullptr;
    if (gnutls_privkey_init(&chave) < 0)
        return nullptr;
    dados->Chave.reset(chave);
    if (gnutls_privkey_import_x509(chave, conteudo.Chave.get(), GNUTLS_PRIVKEY_IMPORT_AUTO_RELEASE) < 0)
        return nullptr;
    conteudo.Chave.release();  // the abstract key owns it now
    dados->Descricao = GnuTls::Dados(dados->Certificado.get());
    dados->Descricao.Midia = TMidiaCertificado::A1;
    return std::make_unique<TChaveAssinatura>(std::move(dados));
}

int PedirPin(void* dadosUsuario, int, const char*, const char* rotulo, unsigned marcas, char* pin, size_t tamanho)
{
    auto* pedidoPin = static_cast<TPedidoPin*>(dadosUsuario);
    if (marcas & GNUTLS_PIN_WRONG) {
        // Never tried again: each wrong PIN brings the token nearer its lock.
        pedidoPin->Errado = true;
        return GNUTLS_E_PKCS11_PIN_ERROR;
    }
    TPedidoSenha pedido;
    pedido.Pin = true;
    pedido.Certificado = QString::fromUtf8(rotulo);
    if (marcas & GNUTLS_PIN_FINAL_TRY)
        pedido.Aviso = QStringLiteral("Última tentativa: um PIN errado agora bloqueia o token.");
    else if (marcas & GNUTLS_PIN_COUNT_LOW)
        pedido.Aviso = QStringLiteral("Restam poucas tentativas antes de o token se bloquear.");
    if (!Apresentador().PedirSenha(pedido)) {
        pedidoPin->Cancelado = true;
        return GNUTLS_E_PKCS11_PIN_ERROR;
    }
    const QByteArray texto = pedido.Senha.toUtf8();
    pedido.Senha.fill(QLatin1Char('\0'));
    if (static_cast<size_t>(texto.size()) >= tamanho)
        return GNUTLS_E_PKCS11_PIN_ERROR;
    std::copy(texto.begin(), texto.end(), pin);
    pin[texto.size()] = '\0';
    return 0;
}

}  // namespace

TChaveAssinatura::TChaveAssinatura(std::unique_ptr<TDados> dados) : m_dados(std::move(dados)) {}

TChaveAssinatura::~TChaveAssinatura() = default;

const TDadosCertificado& TChaveAssinatura::Certificado() const
{
    return m_dados->Descricao;
}

QByteArray TChaveAssinatura::Assinar(const QByteArray& dados, TFalhaCertificado& falha) const
{
    gnutls_pkcs7_t bruto = nullptr;
    if (gnutls_pkcs7_init(&bruto) < 0) {
        falha = Falha(RecusaCertificado::ErroPreparacao, QStringLiteral("0769"), {QStringLiteral("memória")});
        return {};
    }
    const GnuTls::TPkcs7 pkcs7(bruto);
    const gnutls_datum_t conteudo = GnuTls::Vista(dados);
    int resultado = gnutls_pkcs7_sign(pkcs7.get(), m_dados->Certificado.get(), m_dados->Chave.get(), &conteudo,
                                      nullptr, nullptr, GNUTLS_DIG_SHA256,
                                      GNUTLS_PKCS7_INCLUDE_TIME | GNUTLS_PKCS7_INCLUDE_CERT);
    // The issuers travel along, so that the bank can build the chain to its roots.
    for (const GnuTls::TCertificado& emissor : m_dados->Cadeia)
        if (resultado >= 0)
            resultado = gnutls_pkcs7_set_crt(pkcs7.get(), emissor.get());
    GnuTls::TDadosLiberados assinatura;
    if (resultado >= 0)
        resultado = gnutls_pkcs7_export2(pkcs7.get(), GNUTLS_X509_FMT_DER, &assinatura.Dados);
    if (resultado < 0) {
        falha = Falha(RecusaCertificado::ErroPreparacao, QStringLiteral("0769"), {GnuTls::Erro(resultado)});
        return {};
    }
    return assinatura.Bytes();
}

std::unique_ptr<TChaveAssinatura> AbrirA1(const QString& arquivo, const QString& senhaConhecida,
                                          TFalhaCertificado& falha)
{
    const QFileInfo info(arquivo);
    if (arquivo.isEmpty() || !info.exists()) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0758"), {arquivo});
        return nullptr;
    }
    QFile entrada(arquivo);
    if (!info.isFile() || info.size() > TamanhoMaximoA1 || !entrada.open(QIODevice::ReadOnly)) {
        falha = Falha(RecusaCertificado::Invalido, QStringLiteral("0755"), {arquivo});
        return nullptr;
    }
    const QByteArray bytes = entrada.read(TamanhoMaximoA1 + 1);
    const GnuTls::TPkcs12 pkcs12 = bytes.size() > TamanhoMaximoA1 ? nullptr : LerPkcs12(bytes);
    if (!pkcs12) {
        falha = Falha(RecusaCertificado::Invalido, QStringLiteral("0755"), {arquivo});
        return nullptr;
    }

    // The password known, or none at all; then the user's, three times at most.
    TConteudoA1 conteudo;
    TAbertura abertura = AbrirComSenha(pkcs12.get(), senhaConhecida.toUtf8(), conteudo);
    TPedidoSenha pedido;
    pedido.Certificado = info.fileName();
    for (int tentativa = 0; abertura == TAbertura::SenhaErrada && tentativa < 3; ++tentativa) {
        if (tentativa > 0 || !senhaConhecida.isEmpty())
            pedido.Aviso = QStringLiteral("A senha digitada não abre o certificado. Digite-a de novo.");
        pedido.Senha.clear();
        if (!Apresentador().PedirSenha(pedido)) {
            // Given up after a wrong one: what the clerk needs to hear is that it was wrong.
            const bool tentou = tentativa > 0 || !senhaConhecida.isEmpty();
            falha = tentou ? Falha(RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0754"), {info.fileName()})
                           : Falha(RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0763"));
            return nullptr;
        }
        QByteArray senha = pedido.Senha.toUtf8();
        pedido.Senha.fill(QLatin1Char('\0'));
        abertura = AbrirComSenha(pkcs12.get(), senha, conteudo);
        senha.fill('\0');
    }
    if (abertura == TAbertura::SenhaErrada) {
        falha = Falha(RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0754"), {info.fileName()});
        return nullptr;
    }
    std::unique_ptr<TChaveAssinatura> chave = abertura == TAbertura::Aberta ? Montar(conteudo) : nullptr;
    if (!chave)
        falha = Falha(RecusaCertificado::Invalido, QStringLiteral("0755"), {arquivo});
    return chave;
}

std::unique_ptr<TChaveAssinatura> AbrirA3(const QString& modulo, const QString& url, TFalhaCertificado& falha)
{
    if (!PrepararModuloPkcs11(modulo, falha))
        return nullptr;
    auto dados = std::make_unique<TChaveAssinatura::TDados>();
    gnutls_x509_crt_t certificado = nullptr;
    if (gnutls_x509_crt_init(&certificado) < 0)
        return nullptr;
    dados->Certificado.reset(certificado);
    const QByteArray urlCertificado = url.toUtf8();
    if (gnutls_x509_crt_import_url(certificado, urlCertificado.constData(), 0) < 0) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0757"),
                      {modulo.isEmpty() ? NomeModuloPadrao() : modulo});
        return nullptr;
    }
    dados->Descricao = GnuTls::Dados(certificado);
    dados->Descricao.Midia = TMidiaCertificado::A3;

    gnutls_privkey_t chave = nullptr;
    if (gnutls_privkey_init(&chave) < 0)
        return nullptr;
    dados->Chave.reset(chave);
    TPedidoPin& pedidoPin = dados->Pin;
    gnutls_privkey_set_pin_function(chave, PedirPin, &pedidoPin);
    const QByteArray urlChave = UrlChavePrivada(url).toUtf8();
    const int resultado = gnutls_privkey_import_url(chave, urlChave.constData(), 0);
    if (resultado < 0) {
        if (pedidoPin.Cancelado)
            falha = Falha(RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0763"));
        else if (pedidoPin.Errado || resultado == GNUTLS_E_PKCS11_PIN_ERROR)
            falha = Falha(RecusaCertificado::SenhaNaoConfirmada, QStringLiteral("0762"), {dados->Descricao.Titular});
        else
            falha = Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0757"),
                          {modulo.isEmpty() ? NomeModuloPadrao() : modulo});
        return nullptr;
    }
    return std::make_unique<TChaveAssinatura>(std::move(dados));
}
