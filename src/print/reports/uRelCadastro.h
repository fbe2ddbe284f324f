#pragma once
// The register listings: the employers in the database, the workers with
// their links, and the confirmed registration changes.

#include <QList>
#include <memory>
#include <optional>

#include "persistence/unTResultSet.h"
#include "uRelPadrao.h"

class TEmpresa;
class TResponsavel;

class TRelEmpresas : public TRelPadrao {
public:
    TRelEmpresas();
    ~TRelEmpresas() override;
    bool Carregar();   // false: no employer
    bool Imprimir(QObject* dono = nullptr);
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TEmpresa> m_empresas;
};

class TRelTrabalhadores : public TRelPadrao {
public:
    // The chosen employers' registration numbers, or every employer.
    TRelTrabalhadores(QList<qint64> empresas, bool todas);
    bool Carregar(const QString& ordem);  // false: nothing to print
    bool Imprimir(const QString& ordem, QObject* dono = nullptr);
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    QList<qint64> m_empresas;
    bool m_todas;
    std::unique_ptr<TResultSet> m_dados;
    QString m_empresaAtual;
};

class TRelAlteracaoCadastral : public TRelPadrao {
public:
    TRelAlteracaoCadastral();
    bool Carregar();
    bool Imprimir(QObject* dono = nullptr);
    std::optional<TPlanilha> Planilha() override;

protected:
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TResultSet> m_dados;
    QString m_empresa;
    QString m_codigoEmpresa;
};
