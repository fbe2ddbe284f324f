#include "business/unNegocio.h"

#include "base/unSistema.h"

TNegocio::TNegocio() : TNegocio(Sistema::Conexao) {}

TNegocio::TNegocio(TDBUtils* conexao) : m_conexao(conexao) {}

TNegocio::~TNegocio() = default;

void TNegocio::CarregarAtual()
{
    Limpar();
}

void TNegocio::DefinirDataSet(std::unique_ptr<TResultSet> dados)
{
    if (m_dataSet) {
        Limpar();
        m_dataSet->Clear();
    }
    m_dataSet = std::move(dados);
}

TResultSet& TNegocio::DataSetOuErro() const
{
    if (!m_dataSet)
        throw ENegocio(QStringLiteral("DataSet não inicializado"));
    return *m_dataSet;
}

TResultSet& TNegocio::ObterDataSet() const { return DataSetOuErro(); }

TCampo TNegocio::Campo(const QString& coluna) const { return DataSetOuErro().FieldByName(coluna); }

bool TNegocio::ExisteCampo(const QString& coluna) const { return DataSetOuErro().ExisteCampo(coluna); }

bool TNegocio::FimDados() const { return DataSetOuErro().Eof(); }

int TNegocio::QuantidadeRegistros() const { return DataSetOuErro().RecordCount(); }

void TNegocio::Primeiro()
{
    TResultSet& dados = DataSetOuErro();
    dados.First();
    Limpar();
    if (!dados.IsEmpty())
        CarregarAtual();
}

void TNegocio::Proximo()
{
    TResultSet& dados = DataSetOuErro();
    dados.Next();
    Limpar();
    if (!dados.IsEmpty() && !dados.Eof())
        CarregarAtual();
}

bool TNegocio::Localizar(const QString& coluna, const QString& texto)
{
    TResultSet& dados = DataSetOuErro();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        if (dados.FieldByName(coluna).AsString() == texto) {
            CarregarAtual();
            return true;
        }
    }
    return false;
}

bool TNegocio::Carregar(const QString& sql)
{
    DefinirDataSet(Conexao().OpenQuery(sql));
    if (m_dataSet->IsEmpty())
        return false;
    CarregarAtual();
    return true;
}

bool TNegocio::Carregar(const QString& sql, const QVariantList& valores)
{
    DefinirDataSet(Conexao().OpenPrepared(sql, valores));
    if (m_dataSet->IsEmpty())
        return false;
    CarregarAtual();
    return true;
}

bool TNegocio::Falha(const QString& codigo)
{
    CodigoMensagem = codigo;
    return false;
}

bool TNegocio::CarregarOuFalhar(const QString& sql)
{
    bool achou = false;
    return ExecutarOuFalhar([&] { achou = Carregar(sql); }) && achou;
}

bool TNegocio::ExecutarOuFalhar(const QString& sql)
{
    return ExecutarOuFalhar([&] { Conexao().ExecSQL(sql); });
}

bool TNegocio::ExecutarOuFalhar(const std::function<void()>& trabalho)
{
    try {
        trabalho();
        return true;
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
}
