#pragma once
// The small key dialogs of the consultations: "Localizar Empresa",
// "Localizar Trabalhador" and "Localizar Protocolo", all built on one base
// dialog "Localizar ...". Each only collects one search key and returns it as
// a tagged text ("INSCRICAO-...", "RAZAO-...", "PIS/PASEP-...", "NOME-...",
// "PROTOCOLO-..."); the consultation finds the row in its own list.
// Typing in a number field clears the name fields, typing in a name field
// (or the protocol) clears the number fields; "&Localizar" works only while
// some field holds a key.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "base/unChaveMarcada.h"

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class TMaskEdicao;

// The row of every search dialog, right-aligned: "&Localizar" (the default
// button, off until some key is typed) and "&Fechar".
QHBoxLayout* BotoesLocalizar(QWidget* dono, QPushButton*& localizar, QPushButton*& fechar);

class TfrmLocalizaPadrao : public QDialog {
    Q_OBJECT
public:
    // The tagged text built when "&Localizar" closed the dialog; empty otherwise.
    QString Chave() const { return m_chave; }
    // "&Localizar": builds the key and closes.
    void Localizar();
    // "&Localizar" follows whether some field holds a key.
    void AtualizarBotao();

    QPushButton* btnLocalizar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    TfrmLocalizaPadrao(const QString& titulo, QWidget* pai);

    // A field of digits only (a registration, a PIS) / of free text (a name).
    QLineEdit* AdicionarNumero(const QString& legenda, const QString& nome, int tamanho);
    QLineEdit* AdicionarTexto(const QString& legenda, const QString& nome, int tamanho);
    // A masked field that counts as text (the protocol).
    TMaskEdicao* AdicionarMascara(const QString& legenda, const QString& nome, const QString& mascara);
    // The height the dialog asks for (never less than its contents need).
    void DefinirAltura(int altura);

    virtual QString MontarChave() const = 0;
    // Whether a field holds a key: by default, any text that is not blank.
    virtual bool Preenchido(const QLineEdit* campo) const;

private:
    void FocarSePrimeiro(QLineEdit* campo);
    void AoDigitar(QLineEdit* campo);

    QFormLayout* m_campos = nullptr;
    QList<QLineEdit*> m_numeros;
    QList<QLineEdit*> m_textos;
    QString m_chave;
};

// "Localizar Empresa": variant 1 the registration; 2 also the name; 3 also the PIS.
class TfrmLocalizaEmpresa : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaEmpresa(int variante, QWidget* pai = nullptr);

    QLineEdit* edInscricao = nullptr;
    QLineEdit* edRazao = nullptr;  // variants 2 and 3
    QLineEdit* edPis = nullptr;    // variant 3

protected:
    QString MontarChave() const override;
};

// "Localizar Trabalhador": the PIS or the name.
class TfrmLocalizaTrabalhador : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaTrabalhador(QWidget* pai = nullptr);

    QLineEdit* edPis = nullptr;
    QLineEdit* edNome = nullptr;

protected:
    QString MontarChave() const override;
};

// "Localizar Protocolo": the protocol or the registration; variant 2 also the PIS.
class TfrmLocalizaProtocolo : public TfrmLocalizaPadrao {
    Q_OBJECT
public:
    explicit TfrmLocalizaProtocolo(int variante, QWidget* pai = nullptr);

    TMaskEdicao* edProtocolo = nullptr;
    QLineEdit* edInscricao = nullptr;
    QLineEdit* edPis = nullptr;  // variant 2

    static inline const QString MascaraProtocolo = QStringLiteral(">aaaaaaaa.aaaaaaaa.aaaaaaaa.aaaaaaaa;1; ");

protected:
    QString MontarChave() const override;
    bool Preenchido(const QLineEdit* campo) const override;
};

// The dialogs shown modally; the tagged text, empty when closed with "&Fechar".
QString LocalizarEmpresaChave(int variante, QWidget* pai = nullptr);
ChaveMarcada::TChaveSaldo LocalizarSaldoChave(QWidget* pai = nullptr);
// texto: the protocol the dialog starts with (may be empty).
QString LocalizarProtocoloChave(int variante, const QString& texto, QWidget* pai = nullptr);
QString LocalizarTrabalhadorChave(QWidget* pai = nullptr);

// The key dialog a consultation needs for the tags it can search ("INSCRICAO",
// "RAZAO", "PIS/PASEP", "NOME"): the worker dialog when a name is asked for,
// otherwise the employer dialog with as many fields as the tags.
QString PerguntarChaveLocalizacao(QWidget* pai, const QStringList& campos);
