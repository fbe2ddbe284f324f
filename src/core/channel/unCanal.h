#pragma once
// What the rest of the system calls to reach the bank: the certificate of the
// signed-in party, the scratch folder of the senders, sending with the channel
// switch honoured, the download command, and the result codes of the transfer
// component turned into system messages.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/unDatas.h"
#include "base/unMensagem.h"
#include "base/unPastaExecucao.h"
#include "channel/unCertificadoDigital.h"

// The certificate of the signed-in party. A failed call leaves kind 0,
// number 0 and an empty text; a text that does not read as a registration
// keeps the text with kind 0 and number 0.
struct TRetInfoCert {
    int Resultado = 0;
    int Tipo = 0;        // 1 CNPJ, 2 CEI
    qint64 Numero = 0;
    QString Texto;
};

// Reads kind and number from a certificate text: characters 1-2 give the kind
// ("01", "02"), the number is characters 3-16 (kind 1) or 5-16 (kind 2).
TRetInfoCert InterpretarCertificado(const QString& texto);
TRetInfoCert ObterInfoCert();

// True when the certificate belongs to the given registration and is valid
// now. A failed call shows prefixo + "0261" (with what the component says
// about it, when it says anything); another registration shows prefixo +
// "0380"; a certificate expired or not yet valid, prefixo + "0750" with its dates.
bool ValidarCertificado(const QString& prefixo, int tipo, qint64 numero);

// The text of a certificate refusal's message (empty when it has none).
QString TextoFalhaCertificado(const TFalhaCertificado& falha);

// How many days before its end a certificate is announced at start-up.
inline constexpr int DiasAvisoValidade = 30;
// At start-up: announces a certificate that expires within DiasAvisoValidade
// days ("990751"), or that is out of its validity ("990750"). True when it
// announced something.
bool AvisarValidadeCertificado();

// A scratch folder of this run below the component's folder + "/DALK/TEMP"
// (created when missing), removed with the object. Shows prefixo + "0227"
// and answers null when the component has no folder or the scratch folder
// cannot be created; LogErro.log names the folder.
std::unique_ptr<TPastaExecucao> PastaTemporaria(const QString& prefixo);

struct TRetEnvio {
    int Resultado = 0;
    QString DataEnvio;  // "dd/mm/yyyy hh:nn:ss"
    QString Protocolo;  // as the component returned it

    // The send's moment; DataNula when the component's text is not one.
    TDateTime Momento() const;
};

// Hands a file to the bank (tipoArquivo "GER", "GES" or "GEP"). With the
// channel switch at "N" nothing is sent: result 0, the current moment as the
// send date, and "123456" + the moment as "yyyymmddhhnnsszzz" as the protocol;
// the component may answer the file offline (ResponderOffline).
TRetEnvio EnviarArquivoBanco(const QString& arquivo, const QString& tipoArquivo);

// "0157" ... "0173" for the send refusals 1 to 17; empty for any other result.
QString CodigoMensagemEnvio(int resultado);
// Shows prefixo + the refusal's code as an error; false (nothing shown) when
// the result has no common message.
bool MostrarRecusaEnvio(const QString& prefixo, int resultado);

struct TMensagemRecebimento {
    QString Codigo;  // with its prefix: "RA0006"
    TTipoMensagem Tipo;
};
// The message of a download result (0 to 11); none above 11.
std::optional<TMensagemRecebimento> MensagemRecebimento(int resultado);

// How many files of a mailbox type ("GRP", "GRS", "GRR") wait for their import.
using TContagemAguardando = std::function<int(const QString& tipoCaixa)>;

// The download command: checks the certificate against the responsible
// party's registration (prefix "FE"), asks the component to fetch what waits
// at the bank and shows the outcome. Answers the component's result, or
// nothing when the certificate check stopped it. RA0706 counts by
// `aguardando` (by default, every file the mailbox lists).
std::optional<int> ReceberArquivos(int tipo, qint64 numero, const TContagemAguardando& aguardando = {});
