#include "movement/unCertificadoResponsavel.h"

#include "base/unUtilitarios.h"
#include "channel/unComponenteTransferencia.h"
#include "registry/unTResponsavel.h"

QString TResponsavelCertificado::Registro() const
{
    TDadosCertificado comoCertificado;
    comoCertificado.Tipo = Tipo;
    comoCertificado.Numero = Numero;
    return comoCertificado.Registro();
}

namespace CertificadoResponsavel {

std::optional<TResponsavelCertificado> Responsavel()
{
    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    const qint64 numero = responsavel.Inscricao.trimmed().toLongLong();
    if ((responsavel.TipoInscricao != 1 && responsavel.TipoInscricao != 2) || numero <= 0)
        return std::nullopt;
    return TResponsavelCertificado{responsavel.TipoInscricao, numero, responsavel.RazaoSocial.trimmed()};
}

bool DoResponsavel(const TDadosCertificado& certificado, const TResponsavelCertificado& responsavel)
{
    return certificado.Tipo == responsavel.Tipo && certificado.Numero == responsavel.Numero;
}

QString RegraSenha(const QString& senha, const QString& confirmacao)
{
    if (senha != confirmacao)
        return QStringLiteral("0766");
    if (senha.size() < 4)
        return QStringLiteral("0767");
    return {};
}

TFalhaCertificado CriarDemonstracao(const QString& senha, QString& arquivo)
{
    arquivo.clear();
    const std::optional<TResponsavelCertificado> responsavel = Responsavel();
    if (!responsavel)
        return Falha(RecusaCertificado::Invalido, QStringLiteral("0765"));
    return NuxDALK().CriarCertificadoDemonstracao(responsavel->Tipo, responsavel->Numero, responsavel->Nome, senha,
                                                 arquivo);
}

}  // namespace CertificadoResponsavel
