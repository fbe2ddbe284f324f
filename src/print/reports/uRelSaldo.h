#pragma once
// The balance listings: occurrences the bank reported on the accounts, an
// employer's balances, and one worker's balance.

#include <memory>
#include <optional>

#include "business/unNegocioVinculo.h"
#include "persistence/unTResultSet.h"
#include "uRelPadrao.h"

class TContaSaldoTrabalhador;
class TEmpresa;

class TRelOcorrenciaSaldo : public TRelPadrao {
public:
    TRelOcorrenciaSaldo();
    // Every link (no key) or the current link.
    bool Carregar(const std::optional<TChaveVinculo>& vinculo);
    // True when something was printed. Nothing for all links: RE0086; for
    // the current link nothing is shown (the caller tells).
    bool Imprimir(const std::optional<TChaveVinculo>& vinculo, QObject* dono = nullptr);
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    struct TGrupo {
        QString Empresa;
        QString CodigoTirva;
        QString Ocorrencia;
        bool TemLinhas = false;
    };
    std::unique_ptr<TResultSet> m_dados;
    QString m_responsavel;
    TGrupo m_grupo;
};

class TRelSaldoEmpresa : public TRelPadrao {
public:
    TRelSaldoEmpresa();
    ~TRelSaldoEmpresa() override;
    bool Carregar(const QString& tipo, const QString& numero, const QString& ordem);
    bool Imprimir(const QString& tipo, const QString& numero, const QString& ordem, QObject* dono = nullptr);
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TContaSaldoTrabalhador> m_contas;
    QString m_empresa;
    QString m_codigoTirva;
    int m_tipo = 0;
    qint64 m_numero = 0;
    QString m_razaoSocial;
};

// The texts of the balance consultation's current account.
struct TDadosSaldoTrabalhador {
    QString InscricaoEmpresa;
    QString NomeEmpresa;
    QString Saldo;            // reais, as a number text ("1234.5")
    QString NumeroTrabalhador;
    QString Categoria;
    QString Admissao;         // dd/mm/yyyy
    QString NomeTrabalhador;
    QString Pis;
    QString CreditoJuros;     // dd/mm/yyyy
    QString NumeroEmpresa;
};

class TRelSaldoTrabalhador : public TRelPadrao {
public:
    TRelSaldoTrabalhador();
    void Imprimir(const TDadosSaldoTrabalhador& dados, QObject* dono = nullptr);
    void Definir(const TDadosSaldoTrabalhador& dados) { m_dados = dados; }
    std::optional<TPlanilha> Planilha() override;

protected:
    void MontarCorpo(TCompositor& c) override;

private:
    TDadosSaldoTrabalhador m_dados;
};
