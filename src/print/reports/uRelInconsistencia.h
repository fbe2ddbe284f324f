#pragma once
// The inconsistencies found while loading a file (payroll, balance, key
// occurrences, processed guides) and while closing, per employer.

#include <memory>

#include "uRelPadrao.h"

class TInconsistencia;
class TResponsavel;

class TRelInconsistencia : public TRelPadrao {
public:
    // The file kind: 1, 2, 4 or 5.
    explicit TRelInconsistencia(int tipo);
    ~TRelInconsistencia() override;
    bool Carregar();  // false: nothing recorded
    bool Imprimir(QObject* dono = nullptr);
    static QString LinhaTipo(int tipo);
    std::optional<TPlanilha> Planilha() override;

protected:
    TRelInconsistencia(int tipo, const TFormatoPagina& formato);
    void CabecalhoListagem(TCompositor& c) override;
    void MontarCorpo(TCompositor& c) override;
    virtual bool Fechamento() const { return false; }

    int m_tipo;
    std::unique_ptr<TInconsistencia> m_registros;
    QString m_responsavel;
    bool m_carregado = false;
};

class TRelInconsistenciaFechamento : public TRelInconsistencia {
public:
    TRelInconsistenciaFechamento();
    ~TRelInconsistenciaFechamento() override;
    // Loads the closing records and answers whether there are any.
    bool Carregar();
    // Loads first when Carregar was not called.
    bool Imprimir(QObject* dono = nullptr);

protected:
    bool Fechamento() const override { return true; }
};
