#pragma once
// The listings of files sent to the bank: termination files (types 3 and 9),
// resend requests (type 6) and balance requests (type 7).

#include <QList>
#include <memory>
#include <optional>

#include "persistence/unTResultSet.h"
#include "uRelPadrao.h"

// What the files-sent window hands to its listing.
struct TFiltroEnvio {
    int TipoArquivo = 3;
    QString Protocolo;                       // without dots; empty: every protocol of the type
    QString Ordem;                           // may be empty
    std::optional<QList<qint64>> Empresas;   // absent: every employer of the protocol
};

class TRelArquivosEnviados : public TRelPadrao {
public:
    TRelArquivosEnviados();
    bool Carregar(const TFiltroEnvio& filtro);
    bool Imprimir(const TFiltroEnvio& filtro, QObject* dono = nullptr);  // nothing: RE0086
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TResultSet> m_dados;
    QString m_dataEnvio;
    QString m_protocolo;
};

class TRelArqSolicitaReenvio : public TRelPadrao {
public:
    TRelArqSolicitaReenvio();
    bool Carregar(const TFiltroEnvio& filtro);
    bool Imprimir(const TFiltroEnvio& filtro, QObject* dono = nullptr);  // nothing: a message box
    std::optional<TPlanilha> Planilha() override;

protected:
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TResultSet> m_dados;
    QString m_responsavel;
};

class TRelArqSolicitaSaldo : public TRelPadrao {
public:
    TRelArqSolicitaSaldo();
    bool Carregar(const TFiltroEnvio& filtro);
    bool Imprimir(const TFiltroEnvio& filtro, QObject* dono = nullptr);  // nothing: a message box
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TResultSet> m_dados;
    QString m_protocolo;  // of the first row, on every page
    QString m_dataEnvio;
};

// "Não há dados para gerar o relatório", in its own box.
void SemDadosParaRelatorio();
