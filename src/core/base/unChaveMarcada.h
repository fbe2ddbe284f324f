#pragma once
// The tagged search key that the key dialogs ("Localizar Empresa",
// "Localizar Trabalhador", "Localizar Protocolo") hand to the consultation
// screens: a tag, "-", and the value typed ("INSCRICAO-11222333000181",
// "RAZAO-COMERCIO", "PIS/PASEP-12034567899", "NOME-MARIA", "PROTOCOLO-...").
// The tag is always the text before the first "-": a value may hold dashes
// or tag names of its own without changing what is searched.

#include <QString>

namespace ChaveMarcada {

inline const QString Inscricao = QStringLiteral("INSCRICAO");
inline const QString Razao = QStringLiteral("RAZAO");
inline const QString Nome = QStringLiteral("NOME");
inline const QString Pis = QStringLiteral("PIS/PASEP");
inline const QString Protocolo = QStringLiteral("PROTOCOLO");

struct TChave {
    QString Marca;  // the text before the first "-" (empty without one)
    QString Valor;  // the text after it, as typed
    bool Vazia() const { return Marca.isEmpty(); }
};

// Splits a tagged text at its first "-".
TChave Ler(const QString& texto);
// "tag-value".
QString Montar(const QString& marca, const QString& valor);

// The keys the dialogs return; each field is what the user typed (blanks
// around it ignored). Empty text when no field is filled.
// "Localizar Empresa": the number first, then the name (upper case), then the PIS.
QString ChaveEmpresa(const QString& inscricao, const QString& razao, const QString& pis);
// "Localizar Trabalhador": the PIS first, then the name (upper case).
QString ChaveTrabalhador(const QString& pis, const QString& nome);
// "Localizar Protocolo": the protocol when its mask holds more than blanks
// and dots, then the number, then the PIS.
QString ChaveProtocolo(const QString& protocolo, const QString& inscricao, const QString& pis);

// The balance consultation's reading of an employer key: found when the text
// is not empty; the key is the value; kind "F" for a PIS, "E" otherwise.
struct TChaveSaldo {
    bool Encontrado = false;
    QString Tipo;
    QString Chave;
    QString Texto;  // the tagged text itself
};
TChaveSaldo LerChaveSaldo(const QString& texto);

}  // namespace ChaveMarcada
