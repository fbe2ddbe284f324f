#pragma once
// The navigation tree's model: the responsible party at the root, employers
// below it, their employment links below those, and the pending registration
// changes below a link. One entry per node, in the order root, then each
// employer followed by the entries of its links and changes. The tree view
// mirrors the nodes through the notifications of TOuvinteArvore.

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "base/unDatas.h"
#include "business/unNegocio.h"

// Image numbers of the nodes (the view's image list).
namespace IconeArvore {
constexpr int Responsavel = 0;
constexpr int Empresa = 1;              // no link participating
constexpr int EmpresaParticipando = 9;
constexpr int EmpresaEncerrada = 24;    // every link closed or processed
constexpr int Vinculo = 3;              // movement state 0
constexpr int VinculoParticipando = 11; // 1
constexpr int VinculoFechado = 23;      // 2
constexpr int VinculoGuiaProcessada = 25; // 3
constexpr int AlteracaoPendente = 16;

int DaEmpresa(int situacao);  // participation state 0/1/2
int DoVinculo(int estado);    // movement state 0..3
}  // namespace IconeArvore

struct TChaveVinculo;

struct EntradaArvore {
    qint16 TipoInscricao = 0;   // employer's (for the root, the responsible party's)
    qint64 Inscricao = 0;
    qint64 PIS = 0;             // links and changes
    qint16 Categoria = 0;       // links and changes
    TDateTime DataAdmissao = DataNula;  // links and changes
    // Link: movement state 0..3; employer: participation 0 none, 1 some link
    // participating, 2 every link closed or processed; 0 for root and changes.
    qint16 Situacao = 0;
    int No = 0;                 // node id (0: none)
    qint16 SituacaoConta = -1;  // account situation from the bank, -1 when none
    QString Tipo;               // "R"/"A" root, "E"/"A" employer, "F" link, "C" change
    bool Revalidar = false;     // the link's IC_VALIDACAO_VINCULO is 'S'

    // The node as the view shows it.
    int Pai = 0;                // parent node id (0 for the root)
    QString Texto;
    int Icone = 0;

    bool EhTrabalhador() const { return Tipo == QLatin1String("F") || Tipo == QLatin1String("C"); }
    // The link of a link or change entry.
    TChaveVinculo Chave() const;
};

// What the view listens to. Every callback is optional.
struct TOuvinteArvore {
    std::function<void()> Esvaziada;                         // every node removed
    std::function<void(const EntradaArvore&)> NoIncluido;    // parent already exists
    std::function<void(int no, const QString& texto)> NoRenomeado;
    std::function<void(int no)> NoExcluido;                  // children are reported first
    std::function<void(int no, int icone)> IconeAlterado;
    std::function<void()> Reordenada;
};

// The order of the nodes' texts: Portuguese collation, letter case ignored.
int CompararTextoArvore(const QString& a, const QString& b);

// Progress of Montar: one step per row of the main query.
using TProgressoArvore = std::function<void(int passo, int total)>;

class TArvore : public TNegocio {
public:
    // Without a connection the tree works on the shared one of the moment.
    explicit TArvore(TDBUtils* conexao = nullptr);

    void Inicializar() override;
    void Limpar() override;

    void DefinirOuvinte(TOuvinteArvore ouvinte) { m_ouvinte = std::move(ouvinte); }

    // Builds the entries from the database. False, with the tree left empty,
    // when there is no responsible party, no row, or a database error;
    // Situacao() tells which.
    bool Montar(const TProgressoArvore& progresso = {});
    enum class TSituacao { Montada, SemResponsavel, FalhaBanco };
    TSituacao Situacao() const { return m_situacao; }
    // The main query of Montar: every employer with its links, workers and accounts.
    static QString ConsultaMontagem();

    // Adds a node and its entry; returns the new node id. With no parent the
    // root (text nomeEmpresa); under the root an employer (nomeEmpresa); under
    // an employer a link (nomeTrabalhador), after which every link of the
    // same PIS shows that name; under a link a change (nomeTrabalhador).
    int IncluirNo(const EntradaArvore& valores, int icone, int pai, const QString& tipo,
                  const QString& nomeEmpresa, const QString& nomeTrabalhador = QString());
    void RenomearNo(const QString& texto, const QString& tipo, int no);
    // Removes the node with everything below it; a removed link makes its
    // employer's icon be computed again.
    void ExcluirNo(int no);
    void Reordenar();

    bool LocalizarNo(int no);
    bool LocalizarEmpresa(qint64 inscricao);
    bool LocalizarTrabalhador(int tipo, qint64 inscricao);
    bool LocalizarVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                          const QString& tipoEntrada);
    // After the tree was built again: the node that shows the record an entry
    // of the earlier tree showed (a change shows its link), or, when that
    // record is gone, its employer, else the root; 0 on an empty tree.
    int NoDoMesmoRegistro(const EntradaArvore& anterior);
    // Raise ENegocio "Árvore vazia." on an empty list. ProximaEntrada answers
    // false at the end, leaving the last entry current.
    void PrimeiraEntrada();
    bool ProximaEntrada();

    int QuantidadeEntradas() const { return m_entradas.size(); }
    int ContarTrabalhadores(int noEmpresa) const;
    // Link and change entries (a change counts as state 0) in the given states.
    int ContarEstados(const QSet<int>& estados, bool pararNaPrimeira) const;
    int ContarEstadosEmpresa(int noEmpresa, const QSet<int>& estados) const;
    int ContarParticipantes() const;

    // Participation state of an employer read from its links in the database.
    int EstadoEmpresa(int tipo, qint64 inscricao);
    // Participation state and icon of an employer from its link entries.
    void AtualizarIconeEmpresa(int noEmpresa);

    // Names of the current entry's employer and worker, upper-cased; empty for a 0 key.
    QString NomeEmpresa();
    QString NomeTrabalhador();
    // Closes the open collection: deletes its row and forgets the payment date.
    void ExcluirAbertura();

    // Reading the entries and nodes.
    const EntradaArvore& Atual() const { return m_copiaAtual; }
    int IndiceAtual() const { return m_atual; }
    const EntradaArvore* Entrada(int indice) const;
    const EntradaArvore* EntradaDoNo(int no) const;
    int NoRaiz() const;
    int NoEmpresaDe(int no) const;  // the employer above a link or change (or itself)
    // Children of a node as the view lists them: sorted by text.
    QList<int> Filhos(int no) const;

    // State changes made by the movement, the loads and the entry frames.
    // Situation of a link or employer, with the icon that goes with it.
    void DefinirSituacao(int no, int situacao);
    void DefinirIcone(int no, int icone);
    void DefinirSituacaoConta(int no, int situacaoConta);
    // The root's registration and state, after the database was written.
    void DefinirResponsavel(int tipo, qint64 inscricao, const QString& estado);
    void DefinirEstadoResponsavel(const QString& estado);

private:
    TDBUtils& Banco() const;
    int Indice(int no) const;
    // Index after the last link or change entry of the employer at indiceEmpresa.
    int FimEmpresa(int indiceEmpresa) const;
    void Esvaziar();
    int Adicionar(EntradaArvore entrada, int posicao);
    void RemoverIndice(int indice);
    void AtualizarCopia();
    void Renomear(EntradaArvore& entrada, const QString& texto);
    void MudarIcone(EntradaArvore& entrada, int icone);
    void MontarLinhas(TResultSet& dados, const TProgressoArvore& progresso);

    TDBUtils* m_conexaoPropria;
    TOuvinteArvore m_ouvinte;
    TSituacao m_situacao = TSituacao::SemResponsavel;
    QList<EntradaArvore> m_entradas;
    int m_atual = -1;
    EntradaArvore m_copiaAtual;
    int m_proximoNo = 1;
};

// The one tree of the application.
TArvore& Arvore();
