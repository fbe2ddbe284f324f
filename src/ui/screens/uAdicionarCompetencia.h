#pragma once
// "Adicionar Competência": the month, year and remuneration of one balance
// complement of a link. "&Salvar" checks them against the link and closes,
// handing the competence and the remuneration back; "&Cancelar" closes
// without them. For an alteration the competence is fixed and only the
// remuneration changes. A month or year typed whole (an item no other
// continues: "03", "2015") moves on to the next field, as in the entry frames.

#include <QDialog>
#include <QString>

#include "registry/unDadosComplementares.h"

class QPushButton;
class TComboBoxPesqRef;
class TEdicaoMoeda;

class TfrmAdicionarCompetencia : public QDialog {
    Q_OBJECT
public:
    // numero: the complement kind; prefixo: the messages' prefix of its tab.
    TfrmAdicionarCompetencia(const TChaveVinculo& chave, int numero, const QString& prefixo,
                             QWidget* pai = nullptr);

    // Alteration of a recorded complement: its competence shown and locked.
    void DefinirAlteracao(const DadosComplementares::TLinhaComplemento& linha);

    // What was typed or chosen (month, year, "month/year").
    QString Mes() const;
    QString Ano() const;
    QString Competencia() const;
    double Remuneracao() const;

    // "&Salvar": the checks in the screen's order; closes when all pass.
    bool Salvar();

    TComboBoxPesqRef* cbMes = nullptr;
    TComboBoxPesqRef* cbAno = nullptr;
    TEdicaoMoeda* edRemuneracao = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    void MostrarErro(const QString& numero, QWidget* campo);
    // "Adicionar Competência - Não Recolhidos": the action and the complement kind.
    QString Titulo(const QString& acao) const;

    TChaveVinculo m_chave;
    int m_numero;
    QString m_prefixo;
    bool m_alteracao = false;
};
