#pragma once
// Guide header (SFGTBG08_GUIA_TOTALIZADORA): one collection guide per company,
// keyed by the 48-digit digitable line of its bar code. Written when a
// termination file is sent, completed with the payment data when the bank's
// processed-guides file is loaded, printed and consulted afterwards.

#include <QList>
#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "business/unNegocio.h"
#include "persistence/unSqlLiteral.h"

class TEmpresa;

class TGuiaEmpresa : public TNegocio {
public:
    TGuiaEmpresa();  // the shared connection
    explicit TGuiaEmpresa(TDBUtils* conexao);
    ~TGuiaEmpresa() override;

    void Inicializar() override;
    void Limpar() override;
    void CarregarAtual() override;

    // Inserts the header, or updates it when the key exists; the bank and
    // agency stay Null (they come with the processed guide). False on a
    // database error.
    bool GravarGuia();
    // The payment data of a processed guide (bank, agency, dates): updates the
    // header, or inserts it whole when absent. False when there is no key.
    bool GravarQuitacao();
    // Renames a guide, its details with it (all or nothing).
    bool AlterarCodigoBarras(const QString& antigo, const QString& novo);
    // Deletes the details, then the header, of the current key.
    bool ExcluirGuia();

    bool LocalizarPorCodigo();
    // The headers of a list of keys, ordered by a column of the header.
    bool LocalizarPorCodigos(const QStringList& codigos, const QString& colunaOrdem);
    // The stored lines of a sent file, in order; null when the protocol is
    // empty or the date not positive.
    std::unique_ptr<TResultSet> LinhasEnviadas(const QString& protocolo, TDateTime envio);

    // The company data of the guide (type, number, name, address, telephone,
    // FPAS, Simples, CNAE).
    TEmpresa& Empresa() { return *m_empresa; }

    QString CO_BARRAS;  // digitable line
    QString NU_BANCO;
    QString NU_AGENCIA;
    TDateTime DT_RECOLHIMENTO = DataNula;
    TDateTime DT_QUITACAO = DataNula;
    TDateTime DT_PROCESSAMENTO = DataNula;

private:
    // Every column but the key; the bank and agency only when asked.
    void AcrescentarColunas(Sql::TColunas& colunas, bool comBanco) const;
    bool Existe(const QString& codigo);

    std::unique_ptr<TEmpresa> m_empresa;
};
