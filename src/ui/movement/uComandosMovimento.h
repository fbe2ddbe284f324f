#pragma once
// The movement commands as the main window offers them on a tree node: the
// root acts on every link, an employer on its links, a link on itself. Each
// runs the movement's rules, then brings the tree's states and icons up to
// date with what the rules changed.

#include <QList>

#include "movement/unEscopoMovimento.h"

class QWidget;
class THospedeFrame;

class TComandosMovimento {
public:
    TComandosMovimento(THospedeFrame& hospede, QWidget* janela);

    // The scope of a node: the root, an employer or a link.
    static TEscopoMovimento Escopo(int no);

    void Marcar(int no);
    void Desmarcar(int no);
    void Retirar(int no);
    void Simular(int no);
    void Fechar();

    // The closing-inconsistency rows in a window of their own (until the
    // listing exists), as "Yes" to the report's questions shows them.
    void MostrarInconsistencias();

private:
    // Gives the tree the new state of each link and recomputes their
    // employers' icons; the selected node stays the current entry.
    void AplicarEstados(const QList<TChaveVinculo>& chaves, int estado);

    THospedeFrame& m_hospede;
    QWidget* m_janela;
};
