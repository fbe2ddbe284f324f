#pragma once
// The resend request: the employer asks the bank to send again the
// processed-guides file of some guides. The request file "DALKRE" + moment +
// ".GRF" (with its ".GR1") holds a header, one line per guide and a trailer,
// 90 characters a line, the trailer without a line end. It is sent as file
// type "GEP" and recorded as a protocol with one send row per guide; both
// files are deleted afterwards.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/unDatas.h"
#include "files/UnArquivo.h"

class TResponsavel;
class TResultSet;

// One guide of the request.
struct TGuiaReenvio {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    TDateTime Pagamento = DataNula;
    QString LinhaDigitavel;  // 48 digits: four blocks of 11, each followed by its check digit

    // The 44-digit bar code: the four blocks without their check digits.
    QString CodigoBarras() const;
};

// A guide the register keeps from a termination file sent to the bank, as
// the request screen offers it for picking.
struct TGuiaArmazenada {
    TGuiaReenvio Guia;
    QString RazaoSocial;
    TDateTime Envio = DataNula;          // when its file was sent
    TDateTime Processamento = DataNula;  // when the bank processed it (null: not yet)
};

// The outcome of checking one guide typed by the user.
struct TVerificacaoGuia {
    enum Campo { Nenhum, Inscricao, TipoInscricao, Pagamento, LinhaDigitavel };
    QString Codigo;           // four digits; empty when the guide is accepted
    Campo Foco = Nenhum;      // the field to correct
    int Parte = 0;            // for LinhaDigitavel: the part (0-7) to correct
    TGuiaReenvio Guia;        // filled when accepted
};

// What the bank returned for a sent request.
struct TEnvioReenvio {
    QString Protocolo;              // without dots
    TDateTime DataEnvio = DataNula;
    QString Controle;               // the header's control number
    QString Certificado;
};

class TSolicitacaoReenvio : public TArquivo {
public:
    static constexpr int TamanhoLinha = 90;
    static const QString DescricaoArquivo;  // DE_ARQUIVO of the protocol and of the refusals' kind

    TSolicitacaoReenvio();
    ~TSolicitacaoReenvio() override;

    void Inicializar() override;
    void Limpar() override;

    // The checks of a typed guide, in the screen's order. `inscricao` is the
    // number's digits as typed; `partes` the eight parts of the typable line
    // (four blocks of 11 digits, each followed by its check digit).
    static TVerificacaoGuia VerificarGuia(int tipoInscricao, const QString& inscricao, TDateTime pagamento,
                                          const QStringList& partes, const QList<TGuiaReenvio>& lista);

    // The guides of a sent file as its send rows hold them (those with a
    // typable line), in row order: what a resend of that file asks for.
    static QList<TGuiaReenvio> GuiasProtocolo(const QString& protocolo);
    // Every guide of the termination files sent (each typable line once), by
    // employer name and newest file first.
    static QList<TGuiaArmazenada> GuiasArmazenadas();
    // The eight parts of a typable line of 48 digits (or of the one a 44-digit
    // bar code gives), as the screen's fields hold them; empty otherwise.
    static QStringList PartesLinhaDigitavel(const QString& digitos);

    // Positions 1-54 of the header.
    static QString InicioCabecalho(int tipoInscricao, qint64 inscricao, const QString& nome, TDateTime data);
    // Every line of the request, the header's control number given. Empty
    // when a value does not fit its field (never cut to fit).
    static QStringList MontarLinhas(const QString& inicioCabecalho, const QString& controle,
                                    const QList<TGuiaReenvio>& guias);
    // The file's bytes: Windows-1252, CR LF after every line but the last.
    static QByteArray Conteudo(const QStringList& linhas);
    // The protocol and one send row per guide, all or nothing. False on a
    // database error (logged).
    static bool RegistrarEnvio(const TEnvioReenvio& envio, const QList<TGuiaReenvio>& guias);

    // The whole request: certificate, files, sending, protocol and rows, files
    // deleted, every outcome shown with the "SP" prefix. True when the bank
    // accepted it and it was recorded (SP0005 shown).
    bool Solicitar(const QList<TGuiaReenvio>& guias);

    TResponsavel& Responsavel() { return *m_responsavel; }
    QString ProtocoloEnviado;  // of the last accepted request
    QString ArquivoEnviado;    // path of the last request file written (deleted after sending)

private:
    // A guide from a send row read as type, registration, payment date and
    // typable line (or bar code); false when the code is not one.
    static bool LerGuia(const TResultSet& dados, TGuiaReenvio& guia);
    bool Enviar(const QString& pasta, const QList<TGuiaReenvio>& guias);
    void RegistrarRecusa(int mensagem, const QString& dataEnvio);

    std::unique_ptr<TResponsavel> m_responsavel;
};
