#pragma once
// "Complemento de Saldo do Trabalhador": the balance complements of one
// employment link, one tab per kind ("Não Recolhidos", "Recolhidos e Não
// Processados", "Recolhidos e Não Individualizados"), each with its grid of
// competence, remuneration and computed deposit, and below them the link's
// rescission balance with the totals. "&Novo Complemento" adds a competence
// to the tab shown, "Al&terar" changes the remuneration of the selected one
// and "Excl&uir" deletes it; each change is stored at once, in one
// transaction with the link's complement sum. Messages carry the prefix of
// the tab shown ("43", "44", "45"). Enter on a complement alters it, as a
// double click does.

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "base/unUtilitarios.h"
#include "registry/unDadosComplementares.h"
#include "uFramePadrao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TSortStringGrid;

// A competence typed in "Adicionar Competência".
struct TCompetenciaDigitada {
    QString Mes;
    QString Ano;
    double Remuneracao = 0;
};

class TfrmDadosComplementares : public TFramePadrao {
    Q_OBJECT
public:
    explicit TfrmDadosComplementares(QWidget* pai = nullptr);

    // Loads the link's complements and shows them; false when it could not
    // be read (the frame is then left empty).
    bool CarregarVinculo(const TChaveVinculo& chave);
    void Exibir();
    const DadosComplementares::TResumo& Resumo() const { return m_resumo; }

    // The commands the main window allows for the link shown: a closed link
    // takes no change ("&Novo Complemento", "Al&terar" and "Excl&uir" off).
    void HabilitarComandos(bool alteravel);
    // The headers the main window gives the three grids.
    void DefinirCabecalhos(const QStringList& cabecalhos);

    // The kind of the tab shown (1 to 3) and its message prefix.
    int TipoAtual() const;
    // The row selected in the tab shown; nothing when its grid is empty.
    std::optional<DadosComplementares::TLinhaComplemento> LinhaSelecionada() const;

    // The commands.
    void NovoComplemento();
    void IniciarAlteracao() override;  // "Al&terar": the remuneration of the selected row
    void Excluir() override;
    // The frame never edits in place: its tabs stay usable and its buttons
    // follow HabilitarComandos whatever the standard frame would do.
    void Bloquear(bool habilitado) override;

    // How a competence is asked for: "Adicionar Competência", modal, by
    // default; nothing when it was cancelled. A test may answer instead.
    // The line is given for an alteration.
    std::function<std::optional<TCompetenciaDigitada>(int numero, const QString& prefixo,
                                                      const DadosComplementares::TLinhaComplemento* linha)>
        PerguntarCompetencia;

    QLabel* lblEmpresa = nullptr;
    QLabel* lblTrabalhador = nullptr;
    std::array<TSortStringGrid*, 3> grades{};
    QLineEdit* edSaldoBaseJam = nullptr;
    std::array<QLineEdit*, 3> edTotais{};
    QLineEdit* edDepositoJamRuvo = nullptr;
    QLabel* lblDepositoJamRuvo = nullptr;
    QLabel* lblNotaFechamento = nullptr;
    QLineEdit* edTotalSaldoBase = nullptr;
    QPushButton* btnNovoComplemento = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarCampos();
    // Alters the grid's current row, when the link takes changes.
    void AlterarDaGrade();
    QWidget* CriarTotais();
    void PreencherGrade(int indice);
    void MostrarTotais();
    QString PrefixoAtual() const;
    void Mostrar(const QString& numero, TTipoMensagem tipo, const QStringList& argumentos = {});
    // Reloads the link, shows the outcome of a change (the changed row
    // selected, when given) and tells the window.
    void Concluir(const DadosComplementares::TResultado& resultado, TResultadoGravacao sucesso,
                  const QString& competencia = QString());
    std::optional<TCompetenciaDigitada> AbrirCompetencia(int numero, const QString& prefixo,
                                                         const DadosComplementares::TLinhaComplemento* linha);

    DadosComplementares::TResumo m_resumo;
    bool m_carregado = false;
    bool m_alteravel = true;
};
