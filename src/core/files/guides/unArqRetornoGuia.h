#pragma once
// The processed-guides file the bank returns after a termination file: checked
// in three passes (structure, identification, records) and, when nothing was
// found, stored as one guide header per employer and one guide detail per
// link; the sending protocol is marked answered and the links move from
// state 2 to state 3, all in one transaction. Every finding is an
// inconsistency of file kind 5; a file with any finding stores nothing.
// A rejection notice in place of the guides is read by the notice's reader.

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

#include "business/unNegocioVinculo.h"
#include "files/guides/unArqGuia.h"
#include "files/unRegRegistro.h"
#include "files/unTrabalhoArquivo.h"
#include "persistence/unConexaoReferencias.h"
#include "persistence/unSqlLiteral.h"

class TProgresso;
class TEmpresa;
class TEndereco;
class TProtocolo;

// The reader's connection: every link asks the same questions of the
// reference tables (category, occupation, withdrawal and movement codes,
// rates), answered from memory after the first time. A base of the reader so
// that it exists before the guide objects are built on it.
class TConexaoRetornoGuia {
protected:
    explicit TConexaoRetornoGuia(TDBUtils* conexao);
    TConexaoReferencias m_referencias;
};

class TArqRetornoGuia : private TConexaoRetornoGuia, public TArqGuia {
public:
    explicit TArqRetornoGuia(int tipoGuia = GuiaProcessada, TDBUtils* conexao = nullptr);
    ~TArqRetornoGuia() override;

    // The fetched file, as the bank delivered it (Windows-1252).
    void DefinirConteudo(const QByteArray& conteudo);
    // The same file kept on disk: read from there pass after pass, never held whole.
    void DefinirArquivo(const QString& caminho);

    bool Processar() override;
    bool Processar(TProgresso& progresso);

    bool ValidarEstrutura();
    bool ValidarIdentificacao();
    bool ValidarRegistros();
    bool GravarGuias();

    // The fixed file read in offline mode (channel switch "N").
    static QString ArquivoTeste();

    // ---- Outcome --------------------------------------------------------------
    bool AvisoRejeicao = false;         // the content was a rejection notice
    int GuiasGravadas = 0;              // guide headers stored
    QStringList EmpresasGravadas;       // the name of each employer stored, in file order, once per
                                        // registration (branches may share a name)
    QList<QPair<int, qint64>> InscricoesGravadas;  // the registration of each of them
    // The employers stored, named as the register tree names them: by name,
    // and with the registration beside it when two of them share the name.
    QStringList EmpresasComoNaArvore() const;
    QList<TChaveVinculo> VinculosAtualizados;  // links moved from state 2 to 3

private:
    enum class TNivel { Responsavel, Empresa, Trabalhador };
    struct TSomas;
    struct TChaveTrabalhador {
        QString Tipo, Inscricao, PIS, Categoria, Admissao;
        bool operator==(const TChaveTrabalhador&) const = default;
    };

    bool Cancelado() const;
    void Avancar();
    void Indexar(int indice);
    // The identification of a line (0-based), as the structure pass indexed it.
    TRegRegistro EntradaIndice(int indice) const;
    // Lines are numbered from 0 here (LinhaAtual is the index of the line read).
    void Registrar(int mensagem, int indice, const QString& conteudo = QString()) override;
    void Registrar(int mensagem, int indice, const QString& conteudo, TNivel nivel);
    QString Campo(int posicao, int tamanho) const { return m_registro.Campo(posicao, tamanho); }
    bool Inteiro(int posicao, int tamanho, const QString& rotulo, qint64* valor = nullptr);
    bool Data(int posicao, const QString& rotulo, bool anoPrimeiro, TDateTime* valor = nullptr);
    void Brancos(int posicao, int tamanho, TNivel nivel);
    void Sequencia();
    bool ProcessarAviso();
    void SalvarCopia();

    bool ValidarSequencia();
    void ValidarOrdemTrabalhador();
    void ValidarCabecalho();
    void ValidarEmpresa();
    void ValidarTrabalhador();
    void ValidarPensao();
    void ValidarValores();
    void ValidarComplementos();
    void ValidarTotalEmpresa();
    void ValidarTotalArquivo();
    void ValidarEndereco(TEndereco& endereco, int logradouro, int bairro, int cep, int localidade, int uf);
    bool AtualizarVinculo();
    // The links waiting in state 2 for their guides (all of them, once).
    void CarregarAguardando();
    // The register's employer of a link, read once per employer of the file.
    TEmpresa& EmpresaCadastrada(int tipo, qint64 inscricao);

    TProgresso* m_progresso = nullptr;
    QByteArray m_conteudo;  // as fetched, split when the run starts
    bool m_temConteudo = false;
    QString m_caminho;      // or the file that holds it
    std::unique_ptr<TProtocolo> m_protocolo;
    // The index, as lines: for each line the employer record that names it
    // and the worker record whose data it carries, -1 for none; lines from
    // m_indexadas on were not reached (only the header, when the structure failed).
    QList<qint32> m_linhaNome;
    QList<qint32> m_linhaTrabalhador;
    int m_indexadas = 0;
    bool m_cabecalhoIndexado = false;
    TRegRegistro m_entradaCabecalho;
    TRegistroGuia m_registro;
    QString m_empresaTipo, m_empresaInscricao, m_empresaCodigoBarras;
    qint64 m_empresaOrdem = -1;
    TChaveTrabalhador m_trabalhador;
    QSet<QString> m_pis;  // of the current employer
    std::unique_ptr<TSomas> m_empresa;
    std::unique_ptr<TSomas> m_arquivo;
    std::unique_ptr<TEmpresa> m_empresaCadastrada;
    int m_tipoCadastrada = -1;
    qint64 m_inscricaoCadastrada = -1;
    QSet<QString> m_inscricoesGravadas;  // registration of each entry of EmpresasGravadas
    QSet<QString> m_aguardando;  // registration, then TGuiaTrabalhador::ChaveTexto, of each link
};

// The load as a job of the background worker (mode 4).
class TTrabalhoRetornoGuia : public TTrabalhoArquivo {
public:
    explicit TTrabalhoRetornoGuia(const QByteArray& conteudo);
    // The load of a file on disk (a copy kept of what the bank delivered).
    static std::unique_ptr<TTrabalhoRetornoGuia> DoArquivo(const QString& caminho);
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override { return m_arquivo.CodigoMensagem; }
    TArqRetornoGuia& Arquivo() { return m_arquivo; }

private:
    TArqRetornoGuia m_arquivo;
};
