#pragma once
// The identification-key occurrences the bank returned for one file:
// accepted or rejected movements, per employer, with their workers.

#include <memory>

#include "reports/unDadosListagens.h"
#include "uRelPadrao.h"

class TRelOcorrenciaChaveIdentificacao : public TRelPadrao {
public:
    TRelOcorrenciaChaveIdentificacao();
    // The query step; answers whether anything was found.
    bool Consultar(const QList<Listagem::TSelecaoEmpresa>& empresas,
                   const QList<Listagem::TSelecaoTrabalhador>& trabalhadores, bool arquivoInteiro,
                   const QString& ordem);
    bool Imprimir(QObject* dono = nullptr);
    std::optional<TPlanilha> Planilha() override;

protected:
    void MontarCorpo(TCompositor& c) override;

private:
    std::unique_ptr<TResultSet> m_dados;
    QString m_estado;
};
