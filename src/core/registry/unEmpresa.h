#pragma once
// An employer establishment: a row of SFGTBG02_EMPRESA in state "E", or the
// responsible party's own row in state "A" when it employs workers too.

#include "registry/unEstabelecimento.h"

class TEmpresa : public TEstabelecimento {
public:
    TEmpresa();
    explicit TEmpresa(TDBUtils* conexao);

    void Inicializar() override;
    void CarregarAtual() override;

    bool ValidarSimples();
    bool ValidarCNAE();
    bool ValidarFPAS();

    // Loading: AbrirEmpresa and ListarComSaldo answer "0144" on a database
    // error; the three lists let it reach the caller.
    bool AbrirEmpresa(int tipo, qint64 numero);
    void ListarEmpresas();
    void ListarComVinculos();
    void ListarPorNome(const QString& nome);
    // Employers with the balance total of their accounts (an account in
    // situation 3 is left out). With todos the filters are ignored.
    bool ListarComSaldo(int tipo, bool todos, const QString& ordem, qint64 pis, qint64 numero);
    // Moves to the first listed row with that registration number (type not compared).
    bool LocalizarInscricao(const QString& texto);
    int ContarVinculosCategoria(int tipo, int categoria, bool igual, qint64 numero);

    bool IncluirEmpresa();
    bool AlterarEmpresa();
    // Deletes the employer side: every link with what hangs on it, the workers
    // left without links, then the row ("E") or its employer data ("A").
    // A database error sets "0144" and is raised.
    bool ExcluirEmpresa();
    bool AssumirResponsavel();
    bool LiberarResponsavel();

    qint16 Simples = 0;
    QString CNAE;
    QString FPAS;
    double SaldoEmpresa = 0;  // only after ListarComSaldo

private:
    void Listar(const QString& condicao);
    void ExecutarAlteracao();
    Sql::TColunas ColunasEmpregador();
    void ExecutarLiberacao();
};
