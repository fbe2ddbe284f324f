#pragma once
// Protocol of a file handed to the bank (SFGTBG13_PROTOCOLO), with the send
// rows per employer (SFGTBG15) and per link (SFGTBG16) and the stored lines
// of a sent termination file (SFGTBG14). A generated file is recorded under a
// provisional key before it is sent and re-keyed when the bank accepts it.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "business/unNegocio.h"

class TProtocolo : public TNegocio {
public:
    // Key under which a generated file is recorded until the bank answers.
    static const QString ProtocoloProvisorio;         // "XX"
    static TDateTime DataProvisoria();                // 01/01/2004 00:00

    TProtocolo();
    explicit TProtocolo(TDBUtils* conexao);
    ~TProtocolo() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    bool Incluir();
    // The protocol of a request the bank received: the object takes the
    // send's key, moment, control number and certificate, and the file kind
    // from its description; then Incluir.
    bool IncluirEnviado(const QString& protocolo, TDateTime dataEnvio, const QString& controle,
                        const QString& certificado, const QString& descricaoArquivo);
    bool Alterar();
    void Excluir();  // raises on a database error
    // Records the protocol under the provisional key; false when any row is
    // already under that key (left by an earlier run) or on a database error.
    bool IncluirProvisorio();
    // Moves the provisional protocol, its stored lines and its send rows to the
    // object's key, in one transaction (the caller's, when it has one). False
    // when there is no provisional protocol, on any database error, or when a
    // row is left under the provisional key.
    bool ConfirmarProvisorio();
    bool GravarLinha(int numero, const QString& linha);

    // Optional columns are written only when given: a name or bar code not
    // blank, a total not 0, a date greater than 0.
    bool IncluirEnvioEmpresa(const QString& protocolo, int tipoInscricao, TDateTime dataRecolhimento,
                             const QString& codigoBarras, double total, const QString& nome, qint64 inscricao,
                             TDateTime dataEnvio);
    bool AlterarEnvioEmpresa(const QString& protocolo, int tipoInscricao, TDateTime dataRecolhimento,
                             const QString& codigoBarras, double total, const QString& nome, qint64 inscricao,
                             TDateTime dataEnvio);
    bool IncluirEnvioEmpregado(const QString& protocolo, int tipoInscricao, double total,
                               const QString& codigoMovimentacao, TDateTime dataMovimentacao, const QString& nome,
                               qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                               TDateTime dataEnvio);
    // Writes to every employer row of this protocol the sum of its links'
    // totals. True when at least one employer was updated; raises on error.
    bool TotalizarEmpresas();

    void ListarPorTipos(const QList<int>& tipos);
    bool CarregarPorIdentificador();
    bool CarregarPorProtocolo();
    // Marks the protocol of NU_IDENTIFICADOR_ARQUIVO as answered: accepted or
    // refused, on the given date (the server's date when none is given).
    bool ValidarPorIdentificador(bool aceito, TDateTime dataRetorno = DataNula);
    // Marks as answered, with the server's date, the protocol that sent the
    // guide of that typable line and every request to resend it still waiting
    // for its answer; each protocol once for the life of the object.
    bool ValidarPorCodigoBarras(const QString& codigoBarras);
    bool GravarDataProcessamento(const QString& codigoBarras, TDateTime data);

    std::unique_ptr<TResultSet> ConsultarEmpresas(const QString& protocolo);
    std::unique_ptr<TResultSet> ConsultarEmpregados(const QString& protocolo, qint64 inscricao);

    // Ten-digit control code of a sent file, from its last-write time (local,
    // to the minute); empty when the file does not exist.
    static QString CodigoControleArquivo(const QString& arquivo);
    static QString CodigoControle(const QDateTime& momento);
    // Writes the code of nome + ".GRF" as the only line of nome + ".GR1".
    bool GravarArquivoControle(const QString& nomeSemExtensao);

    QString CO_PROTOCOLO;
    TDateTime DT_ENVIO_PROTOCOLO = DataNula;
    QString DE_ARQUIVO;
    int NU_ARQUIVO = 0;
    QString NU_IDENTIFICADOR_ARQUIVO;
    QString CO_CERTIFICADO_DIGITAL;
    TDateTime DT_RETORNO_PROTOCOLO = DataNula;
    QString IC_ARQUIVO_VALIDO;

private:
    QString CondicaoChave(const QString& prefixo = QString()) const;
    TDateTime DataServidor();
    // Rows under the provisional key in the protocol table and its three dependents.
    qint64 LinhasProvisorias();

    QSet<QString> m_validados;  // protocols ValidarPorCodigoBarras has marked
};
