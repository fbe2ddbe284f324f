#pragma once
// Address of an establishment: a value holder with its field rules. It never
// reads itself; the establishment that owns it fills it from its own row.

#include <QString>

#include "business/unNegocio.h"

// The rule for company names and address texts: not empty, no leading space,
// only spaces, digits and letters A to Z, no letter or space three times in a
// row (case-insensitive; digits may repeat) and no two spaces in a row.
bool TextoValido(const QString& texto);

class TEndereco : public TNegocio {
public:
    TEndereco();
    explicit TEndereco(TDBUtils* conexao);

    void Inicializar() override;
    void Limpar() override;

    bool ValidarLogradouro();
    bool ValidarBairro();
    bool ValidarLocalidade();
    bool ValidarCEP();
    bool ValidarUF();

    QString Logradouro;
    QString Bairro;
    QString Localidade;
    QString CEP;  // digits; loaded from a number, so leading zeros are lost
    QString UF;
};
