#include "files/guides/unGuiaEmpresa.h"

#include <QRegularExpression>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unTransacao.h"
#include "registry/unEmpresa.h"

namespace {

const QString Tabela = QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA");

QString Chave(const QString& codigo)
{
    return QStringLiteral("CO_BARRAS = ") + Sql::Texto(codigo.trimmed());
}

QString TextoCampo(const TCampo& campo)
{
    return campo.IsNull() ? QString() : QString::number(campo.AsInt64());
}

TDateTime DataCampo(const TCampo& campo)
{
    return campo.IsNull() ? DataNula : campo.AsDateTime();
}

}  // namespace

TGuiaEmpresa::TGuiaEmpresa() : TGuiaEmpresa(nullptr) {}

TGuiaEmpresa::TGuiaEmpresa(TDBUtils* conexao)
    : TNegocio(conexao ? conexao : Sistema::Conexao), m_empresa(std::make_unique<TEmpresa>(&Conexao()))
{
    Inicializar();
}

TGuiaEmpresa::~TGuiaEmpresa() = default;

void TGuiaEmpresa::Inicializar()
{
    SqlSelect = QStringLiteral(
        "SELECT GUIAEMP.CO_BARRAS, GUIAEMP.NU_TIPO_INSCRICAO_GUIA, GUIAEMP.NU_INSCRICAO_GUIA, "
        "GUIAEMP.NO_RAZAO_SOCIAL, GUIAEMP.DE_LOGRADOURO, GUIAEMP.NO_BAIRRO, GUIAEMP.NO_LOCALIDADE, "
        "GUIAEMP.NU_DDD, GUIAEMP.NU_TELEFONE, GUIAEMP.NU_CEP, GUIAEMP.SG_UF_GUIA_TOTALIZADORA, "
        "GUIAEMP.NU_FPAS_GUIA, GUIAEMP.NU_SIMPLES_GUIA, GUIAEMP.NU_CNAE_GUIA, GUIAEMP.NU_BANCO, "
        "GUIAEMP.NU_AGENCIA, GUIAEMP.DT_RECOLHIMENTO, GUIAEMP.DT_QUITACAO, GUIAEMP.DT_PROCESSAMENTO ");
    SqlFrom = QStringLiteral("FROM SFGTBG08_GUIA_TOTALIZADORA GUIAEMP ");
    Limpar();
}

void TGuiaEmpresa::Limpar()
{
    CodigoMensagem.clear();
    CO_BARRAS.clear();
    NU_BANCO.clear();
    NU_AGENCIA.clear();
    DT_RECOLHIMENTO = DataNula;
    DT_QUITACAO = DataNula;
    DT_PROCESSAMENTO = DataNula;
    if (m_empresa) {
        m_empresa->Inicializar();
        m_empresa->ObterEndereco().Limpar();
    }
}

void TGuiaEmpresa::CarregarAtual()
{
    const auto campo = [this](const char* coluna) { return Campo(QString::fromLatin1(coluna)); };
    CO_BARRAS = campo("CO_BARRAS").AsString().trimmed();
    TEmpresa& empresa = *m_empresa;
    empresa.TipoInscricao = static_cast<quint8>(campo("NU_TIPO_INSCRICAO_GUIA").AsInteger());
    empresa.Inscricao = Utilitarios().ZerosEsquerda(TextoCampo(campo("NU_INSCRICAO_GUIA")), LarguraNumero::CNPJ);
    empresa.RazaoSocial = campo("NO_RAZAO_SOCIAL").AsString().trimmed();
    TEndereco& endereco = empresa.ObterEndereco();
    endereco.Logradouro = campo("DE_LOGRADOURO").AsString().trimmed();
    endereco.Bairro = campo("NO_BAIRRO").AsString().trimmed();
    endereco.Localidade = campo("NO_LOCALIDADE").AsString().trimmed();
    endereco.CEP = Registro::CodigoNumerico(campo("NU_CEP"), LarguraNumero::CEP);
    endereco.UF = campo("SG_UF_GUIA_TOTALIZADORA").AsString().trimmed();
    empresa.DDD = Registro::CodigoNumerico(campo("NU_DDD"), LarguraNumero::DDD);
    empresa.Telefone = Registro::CodigoNumerico(campo("NU_TELEFONE"), LarguraNumero::Telefone);
    empresa.FPAS = Registro::CodigoNumerico(campo("NU_FPAS_GUIA"), LarguraNumero::FPAS);
    empresa.Simples = static_cast<qint16>(campo("NU_SIMPLES_GUIA").AsInteger());
    empresa.CNAE = Registro::CodigoNumerico(campo("NU_CNAE_GUIA"), LarguraNumero::CNAE);
    NU_BANCO = Registro::CodigoNumerico(campo("NU_BANCO"), LarguraNumero::Banco);
    NU_AGENCIA = Registro::CodigoNumerico(campo("NU_AGENCIA"), LarguraNumero::AgenciaGuia);
    DT_RECOLHIMENTO = DataCampo(campo("DT_RECOLHIMENTO"));
    DT_QUITACAO = DataCampo(campo("DT_QUITACAO"));
    DT_PROCESSAMENTO = DataCampo(campo("DT_PROCESSAMENTO"));
}

void TGuiaEmpresa::AcrescentarColunas(Sql::TColunas& colunas, bool comBanco) const
{
    const TEmpresa& empresa = *m_empresa;
    const TEndereco& endereco = m_empresa->ObterEndereco();
    colunas(QStringLiteral("NU_TIPO_INSCRICAO_GUIA"), Sql::Inteiro(empresa.TipoInscricao))
        (QStringLiteral("NU_INSCRICAO_GUIA"), Sql::NumeroDeTexto(empresa.Inscricao))
        (QStringLiteral("NO_RAZAO_SOCIAL"), Sql::TextoOuNulo(empresa.RazaoSocial))
        (QStringLiteral("DE_LOGRADOURO"), Sql::TextoOuNulo(endereco.Logradouro))
        (QStringLiteral("NO_BAIRRO"), Sql::TextoOuNulo(endereco.Bairro))
        (QStringLiteral("NO_LOCALIDADE"), Sql::TextoOuNulo(endereco.Localidade))
        (QStringLiteral("NU_DDD"), Sql::NumeroDeTexto(empresa.DDD))
        (QStringLiteral("NU_TELEFONE"), Sql::NumeroDeTexto(empresa.Telefone))
        (QStringLiteral("NU_CEP"), Sql::NumeroDeTexto(endereco.CEP))
        (QStringLiteral("SG_UF_GUIA_TOTALIZADORA"), Sql::TextoOuNulo(endereco.UF))
        (QStringLiteral("NU_FPAS_GUIA"), Sql::NumeroDeTexto(empresa.FPAS))
        (QStringLiteral("NU_SIMPLES_GUIA"), Sql::Inteiro(empresa.Simples))
        (QStringLiteral("NU_CNAE_GUIA"), Sql::NumeroDeTexto(empresa.CNAE))
        (QStringLiteral("NU_BANCO"), comBanco ? Sql::NumeroDeTexto(NU_BANCO) : Sql::Nulo)
        (QStringLiteral("NU_AGENCIA"), comBanco ? Sql::NumeroDeTexto(NU_AGENCIA) : Sql::Nulo)
        (QStringLiteral("DT_RECOLHIMENTO"), Sql::Data(DT_RECOLHIMENTO))
        (QStringLiteral("DT_QUITACAO"), Sql::Data(DT_QUITACAO))
        (QStringLiteral("DT_PROCESSAMENTO"), Sql::Data(DT_PROCESSAMENTO));
}

bool TGuiaEmpresa::Existe(const QString& codigo)
{
    // Asked once for each employer of a processed-guides file: prepared once.
    return !Conexao()
                .OpenPrepared(QStringLiteral("SELECT CO_BARRAS FROM ") + Tabela + QStringLiteral(" WHERE CO_BARRAS = ?"),
                              {Sql::Valor::Texto(codigo.trimmed())})
                ->IsEmpty();
}

bool TGuiaEmpresa::GravarGuia()
{
    CodigoMensagem.clear();
    try {
        Sql::TColunas colunas;
        if (Existe(CO_BARRAS)) {
            AcrescentarColunas(colunas, false);
            Conexao().ExecSQL(colunas.Alteracao(Tabela, Chave(CO_BARRAS)));
        } else {
            colunas(QStringLiteral("CO_BARRAS"), Sql::Texto(CO_BARRAS.trimmed()));
            AcrescentarColunas(colunas, false);
            Conexao().ExecSQL(colunas.Insercao(Tabela));
        }
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::GravarQuitacao()
{
    CodigoMensagem.clear();
    if (CO_BARRAS.trimmed().isEmpty())
        return false;
    try {
        Sql::TColunas colunas;
        if (Existe(CO_BARRAS)) {
            using namespace Sql::Valor;
            Conexao().ExecPrepared(QStringLiteral("UPDATE ") + Tabela
                                       + QStringLiteral(" SET NU_BANCO = ?, NU_AGENCIA = ?, DT_RECOLHIMENTO = ?, "
                                                        "DT_QUITACAO = ?, DT_PROCESSAMENTO = ? WHERE CO_BARRAS = ?"),
                                   {NumeroDeTexto(NU_BANCO), NumeroDeTexto(NU_AGENCIA), Data(DT_RECOLHIMENTO),
                                    Data(DT_QUITACAO), Data(DT_PROCESSAMENTO), Texto(CO_BARRAS.trimmed())});
        } else {
            colunas(QStringLiteral("CO_BARRAS"), Sql::Texto(CO_BARRAS.trimmed()));
            AcrescentarColunas(colunas, true);
            Conexao().ExecSQL(colunas.Insercao(Tabela));
        }
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

bool TGuiaEmpresa::AlterarCodigoBarras(const QString& antigo, const QString& novo)
{
    CodigoMensagem.clear();
    // The details carry the header's key: both move, or neither.
    const bool alterado = TudoOuNada(Conexao(), [&] {
        const QString novaChave = QStringLiteral(" SET CO_BARRAS = ") + Sql::Texto(novo.trimmed())
            + QStringLiteral(" WHERE ") + Chave(antigo);
        Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL") + novaChave);
        Conexao().ExecSQL(QStringLiteral("UPDATE ") + Tabela + novaChave);
        return true;
    });
    if (!alterado)
        CodigoMensagem = CodigoErroBanco;
    return alterado;
}

bool TGuiaEmpresa::ExcluirGuia()
{
    CodigoMensagem.clear();
    const bool excluido = TudoOuNada(Conexao(), [this] {
        Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL WHERE ") + Chave(CO_BARRAS));
        Conexao().ExecSQL(QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE ") + Chave(CO_BARRAS));
        return true;
    });
    if (!excluido)
        CodigoMensagem = CodigoErroBanco;
    return excluido;
}

bool TGuiaEmpresa::LocalizarPorCodigo()
{
    CodigoMensagem.clear();
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE GUIAEMP.") + Chave(CO_BARRAS));
}

bool TGuiaEmpresa::LocalizarPorCodigos(const QStringList& codigos, const QString& colunaOrdem)
{
    CodigoMensagem.clear();
    if (codigos.isEmpty())
        return false;
    QStringList condicoes;
    for (const QString& codigo : codigos)
        condicoes << QStringLiteral("GUIAEMP.") + Chave(codigo);
    QString sql = SqlSelect + SqlFrom + QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" OR "));
    // Only a plain column name may order the list.
    const QString ordem = colunaOrdem.trimmed();
    static const QRegularExpression nomeColuna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (nomeColuna.match(ordem).hasMatch())
        sql += QStringLiteral(" ORDER BY GUIAEMP.") + ordem;
    return CarregarOuFalhar(sql);
}

std::unique_ptr<TResultSet> TGuiaEmpresa::LinhasEnviadas(const QString& protocolo, TDateTime envio)
{
    if (protocolo.trimmed().isEmpty() || !(envio > 0))
        return nullptr;
    return Conexao().OpenQuery(
        QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA WHERE CO_PROTOCOLO = ")
        + Sql::Texto(protocolo) + QStringLiteral(" AND DT_ENVIO_PROTOCOLO = ") + Sql::DataHora(envio, true)
        + QStringLiteral(" ORDER BY NU_LINHA"));
}
