#pragma once
// The files sent to the bank: the protocol list ("Controle de Envio") with the
// state of each answer, and the details of one protocol ("Detalhes") with its
// companies and, for a company, its workers. Excluir removes a protocol,
// Imprimir prints its listing, Nova Transmissão sends a termination file again.

#include <QDialog>
#include <functional>
#include <memory>

#include "base/unDatas.h"
#include "channel/unLocalizarEnvio.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TProtocolo;
class TSortStringGrid;

class TfrmArquivosEnviadosCx : public QDialog {
    Q_OBJECT
public:
    explicit TfrmArquivosEnviadosCx(QWidget* pai = nullptr);
    ~TfrmArquivosEnviadosCx() override;

    // Loads the protocols; false when there is none (AE0310 shown).
    bool CarregarProtocolos();
    // Opens the details of the selected protocol; false when it fell back to the list.
    bool MostrarDetalhes();
    bool MostrarTrabalhadores();
    void Excluir();
    void Imprimir();
    void NovaTransmissao();
    // "&Localizar": asks the key for the page in view (a protocol, a
    // registration or a PIS on the list; a company on its tab; a worker on
    // its tab) and finds it.
    void Localizar();
    // Finds a tagged key ("PROTOCOLO-", "INSCRICAO-", "RAZAO-", "PIS/PASEP-",
    // "NOME-"): a protocol in the list; a registration or a PIS in the loaded
    // grid and, when not there, in every sent file, opening the protocol,
    // company and worker found. False, with its message, when not found.
    bool LocalizarChave(const QString& chave);

    // The key dialogs and the file choice; tests put their answers here.
    std::function<QString(int pagina)> PerguntarChave;  // 0 list, 1 companies, 2 workers
    std::function<int(const QList<LocalizarEnvio::TEnvioLocalizado>&)> EscolherEnvio;

    enum Coluna {
        ColStatus, ColTipo, ColArquivo, ColData, ColProtocolo, ColChave, ColRetorno, ColValido, ColCertificado,
        ColIdentificador
    };

    TSortStringGrid* Protocolos() const { return m_protocolos; }
    TSortStringGrid* Empresas() const { return m_empresas; }
    TSortStringGrid* Trabalhadores() const { return m_trabalhadores; }
    QTabWidget* Paginas() const { return m_paginas; }
    QTabWidget* Abas() const { return m_abas; }
    QPushButton* BotaoNovaTransmissao() const { return m_nova; }
    QPushButton* BotaoExcluir() const { return m_excluir; }
    QPushButton* BotaoImprimir() const { return m_imprimir; }

private:
    int Selecionada(TSortStringGrid* grade) const;
    QString ProtocoloSelecionado() const;  // without dots
    TDateTime EnvioSelecionado() const;
    int TipoSelecionado() const;
    // The bank answered the selected file and accepted it.
    bool SelecionadoProcessado() const;
    void AtualizarComandos();
    void AoMudarPagina(int pagina);
    void AoMudarAba(int aba);
    // The details' heading: the protocol and, for guides, the selected company's guide.
    void MostrarCabecalho();
    bool SelecionarProtocolo(const QString& protocolo, TDateTime envio);
    bool LocalizarNaGrade(TSortStringGrid* grade, int coluna, const QString& valor, bool numero);
    bool LocalizarEnviado(bool porPis, qint64 numero);

    std::unique_ptr<TProtocolo> m_protocolo;
    QString m_protocoloCarregado;
    QString m_empresaCarregada;
    bool m_mudando = false;

    QTabWidget* m_paginas;
    QTabWidget* m_abas;
    TSortStringGrid* m_protocolos;
    TSortStringGrid* m_empresas;
    TSortStringGrid* m_trabalhadores;
    QLabel* m_detalhe;
    QPushButton* m_localizar;
    QPushButton* m_nova;
    QPushButton* m_excluir;
    QPushButton* m_imprimir;
    QPushButton* m_fechar;
};

// The menu command "Arquivos Enviados à TIRVA".
void AbrirArquivosEnviados(QWidget* pai);
