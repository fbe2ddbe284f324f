#pragma once
// The user's guide in the program: its pages are the Markdown files shipped
// under docs/guia (the same text is read outside the program), shown in a
// help window of our own. F1 opens the page of the screen in front of the
// user: the window it is pressed in (and, in the main window, its tab).

#include <QString>
#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace Ajuda {

// The pages, in the order of the guide: file name (without ".md") and title.
struct TPagina {
    const char* Arquivo;
    const char* Titulo;
};
const QList<TPagina>& Paginas();

// The folder of the guide's pages.
QString PastaGuia();
// The page for the screen the widget belongs to ("indice" when none fits).
QString PaginaDe(const QWidget* widget);
// Opens the help window over the window the widget belongs to, at that page.
void Abrir(const QString& pagina, QWidget* sobre);
// F1 in any window opens the page of that window (the main window answers
// F1 itself, through its "Ajuda" command). Once per application.
void InstalarTeclaF1();

}  // namespace Ajuda

class TfrmAjuda : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAjuda(QWidget* pai = nullptr);

    void Mostrar(const QString& pagina);
    // The page shown (its file name without ".md").
    QString PaginaAtual() const;
    QTextBrowser* Texto() const { return m_texto; }

private:
    void MarcarNaLista(const QString& pagina);

    QListWidget* m_paginas;
    QTextBrowser* m_texto;
};
