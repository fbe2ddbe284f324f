#pragma once
// "Saldo Base para Fins Rescisórios": the bank accounts of one employment
// link, from which the user chooses those that make up the rescission
// balance shown on the worker screen. Matched accounts ("SIM") always count
// and cannot be chosen; unmatched ones ("NÃO") are added when chosen.
// Messages carry the worker screen's prefix, "40".

#include <QDialog>
#include <QList>
#include <optional>

#include "registry/unDadosComplementares.h"

class QPushButton;
class TSortStringGrid;

class TfrmSaldoRecisorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSaldoRecisorio(const TChaveVinculo& chave, QWidget* pai = nullptr);

    // Shows the window modally; the chosen balance, or nothing when it was
    // closed without a choice.
    static std::optional<double> Escolher(const TChaveVinculo& chave, QWidget* pai = nullptr);

    // "&Selecionar": the sum of the matched accounts and of the chosen
    // unmatched ones; closes when the choice is accepted.
    bool Selecionar();
    std::optional<double> Resultado() const { return m_resultado; }
    const QList<DadosComplementares::TContaSaldo>& Contas() const { return m_contas; }

    TSortStringGrid* grdContas = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnFechar = nullptr;

    static inline const QString PrefixoMensagens = QStringLiteral("40");

private:
    QList<int> Escolhidas() const;

    QList<DadosComplementares::TContaSaldo> m_contas;
    std::optional<double> m_resultado;
};
