#pragma once
// The responsible party: the establishment that prepares and submits the
// files. Its row is the one in state "R" or "A" and the root of the tree.

#include "registry/unEstabelecimento.h"

class TResponsavel : public TEstabelecimento {
public:
    TResponsavel();
    explicit TResponsavel(TDBUtils* conexao);

    void Inicializar() override;
    void CarregarAtual() override;

    bool ValidarContato();
    // Loads the row in state "R" or "A"; without one the fields are empty.
    // A database error reaches the caller.
    void CarregarResponsavel();
    // Inserts the row in state "R"; a database error sets "0144" and is raised.
    bool IncluirResponsavel();
    // Stores the data, moving the responsible party to another registration
    // when the key changed. All or nothing: on a database error every step is
    // undone and the result is false.
    bool GravarResponsavel();
    // Writes the open collection row for DataPagamento ("0144" and false on error).
    bool GravarAbertura();

    // The statements of GravarResponsavel; each answers false on a database error.
    bool AtualizarChaveAbertura(int tipo, qint64 numero);
    bool ExcluirEstabelecimento(int tipo, qint64 numero);
    bool MudarEstado(int tipo, qint64 numero, const QString& novoEstado, const QString& estadoAtual);
    bool AtualizarResponsavel();
    Sql::TColunas ColunasResponsavel();

private:
    void MoverResponsavel();
};
