#pragma once
// Common base of the responsible party and the employers: both are rows of
// SFGTBG02_EMPRESA, keyed by registration type and number and told apart by
// IC_ESTADO_EMPRESA ("R" responsible only, "E" employer only, "A" both).

#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocio.h"
#include "persistence/unSqlLiteral.h"
#include "registry/unEndereco.h"

class TEstabelecimento : public TNegocio {
public:
    TEstabelecimento();
    explicit TEstabelecimento(TDBUtils* conexao);
    ~TEstabelecimento() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // Loads the row of that registration, whatever its state. True also when
    // no row exists (QuantidadeRegistros tells); false with "0144" on a database error.
    virtual bool AbrirPorChave(int tipo, qint64 numero);

    // 14 digits for a CNPJ, 12 for a CEI, "0" for any other type.
    QString InscricaoFormatada() const;
    quint8 ObterTipoInscricao() const { return TipoInscricao; }
    void DefinirTipoInscricao(quint8 tipo) { TipoInscricao = tipo; }
    // The owned address, created empty on first access; a new load drops it.
    TEndereco& ObterEndereco();

    bool ValidarTipoInscricao();
    bool ValidarInscricao();
    bool ValidarRazaoSocial();
    bool ValidarDDD();
    bool ValidarTelefone();
    bool ValidarEmail();

    quint8 TipoInscricao = 0;   // 1 CNPJ, 2 CEI
    QString Inscricao;          // digits; 14 of them after a load, also for a CEI
    QString RazaoSocial;
    QString NomeContato;        // responsible party only
    QString Telefone;
    QString DDD;
    QString Email;              // responsible party only
    TDateTime DataPagamento = DataNula;  // only for GravarAbertura
    QString Estado;             // "R", "E" or "A"

protected:
    // The registration number as the key columns hold it.
    qint64 NumeroInscricao() const;
    QString CondicaoChave(const QString& prefixo = QString()) const;
    // A number kept as text (CEP, DDD, telephone, CNAE, FPAS) as an SQL literal:
    // its digits, or Null when it is empty, zero or not a number.
    static QString SqlNumero(const QString& texto) { return Sql::NumeroDeTexto(texto); }
    // The key columns and the name, address and telephone columns that the
    // responsible party and the employer rows share, for their INSERTs and UPDATEs.
    Sql::TColunas ColunasChave() const;
    Sql::TColunas ColunasEndereco();

private:
    std::unique_ptr<TEndereco> m_endereco;
};
