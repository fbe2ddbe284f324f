#include "channel/unComponenteTransferencia.h"

#include "channel/unCanal.h"

namespace {

// What a program that installed no component reaches: every function fails
// as the bank's component does when it is missing.
class TComponenteAusente : public TComponenteTransferencia {
public:
    int EnviarDALK(const QString&, QString&, QString&, const QString&, const QString&) override { return 17; }
    int ReceberDALK(const QString&) override { return 11; }
    int ConsultarDALK(QStringList&, const QByteArray&, int, const QString&) override { return 1; }
    int ObterArqMsgDALK(qint64, QByteArray&, const QString&) override { return 1; }
    int ExcluirDALK(qint64, const QString&) override { return 1; }
    int ObterInfoCertDALK(QString&) override { return 1; }
    QString Caminho() const override { return {}; }
};

std::unique_ptr<TComponenteTransferencia>& Instancia()
{
    static std::unique_ptr<TComponenteTransferencia> instancia;
    return instancia;
}

}  // namespace

void TComponenteTransferencia::ResponderOffline(const QString&, const QString&) {}

TDadosCertificado TComponenteTransferencia::DadosCertificado(TFalhaCertificado& falha)
{
    QString texto;
    if (ObterInfoCertDALK(texto) != 0) {
        falha = Falha(RecusaCertificado::NaoEncontrado, QString());
        return {};
    }
    const TRetInfoCert info = InterpretarCertificado(texto);
    TDadosCertificado dados;
    dados.Tipo = info.Tipo;
    dados.Numero = info.Numero;
    return dados;
}

TEscolhaCertificado TComponenteTransferencia::CertificadoEscolhido() const
{
    return {};
}

TFalhaCertificado TComponenteTransferencia::EscolherCertificado(const TEscolhaCertificado&)
{
    return Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0770"));
}

bool TComponenteTransferencia::Demonstracao() const
{
    return false;
}

TFalhaCertificado TComponenteTransferencia::CriarCertificadoDemonstracao(int, qint64, const QString&, const QString&,
                                                                         QString&)
{
    return Falha(RecusaCertificado::NaoEncontrado, QStringLiteral("0770"));
}

TComponenteTransferencia& NuxDALK()
{
    static TComponenteAusente ausente;
    auto& instancia = Instancia();
    return instancia ? *instancia : ausente;
}

std::unique_ptr<TComponenteTransferencia> InstalarNuxDALK(std::unique_ptr<TComponenteTransferencia> novo)
{
    auto anterior = std::move(Instancia());
    Instancia() = std::move(novo);
    return anterior;
}
