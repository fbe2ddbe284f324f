#pragma once
// The closing-inconsistency data: the findings of kind 3 (link checks of
// participation, simulation and closing, and the termination file), as the
// closing listing and the plain list window show them.

#include <QList>
#include <QString>

class TDBUtils;

struct TLinhaInconsistenciaFechamento {
    QString TipoInscricaoEmpresa;
    QString InscricaoEmpresa;
    QString NomeEmpresa;
    QString NomeEmpregado;
    QString PIS;          // blank when none or "0"
    QString Admissao;     // "dd/mm/yyyy", blank when none
    QString Categoria;
    QString Conteudo;     // trimmed
    int Mensagem = 0;
    QString Descricao;    // NU_MENSAGEM " - " DE_MENSAGEM, completed as the closing listing does
};

// In the order they were found. A database error raises.
QList<TLinhaInconsistenciaFechamento> InconsistenciasFechamento(TDBUtils* conexao = nullptr);
