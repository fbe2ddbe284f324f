#pragma once
// "Localizar Empresa/Trabalhador": lists the employers or the workers that
// match a name or a number and hands the chosen row back to the main window,
// which selects its node in the navigation tree. Messages carry the prefix "99".

#include <QDialog>
#include <QList>
#include <optional>

#include "navigation/unLocalizar.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSortStringGrid;

class TfrmLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocalizar(QWidget* pai = nullptr);

    // The key and whom to search, as the option groups stand.
    Localizacao::TChave Chave() const;
    Localizacao::TProcurarPor ProcurarPor() const;
    Localizacao::TComparacaoNome Comparacao() const;

    // "&Localizar": fills the list; false when nothing was listed.
    bool Localizar();
    // The row chosen when the window closed; nothing when the list was empty.
    std::optional<ResultadoLocalizar> Resultado() const { return m_resultado; }
    // The rows listed, in the order of the search.
    const QList<Localizacao::TLinha>& Linhas() const { return m_linhas; }

    void done(int resultado) override;

    QRadioButton* rbNome = nullptr;
    QRadioButton* rbCNPJ = nullptr;
    QRadioButton* rbCEI = nullptr;
    QRadioButton* rbPIS = nullptr;
    QRadioButton* rbEmpresa = nullptr;
    QRadioButton* rbTrabalhador = nullptr;
    QLineEdit* edConteudo = nullptr;
    // A name anywhere, not only at its start (workers; an employer's name is
    // always searched anywhere).
    QCheckBox* chkContem = nullptr;
    TSortStringGrid* grdResultado = nullptr;
    QPushButton* btnLocalizar = nullptr;
    QPushButton* btnFechar = nullptr;

    static inline const QString PrefixoMensagens = QStringLiteral("99");

private:
    void AoMudarChave();
    void AoMudarProcurarPor();
    void AjustarContem();
    void PrepararGrade();
    void Informar(const QString& numero);

    QList<Localizacao::TLinha> m_linhas;
    std::optional<ResultadoLocalizar> m_resultado;
    bool m_somenteDigitos = false;
    bool m_contemTrabalhador = false;  // the clerk's choice for workers' names
};

// Shows the register search modally and answers the row chosen (nothing when
// the list was empty).
std::optional<ResultadoLocalizar> LocalizarCadastro(QWidget* pai = nullptr);
