#pragma once
// The system's print service (CUPS), reached through its own library with no
// window library at all, so the command line prints as the window does. It
// finds a printer and its paper (size and printable area), and hands a PDF
// to it as one job. Every refusal comes back as a system message (a code and
// the texts for its placeholders) the caller shows: a service that is not
// running, a printer that does not exist, a job the printer refuses.
//
// The service is the one the library finds as always: CUPS_SERVER, the
// user's client.conf, or the system's.

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace ServicoImpressao {

// A refusal: a system message ("RE0790") and its arguments.
struct TFalha {
    QString Codigo;
    QStringList Argumentos;
};

struct TPapel {
    QString Nome;          // as the service names it ("iso_a4_210x297mm", "na_legal_8.5x14in")
    QString Legenda;       // as people name it ("A4", "Legal")
    QSizeF TamanhoMm;      // width and length, portrait
    QMarginsF MargensMm;   // the border the printer cannot print on
};

struct TImpressora {
    QString Nome;
    int PontosPorPolegada = 0;  // its default resolution; 0 when it does not say
    TPapel Papel;               // the paper chosen, or its default
};

// "A4" for "iso_a4_210x297mm": the name people know a paper by.
QString Legenda(const char* nomePapel);

// The printers the service offers, the default first. False when the
// service cannot be reached.
bool Impressoras(QStringList& nomes, TFalha& falha);

// The printer `nome` (the service's default when empty) with the paper
// `papel` (a name of the service or of the paper's own, "A4", "Legal"; its
// default when empty).
bool Consultar(const QString& nome, const QString& papel, TImpressora& impressora, TFalha& falha);

// The options of one job.
struct TTrabalho {
    QString Titulo;
    int Copias = 1;
    bool Agrupar = true;  // collated copies
    QString Lados;        // the "sides" option; empty: as the printer is set
    int PorFolha = 1;     // "number-up"
    QString OrdemPorFolha;  // "number-up-layout"
};

// Hands the PDF to the printer as one job; its number, or 0 with the refusal.
int Enviar(const TImpressora& impressora, const TTrabalho& trabalho, const QByteArray& pdf, TFalha& falha);

}  // namespace ServicoImpressao
