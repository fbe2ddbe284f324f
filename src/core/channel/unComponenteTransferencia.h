#pragma once
// The bank's transfer component: the six functions through which files reach
// and leave the bank. The rest of the system reaches it through NuxDALK(); each
// program installs the component it uses at start-up (this machine has the
// local stand-in, which keeps a mailbox in a folder). Calls block the caller
// (they run on the UI thread).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "channel/unCertificadoDigital.h"
#include "channel/unEscolhaCertificado.h"

class TComponenteTransferencia {
public:
    virtual ~TComponenteTransferencia() = default;

    // Hands a file to the bank. tipoArquivo: "GER" termination file, "GES"
    // balance request, "GEP" resend request; sistema: "DALK".
    // 0 = sent: dataEnvio gets "dd/mm/yyyy hh:nn:ss", protocolo the protocol code
    // without dots. Any other value = refused.
    virtual int EnviarDALK(const QString& arquivo, QString& dataEnvio, QString& protocolo,
                           const QString& tipoArquivo, const QString& sistema) = 0;

    // Asks the component to fetch what waits at the bank. 0..11 (see unCanal.h).
    virtual int ReceberDALK(const QString& sistema) = 0;

    // Fills `lista` with triples (identifier, file name, generation date
    // "dd/mm/yyyy") of the mailbox files of one type ("GRS", "GRR", "GRP").
    // 0 = listed, 1 = failure, 999 = no file.
    virtual int ConsultarDALK(QStringList& lista, const QByteArray& tipoArquivo, int modo,
                              const QString& caixa) = 0;

    // The content of one mailbox file, byte for byte. 0 = fetched; 1, 999 = failures.
    // Identifiers are 64-bit: a mailbox that has seen many files never wraps.
    virtual int ObterArqMsgDALK(qint64 identificador, QByteArray& conteudo, const QString& caixa) = 0;

    // Removes a file from the mailbox; callers ignore the result.
    virtual int ExcluirDALK(qint64 identificador, const QString& caixa) = 0;

    // The certificate of the signed-in party. 0 = `certificado` holds its text.
    virtual int ObterInfoCertDALK(QString& certificado) = 0;

    // The component's installation folder; the scratch folder of the senders
    // lies below it. Empty when the component is not installed.
    virtual QString Caminho() const = 0;

    // With the channel switch at "N" no file reaches the component; one that
    // can answer without the bank does it here, into the fixed files that the
    // offline loads read. The bank's own component does nothing.
    virtual void ResponderOffline(const QString& arquivo, const QString& tipoArquivo);

    // ---- The certificate it signs with -----------------------------------------
    // The signed-in party's certificate as the component reads it: holder,
    // registration, validity, medium. Empty, with the reason in `falha`, when
    // there is none. A component that tells only the certificate's text gives
    // the registration read from ObterInfoCertDALK and nothing more.
    virtual TDadosCertificado DadosCertificado(TFalhaCertificado& falha);
    // The certificate chosen to sign (the file, or the token and the
    // certificate on it); empty when none.
    virtual TEscolhaCertificado CertificadoEscolhido() const;
    // Opens the certificate (an A1's password asked through the presenter; an
    // A3 read from its token, the PIN left for when it signs), checks that it
    // carries an ICP-Brasil registration and keeps the choice, never the
    // password. A component that takes its certificate elsewhere refuses.
    virtual TFalhaCertificado EscolherCertificado(const TEscolhaCertificado& escolha);

    // ---- The demonstration bank ----------------------------------------------------
    // True for a bank that runs on this machine and answers by itself.
    virtual bool Demonstracao() const;
    // Issues an A1 for the registration from the demonstration bank's own
    // authority, protected by `senha`, keeps it owner-only and chooses it;
    // `arquivo` gets where it was kept.
    virtual TFalhaCertificado CriarCertificadoDemonstracao(int tipo, qint64 numero, const QString& titular,
                                                           const QString& senha, QString& arquivo);
};

// The component in use. Until one is installed, a component that is not
// there: every call fails and it has no folder.
TComponenteTransferencia& NuxDALK();
// Installs a component and returns the previous one (null when none had been
// installed), so that a test can put it back.
std::unique_ptr<TComponenteTransferencia> InstalarNuxDALK(std::unique_ptr<TComponenteTransferencia> novo);
