#pragma once
// The three levels of an identification-key occurrence file as stored: the
// file with its responsible party (SFGTBG19_RESPONSAVEL_HMLGO), its employers
// (SFGTBG20_EMPRESA_HMLGO) and their workers with the key or the reason
// there is none (SFGTBG21_EMPREGADO_HMLGO). Each object holds the columns of
// one row and inserts it; a database error leaves "0144" and answers false.

#include <QList>
#include <QString>

#include "base/unDatas.h"
#include "business/unNegocio.h"

class TResponsavelHmlgo : public TNegocio {
public:
    explicit TResponsavelHmlgo(TDBUtils* conexao = nullptr);
    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // A new identifier from the generator, kept in NU_IDENTIFICADOR_ARQUIVO.
    bool NovoIdentificador();
    bool Incluir();
    bool Excluir();  // by NU_IDENTIFICADOR_ARQUIVO, with its employers and workers
    bool CarregarPorIdentificador(int identificador);

    int NU_IDENTIFICADOR_ARQUIVO = 0;
    int NU_TIPO_INSCRICAO_RESPONSA = 0;
    qint64 NU_INSCRICAO_RESPONSAVEL = 0;
    QString NO_RAZAO_SOCIAL;
    TDateTime TS_RETORNO_ARQUIVO = DataNula;
    QString IC_ESTADO_HMLGO;
    QString CO_MENSAGEM;
    QString DE_MENSAGEM;
};

class TEmpresaHmlgo : public TNegocio {
public:
    explicit TEmpresaHmlgo(TDBUtils* conexao = nullptr);
    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    bool Incluir();
    bool Excluir();  // by identifier and employer line, with its workers
    bool ListarPorArquivo(int identificador);

    int NU_IDENTIFICADOR_ARQUIVO = 0;
    QString NU_IDENTIFICADOR_GUIA;  // digits as read (17)
    QString NU_ESTABELECIMENTO;     // digits as read (14)
    int NU_LINHA_ARQUIVO_EMPRESA = 0;
    int NU_TIPO_INSCRICAO_EMPRESA = 0;
    qint64 NU_INSCRICAO_EMPRESA = 0;
    QString NO_RAZAO_SOCIAL;
    QString CO_MENSAGEM;
    QString DE_MENSAGEM;
};

class TEmpregadoHmlgo : public TNegocio {
public:
    explicit TEmpregadoHmlgo(TDBUtils* conexao = nullptr);
    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    bool Incluir();
    bool ListarPorEmpresa(int identificador, int linhaEmpresa);
    bool ListarPorPIS(qint64 pis);

    int NU_IDENTIFICADOR_ARQUIVO = 0;
    QString NU_IDENTIFICADOR_GUIA;
    QString NU_ESTABELECIMENTO;
    int NU_LINHA_ARQUIVO_EMPRESA = 0;
    qint64 NU_PIS = 0;
    TDateTime DT_ADMISSAO = DataNula;
    int NU_CATEGORIA = 0;
    QString NU_EMPREGADO;           // digits as read (11)
    int NU_LINHA_ARQUIVO_EMPREGADO = 0;
    QString NO_EMPREGADO;
    QString CO_SAQUE;
    TDateTime DT_VALIDADE_GUIA = DataNula;
    QString CO_HOMOLOGACAO_TIRVA;
    QString SG_BASE_DADOS;
    QString CO_MENSAGEM;
    QString DE_MENSAGEM;
    QString CO_MOVIMENTACAO;
    TDateTime DT_MOVIMENTACAO = DataNula;
};
