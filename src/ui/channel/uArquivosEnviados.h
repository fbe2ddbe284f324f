#pragma once
// The files sent to the bank: the protocol list ("Controle de Envio") with the
// state of each answer, and the details of one protocol ("Detalhes") with its
// companies and, for a company, its workers. Excluir removes a protocol,
// Imprimir prints its listing, Nova Transmissão sends a termination file again.

#include <QDialog>
#include <memory>

#include "unDatas.h"

class QLabel;
class QLineEdit;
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
    // Looks the text up in the grid in view: a protocol, a company or a worker.
    void Localizar(const QString& texto);

    enum Coluna { ColStatus, ColTipo, ColArquivo, ColData, ColProtocolo, ColChave, ColRetorno, ColValido, ColCertificado };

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
    void AtualizarComandos();
    void AoMudarPagina(int pagina);
    void AoMudarAba(int aba);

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
    QLineEdit* m_busca;
    QPushButton* m_localizar;
    QPushButton* m_nova;
    QPushButton* m_excluir;
    QPushButton* m_imprimir;
    QPushButton* m_fechar;
};

// The menu command "Arquivos Enviados à TIRVA".
void AbrirArquivosEnviados(QWidget* pai);
