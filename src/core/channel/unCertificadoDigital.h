#pragma once
// The digital certificate with which the responsible party signs what it
// sends to the bank, read as ICP-Brasil's certificate profile lays it down:
// the holder's registration is in the subjectAltName, in otherName fields of
// digits ("nas 14 posições" / "nas 12 posições"), all zeros when the holder
// has none:
//   2.16.76.1.3.3  CNPJ of a company (14 digits)
//   2.16.76.1.3.7  CEI of a company (12 digits)
//   2.16.76.1.3.6  CEI of a person (12 digits)
// From it comes the certificate text the component reports: "01" and the
// 14-digit CNPJ, or "0200" and the 12-digit CEI.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Where the certificate and its key are: an A1 file (PKCS#12, with a
// password) or an A3 token or smart card (PKCS#11, with a PIN).
enum class TMidiaCertificado { Nenhuma, A1, A3 };
QString NomeMidia(TMidiaCertificado midia);  // "A1", "A3", "" for none

namespace OidIcpBrasil {
inline constexpr char ResponsavelPessoaJuridica[] = "2.16.76.1.3.4";
inline constexpr char NomeResponsavel[] = "2.16.76.1.3.2";
inline constexpr char CNPJ[] = "2.16.76.1.3.3";
inline constexpr char CEIPessoaJuridica[] = "2.16.76.1.3.7";
inline constexpr char CEIPessoaFisica[] = "2.16.76.1.3.6";
}  // namespace OidIcpBrasil

struct TDadosCertificado {
    QString Titular;  // the subject's common name
    QString Emissor;  // the issuer's common name
    QString Serie;    // serial number, hexadecimal
    int Tipo = 0;     // 1 CNPJ, 2 CEI; 0 when the ICP-Brasil fields carry neither
    qint64 Numero = 0;
    QDateTime ValidoDe;   // UTC
    QDateTime ValidoAte;  // UTC
    bool Autoridade = false;  // a certification authority's own certificate
    TMidiaCertificado Midia = TMidiaCertificado::Nenhuma;
    QByteArray Der;

    bool Vazio() const { return Der.isEmpty(); }
    // "01" + CNPJ (14 digits) or "0200" + CEI (12 digits); empty without a registration.
    QString Texto() const;
    // "CNPJ 11.222.333/0001-81" or "CEI 123456789012"; empty without one.
    QString Registro() const;
    bool NaValidade(const QDateTime& momento) const;
    // The days left until it expires (negative once it has); counted on the
    // local calendar.
    qint64 DiasParaVencer(const QDateTime& momento) const;
};

// The two validity dates as the messages name them ("dd/mm/yyyy").
QString DataValidade(const QDateTime& momento);

// Reads a certificate from DER or PEM; empty when the bytes are none.
TDadosCertificado LerCertificado(const QByteArray& conteudo);
// The PEM text of a certificate given in DER.
QByteArray CertificadoPem(const QByteArray& der);

// Why a certificate could not be used: the send refusal the component
// answers with (its result code, which the callers turn into their messages)
// and the system message that says why, with its arguments.
struct TFalhaCertificado {
    int Resultado = 0;  // 0: no failure
    QString Mensagem;   // four digits, without prefix
    QStringList Argumentos;

    bool Falhou() const { return Resultado != 0; }
};

// The send refusals the certificate causes (the component's result codes).
namespace RecusaCertificado {
inline constexpr int NaoEncontrado = 2;   // none chosen, file or token missing
inline constexpr int Invalido = 3;        // not a certificate, no registration, out of validity, bad signature
inline constexpr int SenhaNaoConfirmada = 4;  // wrong password or PIN, or none given
inline constexpr int NaoAutorizado = 12;  // signed by another registration than the file's responsible party
inline constexpr int ErroPreparacao = 16; // the signature could not be made
}  // namespace RecusaCertificado

TFalhaCertificado Falha(int resultado, const QString& mensagem, const QStringList& argumentos = {});
