#pragma once
// The payroll file "RUVO.re" written by the employer's payroll system: a
// header (00) with the responsible party and the collection date, per
// employer a record 10 followed by its links (40), each with its balance
// complements (43, 44, 45), and a trailer (90); 360 characters a line.
//
// TArqFolha checks the file in three passes (structure, identification,
// records), recording every problem as an inconsistency of kind 1 at its
// line, and only when the whole file is clean stores everything in one
// transaction. The rules are those of the register's objects; what the
// passes ask of the reference tables is answered from memory after the first
// time, the keys already registered are read once into hashed sets, and the
// findings are written as they are found, on the auxiliary connection. What
// the run holds of the file is a few bytes a line: the file itself is read
// from disk pass after pass, and each line's identification is worked out
// from it when a finding needs it.

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "files/UnArquivo.h"
#include "files/unProgresso.h"
#include "files/unRegRegistro.h"
#include "files/unTrabalhoArquivo.h"

class TAlteracaoCadastral;
class TComplementoSaldo;
class TConexaoReferencias;
class TContaSaldoTrabalhador;
class TEmpresa;
class TEscopoTransacao;
class TEstabelecimento;
class TRescisao;
class TResponsavel;
class TTrabalhador;
class TVinculo;

// A fixed-width field: 1-based first position and length.
struct TPosicao {
    int Inicio;
    int Tamanho;
};

// What a successful import stored.
struct TContagemFolha {
    int Empresas = 0;
    int Trabalhadores = 0;  // distinct PIS of the file
    int Vinculos = 0;
    int Complementos = 0;   // competences stored
};

class TArqFolha : public TArquivo {
public:
    TArqFolha();
    ~TArqFolha() override;

    void Inicializar() override;
    void Limpar() override;
    // Clears RegistroValido and ArquivoValido, then records through the base.
    void RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                 const QString& tipoInscricaoResponsavel = QString(),
                                 const QString& inscricaoResponsavel = QString(),
                                 const QString& nomeResponsavel = QString(),
                                 const QString& tipoInscricaoEmpresa = QString(),
                                 const QString& inscricaoEmpresa = QString(), const QString& nomeEmpresa = QString(),
                                 const QString& pis = QString(), const QString& categoria = QString(),
                                 const QString& admissao = QString(),
                                 const QString& nomeEmpregado = QString()) override;

    // The whole import of NomeArquivo. On false CodigoMensagem holds the last
    // code; a message number missing from the message table raises
    // EAbortoSilencioso with "0396".
    bool Processar() override;

    // The four passes, each after the one before succeeded.
    bool ValidarEstrutura();
    bool ValidarIdentificacao();
    bool ValidarRegistros();
    bool GravarRegistros();

    // Cuts the line (1-based number) into the fields of its type and fills the
    // working object of that type. Never fails; a field beyond the end of a
    // short line reads as empty. A 90 whose positions 3-53 are not nines records 10.
    void LerRegistro(const QString& linha, int numeroLinha);
    // Owner, order and repetition of the record just read; a finding ends the record pass.
    bool ValidarSequencia(int numeroLinha);

    // ---- Inputs -------------------------------------------------------------
    int EntradasArvore = 0;           // entries of the register tree before the import

    // ---- State of the run -------------------------------------------------------
    bool ArquivoValido = true;   // nothing recorded in this run
    bool RegistroValido = true;  // nothing recorded for the current record
    bool NovaEntrada = false;    // the line just stored adds an entry to the tree
    // The identification of every line, as the structure pass indexed them
    // (a line it did not reach has an empty entry); readable after Processar
    // until the object goes. Made when asked for: the run keeps no list.
    TArrRegRegistro IndiceLinhas() const;
    // The identification of one line (0-based).
    TRegRegistro EntradaIndice(int indice) const;
    // Complement keys (record type, year, month) of the current link.
    QSet<QString> CompetenciasVinculo;
    TContagemFolha Contagem;

private:
    struct TCadastro;

    // ---- Run frame ----------------------------------------------------------------
    bool ExecutarPassos();
    void CriarObjetos();
    void LiberarObjetos();
    void Avancar(bool crescer = false);

    // ---- Reading --------------------------------------------------------------------
    QString Campo(TPosicao posicao) const;   // of the current line
    // The field as a finding shows it (a blank one by its caption, in quotes).
    QString Conteudo(TPosicao posicao, const QString& rotulo) const;
    QString Texto(TPosicao posicao) const;   // the same without trailing blanks
    void IndexarLinha(int indice, int tipo);
    // The admission dates of the file's links by PIS, for the birth-date check.
    void ColetarAdmissoes();
    QList<TDateTime> AdmissoesDoPIS(qint64 pis) const;
    void LerCabecalho();
    void LerEmpresa();
    void LerVinculo();
    void LerComplemento();

    // ---- Recording --------------------------------------------------------------------
    // A finding at a line (0: the file as a whole), labelled from the line index.
    using TArquivo::Registrar;
    void Registrar(int mensagem, int linha, const QString& conteudo = QString()) override;
    // Reads a numeric or date field of the current line; a read error is
    // recorded with the primitive's code and "rotulo" + field, and answers false.
    bool LerInteiro(TPosicao posicao, const QString& rotulo, qint64* valor = nullptr);
    bool LerDecimal(TPosicao posicao, const QString& rotulo);
    bool LerData(TPosicao posicao, const QString& rotulo);
    // The content rules: blanks, zeros and the end mark.
    void ExigirBrancos(TPosicao posicao);
    void ExigirZeros(TPosicao posicao);
    void ExigirFimRegistro();

    // ---- Record checks ------------------------------------------------------------------
    void ValidarIdentificacaoLinha(int indice);
    void ValidarCabecalho();
    void ValidarEmpresa();
    void ValidarVinculo();
    void ValidarVinculoTrabalhador();
    void ValidarVinculoRescisao();
    void ValidarPensao();
    void ValidarComplemento();
    void ValidarComplementoPares();
    void ValidarTrailer();

    // ---- Storage ----------------------------------------------------------------------------
    void CarregarCadastro();
    bool GravarCabecalho();
    bool GravarEmpresa();
    bool GravarVinculo();
    void GravarVinculoNovo();
    void GravarVinculoCadastrado();
    bool GravarComplemento();
    bool GravarLinha();

    // The current record.
    QString m_linha;
    int m_tipo = -1;

    // The sequence check's memory.
    bool m_temUltimaEmpresa = false;
    QString m_tipoUltimaEmpresa;
    QString m_inscricaoUltimaEmpresa;
    int m_tipoUltimoVinculo = 0;
    qint64 m_inscricaoUltimoVinculo = 0;
    qint64 m_pisUltimoVinculo = 0;
    int m_categoriaUltimoVinculo = 0;
    TDateTime m_admissaoUltimoVinculo = DataNula;

    // The index, as lines: for each line the one that names its employer
    // (the last 10 before it) and its worker (the last 40 before it), -1
    // for none; lines from m_indexadas on were not reached by the structure
    // pass (only the header, when it was the structure that failed).
    QList<qint32> m_linhaEmpresa;
    QList<qint32> m_linhaTrabalhador;
    int m_indexadas = 0;
    bool m_cabecalhoIndexado = false;
    TRegRegistro m_entradaCabecalho;  // of line 1, once indexed

    // (PIS, admission day) of each link of the file, in PIS order.
    QList<QPair<qint64, TDateTime>> m_admissoes;

    // Connections of the run.
    std::unique_ptr<TConexaoReferencias> m_conexao;

    // Working objects, alive from the start to the end of Processar.
    std::unique_ptr<TEstabelecimento> m_identificacao;
    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TTrabalhador> m_trabalhador;  // its link is the record's link
    std::unique_ptr<TRescisao> m_rescisao;
    std::unique_ptr<TComplementoSaldo> m_complemento;
    std::unique_ptr<TAlteracaoCadastral> m_alteracao;
    std::unique_ptr<TContaSaldoTrabalhador> m_conta;
    std::unique_ptr<TCadastro> m_cadastro;
};

// The payroll file a user may choose: an existing file whose name, upper-cased, is "RUVO.RE".
bool NomeArquivoFolhaValido(const QString& caminho);

// The import as a job of the background worker (mode 1).
class TTrabalhoFolha : public TTrabalhoArquivo {
public:
    TTrabalhoFolha(const QString& nomeArquivo, int entradasArvore);
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override;
    TArqFolha& Arquivo() { return m_arquivo; }

private:
    TArqFolha m_arquivo;
};
