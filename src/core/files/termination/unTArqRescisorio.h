#pragma once
// The termination file of a closing: a header, per company a company record,
// the records of each participating link and a company trailer, and a file
// trailer; 533 characters per line. On the way it computes and stores every
// link, composes each company's bar code, records the provisional protocol,
// the send rows, the guide rows and every line, hands the file to the bank and
// confirms the protocol. Everything it writes to the database is one
// transaction, committed only when the bank has accepted the file.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "business/unNegocioVinculo.h"
#include "channel/unCanal.h"
#include "files/UnArquivo.h"
#include "files/unCodigoBarras.h"
#include "registry/unVinculo.h"

class TArqGuia;
class TTabelaAliquotas;
class TCalculo;
class TEmpresa;
class TProgresso;
class TProtocolo;
class TResponsavel;

// One balance complement of a link: its kind (1, 2, 3), competence and deposit.
struct TComplementoArquivo {
    int Numero = 0;
    int Ano = 0;
    int Mes = 0;
    double Deposito = 0;
};

// What a link's records carry, read for every participating link at once.
struct TDadosVinculoArquivo {
    TChaveVinculo Chave;
    QString NomeEmpresa;
    int TipoTomador = 0;
    qint64 InscricaoTomador = 0;
    TDateTime DataOpcao = DataNula;
    TDateTime DataMovimentacao = DataNula;
    TDateTime InicioAviso = DataNula;
    QString CodigoMovimentacao;
    int AvisoPrevio = 0;
    QString CBO;
    int HorasSemanais = 0;
    QString CodigoSaque;
    QString ReposicaoVagas;
    qint64 Banco = 0;
    qint64 Agencia = 0;
    qint64 Conta = 0;
    QString Consignado;
    QString NomeEmpregado;
    qint64 CTPS = 0;
    qint64 SerieCTPS = 0;
    TDateTime Nascimento = DataNula;
    int Sexo = 0;
    int GrauInstrucao = 0;
    qint64 CPF = 0;
    qint64 DDDCelular = 0;
    qint64 TelCelular = 0;
    TDateTime DataDissidio = DataNula;
    double ValorDissidio = 0;
    QString TipoPensao;
    double ValorPensao = 0;
    QString VagaPNE;
    qint64 DDDRecrutador = 0;
    qint64 TelRecrutador = 0;
    QString Email;
    QString CBOReposicao;
    bool AlteracaoCadastral = false;
    QList<TConsignado> Contratos;
    QList<TComplementoArquivo> Complementos;

    bool EhConsignado() const { return Consignado.trimmed() == QLatin1String("S"); }
};

// Counts and amounts (in centavos) of one company or of the whole file.
struct TTotaisRescisorio {
    int Registros40 = 0;
    int Registros42 = 0;
    int Registros44 = 0;
    int Registros45 = 0;
    int Registros46 = 0;
    qint64 Remuneracoes = 0;
    qint64 Depositos = 0;
    qint64 Jam = 0;
    qint64 Multas = 0;
    qint64 Contribuicoes = 0;
    qint64 MultasContribuicao = 0;
    qint64 SaldosRescisorios = 0;

    // What the company's guide collects: deposits, interest, fines,
    // contribution and fines on contribution.
    qint64 ValorGuia() const { return Depositos + Jam + Multas + Contribuicoes + MultasContribuicao; }
    void Somar(const TTotaisRescisorio& outro);
};

class TPastaExecucao;

class TArqRescisorio : public TArquivo {
public:
    // Results of the bank's send call with a handling of their own.
    static constexpr int EnvioAceito = 0;
    static constexpr int EnvioCanceladoNoComponente = 10;
    static constexpr int EnvioSemGravacao = 18;
    static constexpr int TamanhoLinha = 533;

    explicit TArqRescisorio(TDBUtils* conexao = nullptr);
    ~TArqRescisorio() override;

    void Inicializar() override;
    void Limpar() override;

    // The whole run; true when the bank accepted the file and everything was
    // committed. The reason of a failure is in the inconsistencies of kind 3
    // and in CodigoMensagem.
    bool Executar() override;
    bool Executar(TProgresso& progresso);

    // Records with the message number left in CodigoMensagem, through the
    // writer's own statement (its rows survive the run's roll-back).
    void RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                 const QString& tipoInscricaoResponsavel = QString(),
                                 const QString& inscricaoResponsavel = QString(),
                                 const QString& nomeResponsavel = QString(),
                                 const QString& tipoInscricaoEmpresa = QString(),
                                 const QString& inscricaoEmpresa = QString(),
                                 const QString& nomeEmpresa = QString(), const QString& pis = QString(),
                                 const QString& categoria = QString(), const QString& admissao = QString(),
                                 const QString& nomeEmpregado = QString()) override;

    // ---- What the caller may replace ------------------------------------------
    // The local clock: the generation moment, the file name and the seconds of
    // the bar codes.
    std::function<QDateTime()> Relogio;
    // Hands the saved ".GRF" to the bank; by default through the channel, on
    // the user-interface thread.
    std::function<TRetEnvio(const QString& arquivo)> Enviar;
    // Runs inside the run's transaction once the bank accepted the file and
    // the protocol was confirmed, with the links the file carried: the
    // closing's own changes, so that they commit (or fail) with it.
    std::function<void(const QList<TChaveVinculo>& vinculos)> AoAceitar;

    // ---- Outcome --------------------------------------------------------------
    int ResultadoEnvio = -1;
    QString DataEnvioTexto;
    QString ProtocoloTexto;
    QString CodigoProtocolo;     // the confirmed protocol (dots removed)
    QString CaminhoArquivo() const;   // the ".GRF" of the run
    QString CaminhoControle() const;  // its ".GR1"
    const TTotaisRescisorio& TotaisArquivo() const { return m_totaisArquivo; }
    // The bar code and digitable line given to each company, in file order.
    struct TGuiaGerada {
        int TipoInscricao = 0;
        qint64 Inscricao = 0;
        QString CodigoBarras;
        QString LinhaDigitavel;
        qint64 ValorCentavos = 0;
    };
    const QList<TGuiaGerada>& Guias() const { return m_guias; }

private:
    struct TEmpresaAtual;

    bool Gerar(TProgresso& progresso);
    bool GerarVinculos(TProgresso& progresso);
    bool GravarLinhasEArquivo();
    // Whether the file about to be handed over is the one this run wrote:
    // the same header (identification and control number) and length.
    bool ArquivoDesteFechamento() const;
    bool EnviarEConfirmar(TProgresso& progresso);
    // Drops the record of the file handed to the bank, if one was made.
    void EsquecerEnvioPendente();
    void Finalizar();

    void CarregarVinculos();
    bool AbrirEmpresa(const TDadosVinculoArquivo& dados);
    bool FecharEmpresa();
    bool EscreverVinculo(const TDadosVinculoArquivo& dados);
    void EscreverComplementos(const TDadosVinculoArquivo& dados, const QString& identificacao);
    bool VerificarVinculo(const TDadosVinculoArquivo& dados, double total);

    QString RegistroCabecalho();
    QString RegistroEmpresa(const TEmpresa& empresa) const;
    QString RegistroVinculo(const TDadosVinculoArquivo& dados, const QString& instituicao, const QString& contrato,
                            TDateTime dataContrato) const;
    QString RegistroValores(const QString& identificacao) const;
    QString RegistroTotalEmpresa(int tipo, qint64 inscricao, const TTotaisRescisorio& t) const;
    QString RegistroTotalArquivo(const TTotaisRescisorio& t) const;

    // Appends the sequence number; a line that is then not 533 characters
    // long is dropped with inconsistency 377. Answers the line's number (0
    // when dropped).
    int AdicionarLinha(const QString& semSequencia, const TDadosVinculoArquivo* dados);
    // The processed-guides object reads the line as the bank will.
    bool LerParaGuia(int numeroLinha);

    void RegistrarResponsavel(int mensagem, const QString& conteudo = QString());
    void RegistrarVinculo(const TDadosVinculoArquivo& dados, int mensagem, const QString& conteudo = QString());

    TDBUtils& Banco() const;

    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TProtocolo> m_protocolo;
    std::unique_ptr<TCalculo> m_calculo;
    std::unique_ptr<TArqGuia> m_guia;
    std::unique_ptr<TAlocadorSegundos> m_segundos;
    std::unique_ptr<TEmpresaAtual> m_empresa;
    QList<TDadosVinculoArquivo> m_vinculos;
    QString m_certificado;
    TDateTime m_pagamento = DataNula;
    QString m_placeholder;  // digitable line of the bar code of 44 nines
    TTotaisRescisorio m_totaisArquivo;
    QList<TGuiaGerada> m_guias;
    std::unique_ptr<TTabelaAliquotas> m_minimos;  // read on the first link
    std::unique_ptr<TPastaExecucao> m_pasta;      // where the run writes its ".GRF" and ".GR1"
    bool m_gravado = false;           // the ".GRF" was written
    bool m_enviado = false;           // the bank's send call answered
    QString m_identificadorPendente;  // recorded before the hand-over, until the commit
    bool m_falhaAposAceite = false;   // the bank holds the file, the run could not record it
};
