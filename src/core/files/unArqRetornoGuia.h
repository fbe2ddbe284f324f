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
#include <QString>
#include <memory>

#include "UThread.h"
#include "unArqGuia.h"
#include "unNegocioVinculo.h"
#include "unRegRegistro.h"

class TProgresso;
class TEndereco;
class TProtocolo;

class TArqRetornoGuia : public TArqGuia {
public:
    explicit TArqRetornoGuia(int tipoGuia = GuiaProcessada, TDBUtils* conexao = nullptr);
    ~TArqRetornoGuia() override;

    // The fetched file, as the bank delivered it (Windows-1252).
    void DefinirConteudo(const QByteArray& conteudo);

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
    void Registrar(int mensagem, int indice, const QString& conteudo = QString());
    void Registrar(int mensagem, int indice, const QString& conteudo, TNivel nivel);
    bool Regra(bool valido, const QString& codigo, const QString& conteudo);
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

    TProgresso* m_progresso = nullptr;
    std::unique_ptr<TProtocolo> m_protocolo;
    TArrRegRegistro m_indice;
    TRegistroGuia m_registro;
    int m_indiceAtual = 0;
    QString m_empresaTipo, m_empresaInscricao, m_empresaCodigoBarras;
    qint64 m_empresaOrdem = -1;
    TChaveTrabalhador m_trabalhador;
    QStringList m_pis;
    std::unique_ptr<TSomas> m_empresa;
    std::unique_ptr<TSomas> m_arquivo;
};

// The load as a job of the background worker (mode 4).
class TTrabalhoRetornoGuia : public TTrabalhoArquivo {
public:
    explicit TTrabalhoRetornoGuia(const QByteArray& conteudo);
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override { return m_arquivo.CodigoMensagem; }
    TArqRetornoGuia& Arquivo() { return m_arquivo; }

private:
    TArqRetornoGuia m_arquivo;
};
