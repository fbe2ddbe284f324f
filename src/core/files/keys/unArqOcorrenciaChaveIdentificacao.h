#pragma once
// The identification-key occurrence file returned by the bank: per worker the
// key with which the fund is withdrawn, or the reason there is none. Lines of
// 500 characters: a header (00), employers (10) each followed by their
// workers (40); dates year first. The run checks the file, records findings
// as inconsistencies of kind 4 and stores the three levels in one
// transaction. A reload stores a new set of rows: earlier loads are kept.

#include <QByteArray>
#include <QDate>
#include <memory>

#include "files/UnArquivo.h"
#include "files/unRegRegistro.h"
#include "files/unTrabalhoArquivo.h"

class TProgresso;
class TEstabelecimento;
class TTrabalhador;
class TResponsavelHmlgo;
class TEmpresaHmlgo;
class TEmpregadoHmlgo;

class TArqChaveIdentificacao : public TArquivo {
public:
    static constexpr int TamanhoLinha = 500;

    explicit TArqChaveIdentificacao(TDBUtils* conexao = nullptr);
    ~TArqChaveIdentificacao() override;

    void Inicializar() override;
    void Limpar() override;

    // The bytes of the file as fetched (offline the local test file is read
    // instead) and the date the bank generated it.
    void DefinirConteudo(const QByteArray& conteudo, const QDate& geracao);
    // The whole run. On failure CodigoMensagem holds the last code.
    bool Executar(TProgresso& progresso);

    // The offline file: DALK/OCORRENCIA_CHAVE_IDENTIFICACAO.txt.
    static QString ArquivoTeste();

    TArrRegRegistro IndiceLinhas;
    QString IdentificacaoArquivo;  // positions 48-67 of the header: 20 digits, kept as text
    int IdentificadorGravado = 0;  // NU_IDENTIFICADOR_ARQUIVO of the stored rows
    int EmpresasGravadas = 0;
    int TrabalhadoresGravados = 0;

private:
    bool CarregarConteudo();
    bool ValidarIdentificacao();
    void ValidarIdentificacaoLinha(int indice);
    bool ValidarRegistros();
    void ValidarRegistro(int indice);
    bool Gravar();
    TRegRegistro EntradaIndice(const QString& linha) const;

    using TArquivo::Registrar;
    void Registrar(int mensagem, int linha, const QString& conteudo = QString()) override;
    // A numeric field of the current line read as a 64-bit number; its read
    // error is recorded with the label.
    bool LerNumero(const QString& campo, const QString& rotulo);

    QByteArray m_conteudo;
    QDate m_geracao;
    bool m_valido = true;
    TProgresso* m_progresso = nullptr;
    std::unique_ptr<TEstabelecimento> m_estabelecimento;
    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TResponsavelHmlgo> m_responsavel;
    std::unique_ptr<TEmpresaHmlgo> m_empresa;
    std::unique_ptr<TEmpregadoHmlgo> m_empregado;
};

// The load as a job of the background worker (mode 3).
class TTrabalhoChaveIdentificacao : public TTrabalhoArquivo {
public:
    TTrabalhoChaveIdentificacao(const QByteArray& conteudo, const QDate& geracao);
    bool Executar(TProgresso& progresso) override;
    QString CodigoMensagem() const override { return m_arquivo.CodigoMensagem; }
    TArqChaveIdentificacao& Arquivo() { return m_arquivo; }

private:
    TArqChaveIdentificacao m_arquivo;
};
