#pragma once
// Inconsistency records: the findings of link checks, calculations, imports and
// exchange files, stored in SFGTBG18_INCONSISTENCIA_ARQUIVO for the listings.
// By default they are written through the auxiliary connection, so a finding
// survives the roll-back of the run that found it.

#include <QHash>
#include <QString>
#include <QVariantList>

#include "business/unNegocio.h"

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

    // The statement that stores a record, its values to bind.
    static const QString& SqlInsercaoPreparada();
    QVariantList ValoresInsercao() const;

private:
    QString SqlInsercao() const;
};

// The findings of one run of a file reader. They are written as they are
// found, each bound to one prepared statement, in one transaction of their
// own connection (the auxiliary one) that also holds the deletion of the
// kind's earlier findings: however the run ends (a clean file, a refused
// one, a database error, a message missing from the table) Concluir commits
// them; a run that is cancelled, or a process stopped or killed, commits
// nothing, and the findings of the kind's previous run stay as they were.
// Nothing of them is held in memory. Past LimiteRegistros findings in one
// run the rest are only counted (a file with more is refused anyway, and no
// one reads further): Concluir adds one last finding that says how many.
class TGravacaoInconsistencias {
public:
    static constexpr int LimiteRegistros = 10000;
    static constexpr int MensagemExcedentes = 780;

    // Starts the transaction on `conexao` and deletes the kind's findings; raises on a database error.
    TGravacaoInconsistencias(TDBUtils& conexao, int tipoArquivo);
    // Undoes what was not concluded.
    ~TGravacaoInconsistencias();
    TGravacaoInconsistencias(const TGravacaoInconsistencias&) = delete;
    TGravacaoInconsistencias& operator=(const TGravacaoInconsistencias&) = delete;

    // As TInconsistencia::Gravar: GravadoComSucesso (also for a finding
    // past the limit, counted only), MensagemInexistente or ErroBanco.
    int Gravar(const TInconsistencia& registro);
    // Commits the findings; false (logged) when the database refused.
    bool Concluir();
    // Undoes every finding of the run (and the deletion of the earlier ones).
    void Desfazer();

    TDBUtils& Conexao() const { return m_conexao; }
    int Registradas() const { return m_registradas; }
    int Excedentes() const { return m_excedentes; }
    bool Aberta() const { return m_aberta; }

private:
    bool MensagemExiste(int mensagem);

    TDBUtils& m_conexao;
    int m_tipoArquivo;
    bool m_aberta = false;
    int m_registradas = 0;
    int m_excedentes = 0;
    QHash<int, bool> m_mensagens;  // message number -> in the message table
};

// Deletes every record of one kind (participation and closing clear kind 3 first).
bool ExcluirInconsistencias(int tipo);
