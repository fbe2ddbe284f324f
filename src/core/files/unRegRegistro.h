#pragma once
// The identification of each line of a read exchange file: ten texts that
// label every finding of the line with the responsible party, the employer
// and the worker it concerns.

#include <QList>
#include <QString>

struct TRegRegistro {
    QString TipoRegistro;   // positions 1-2
    QString TipoInscricao;  // of the responsible party (header) or the employer
    QString Inscricao;
    QString Nome;           // responsible party's or company name
    QString PIS;
    QString Categoria;
    QString Admissao;       // "ddmmyyyy", as the line holds it
    QString NomeEmpregado;
    QString Nascimento;     // "ddmmyyyy"
    QString CodigoMovimentacao;
};

// One entry per line of the file, in line order.
using TArrRegRegistro = QList<TRegRegistro>;
