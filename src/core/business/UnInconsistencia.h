#pragma once
// Inconsistency records: the findings of link checks, calculations, imports and
// exchange files, stored in SFGTBG18_INCONSISTENCIA_ARQUIVO for the listings.
// By default they are written through the auxiliary connection, so a finding
// survives the roll-back of the run that found it.

#include <QString>

#include "unNegocio.h"

class TInconsistencia : public TNegocio {
public:
    // Result codes of Gravar.
    static constexpr int GravadoComSucesso = 1;
    static constexpr int ErroBanco = 0;
    static constexpr int MensagemInexistente = 396;

    TInconsistencia();
    explicit TInconsistencia(TDBUtils* conexao);

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    bool ExcluirTipo(int tipo);
    // Stores the record; through `transacao` when given (joining its open
    // transaction), otherwise through this object's connection.
    int Gravar(TDBUtils* transacao = nullptr);
    bool GravarValidacao(const QString& codigoMensagem, const QString& tipoResponsavel,
                         const QString& nomeEmpregado, const QString& admissao,
                         const QString& categoria, const QString& pis, const QString& nomeEmpresa,
                         const QString& inscricaoEmpresa, const QString& tipoEmpresa,
                         const QString& nomeResponsavel, const QString& inscricaoResponsavel);
    // Loads the records of one kind (0 = every kind); the first row is current.
    bool Listar(int tipo = 0);
    bool ListarFolha() { return Listar(1); }
    bool ListarCargaSaldo() { return Listar(2); }
    bool ListarFechamento() { return Listar(3); }  // also answers whether any exists
    bool ListarChaveIdentificacao() { return Listar(4); }
    bool ListarGuias() { return Listar(5); }

    int Numero = 0;
    int Mensagem = 0;
    int TipoArquivo = 0;
    QString Registro;
    int LinhaErro = 0;
    QString Conteudo;
    QString TipoInscricaoResponsavel;
    QString InscricaoResponsavel;
    QString NomeResponsavel;
    QString TipoInscricaoEmpresa;
    QString InscricaoEmpresa;
    QString NomeEmpresa;
    QString PIS;
    QString Admissao;  // "ddmmyyyy" when writing; "dd/mm/yyyy" after loading
    QString Categoria;
    QString NomeEmpregado;
    QString DescricaoMensagem;  // filled by Listar
    int FiltroTipo = 0;

private:
    QString SqlInsercao() const;
};

// Deletes every record of one kind (participation and closing clear kind 3 first).
bool ExcluirInconsistencias(int tipo);
