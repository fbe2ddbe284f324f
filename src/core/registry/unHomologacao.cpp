#include "registry/unHomologacao.h"

#include "base/unSistema.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"

namespace {

QString Lista(const QStringList& valores)
{
    return valores.join(QStringLiteral(", "));
}

QString DataOuNulo(TDateTime data)
{
    return Registro::DataInformada(data) ? Sql::Data(data) : Sql::Nulo;
}

}  // namespace

// ---- Responsible party ---------------------------------------------------------------------

TResponsavelHmlgo::TResponsavelHmlgo(TDBUtils* conexao) : TNegocio(conexao ? conexao : Sistema::Conexao)
{
    Inicializar();
}

void TResponsavelHmlgo::Inicializar()
{
    SqlSelect = QStringLiteral(
        "SELECT RESP.NU_IDENTIFICADOR_ARQUIVO, RESP.NU_TIPO_INSCRICAO_RESPONSA, RESP.NU_INSCRICAO_RESPONSAVEL, "
        "RESP.TS_RETORNO_ARQUIVO, RESP.CO_MENSAGEM, RESP.DE_MENSAGEM, RESP.IC_ESTADO_HMLGO, "
        "TRIM(RESP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL ");
    SqlFrom = QStringLiteral("FROM SFGTBG19_RESPONSAVEL_HMLGO RESP ");
    Limpar();
}

void TResponsavelHmlgo::Limpar()
{
    CodigoMensagem.clear();
    NU_IDENTIFICADOR_ARQUIVO = 0;
    NU_TIPO_INSCRICAO_RESPONSA = 0;
    NU_INSCRICAO_RESPONSAVEL = 0;
    NO_RAZAO_SOCIAL.clear();
    TS_RETORNO_ARQUIVO = DataNula;
    IC_ESTADO_HMLGO.clear();
    CO_MENSAGEM.clear();
    DE_MENSAGEM.clear();
}

void TResponsavelHmlgo::CarregarAtual()
{
    NU_IDENTIFICADOR_ARQUIVO = Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsInteger();
    NU_TIPO_INSCRICAO_RESPONSA = Campo(QStringLiteral("NU_TIPO_INSCRICAO_RESPONSA")).AsInteger();
    NU_INSCRICAO_RESPONSAVEL = Campo(QStringLiteral("NU_INSCRICAO_RESPONSAVEL")).AsInt64();
    TS_RETORNO_ARQUIVO = Registro::Data(Campo(QStringLiteral("TS_RETORNO_ARQUIVO")));
    CO_MENSAGEM = Campo(QStringLiteral("CO_MENSAGEM")).AsString().trimmed();
    DE_MENSAGEM = Campo(QStringLiteral("DE_MENSAGEM")).AsString().trimmed();
    IC_ESTADO_HMLGO = Campo(QStringLiteral("IC_ESTADO_HMLGO")).AsString().trimmed();
    NO_RAZAO_SOCIAL = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
}

bool TResponsavelHmlgo::NovoIdentificador()
{
    try {
        // From RDB$DATABASE: one row whatever the table holds.
        auto seq = Conexao().OpenQuery(
            QStringLiteral("SELECT GEN_ID(S_SFGTBG19_RESPONSAVEL_HMLGO, 1) AS SEQ FROM RDB$DATABASE"));
        seq->First();
        if (seq->Eof())
            return Falha(CodigoErroBanco);
        NU_IDENTIFICADOR_ARQUIVO = static_cast<int>(seq->Field(0).AsInt64());
        return true;
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
}

bool TResponsavelHmlgo::Incluir()
{
    return ExecutarOuFalhar(
        QStringLiteral("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, "
                       "NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, "
                       "DE_MENSAGEM) VALUES (")
        + Lista({Sql::Inteiro(NU_IDENTIFICADOR_ARQUIVO), Sql::Inteiro(NU_TIPO_INSCRICAO_RESPONSA),
                 Sql::Inteiro(NU_INSCRICAO_RESPONSAVEL), Sql::TextoOuNulo(NO_RAZAO_SOCIAL),
                 Registro::DataInformada(TS_RETORNO_ARQUIVO) ? Sql::DataHora(TS_RETORNO_ARQUIVO) : Sql::Nulo,
                 Sql::TextoOuNulo(IC_ESTADO_HMLGO), Sql::TextoOuNulo(CO_MENSAGEM), Sql::TextoOuNulo(DE_MENSAGEM)})
        + QLatin1Char(')'));
}

bool TResponsavelHmlgo::Excluir()
{
    return ExecutarOuFalhar(QStringLiteral("DELETE FROM SFGTBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::Inteiro(NU_IDENTIFICADOR_ARQUIVO));
}

bool TResponsavelHmlgo::CarregarPorIdentificador(int identificador)
{
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE RESP.NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::Inteiro(identificador));
}

// ---- Employer ------------------------------------------------------------------------------

TEmpresaHmlgo::TEmpresaHmlgo(TDBUtils* conexao) : TNegocio(conexao ? conexao : Sistema::Conexao)
{
    Inicializar();
}

void TEmpresaHmlgo::Inicializar()
{
    SqlSelect = QStringLiteral(
        "SELECT EMP.NU_IDENTIFICADOR_ARQUIVO, EMP.NU_IDENTIFICADOR_GUIA, EMP.NU_ESTABELECIMENTO, "
        "EMP.NU_LINHA_ARQUIVO_EMPRESA, EMP.NU_TIPO_INSCRICAO_EMPRESA, EMP.NU_INSCRICAO_EMPRESA, "
        "TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, EMP.CO_MENSAGEM, EMP.DE_MENSAGEM ");
    SqlFrom = QStringLiteral("FROM SFGTBG20_EMPRESA_HMLGO EMP ");
    Limpar();
}

void TEmpresaHmlgo::Limpar()
{
    CodigoMensagem.clear();
    NU_IDENTIFICADOR_ARQUIVO = 0;
    NU_IDENTIFICADOR_GUIA.clear();
    NU_ESTABELECIMENTO.clear();
    NU_LINHA_ARQUIVO_EMPRESA = 0;
    NU_TIPO_INSCRICAO_EMPRESA = 0;
    NU_INSCRICAO_EMPRESA = 0;
    NO_RAZAO_SOCIAL.clear();
    CO_MENSAGEM.clear();
    DE_MENSAGEM.clear();
}

void TEmpresaHmlgo::CarregarAtual()
{
    NU_IDENTIFICADOR_ARQUIVO = Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsInteger();
    NU_IDENTIFICADOR_GUIA = Registro::TextoNumero(Campo(QStringLiteral("NU_IDENTIFICADOR_GUIA")));
    NU_ESTABELECIMENTO = Registro::TextoNumero(Campo(QStringLiteral("NU_ESTABELECIMENTO")));
    NU_LINHA_ARQUIVO_EMPRESA = Campo(QStringLiteral("NU_LINHA_ARQUIVO_EMPRESA")).AsInteger();
    NU_TIPO_INSCRICAO_EMPRESA = Campo(QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")).AsInteger();
    NU_INSCRICAO_EMPRESA = Campo(QStringLiteral("NU_INSCRICAO_EMPRESA")).AsInt64();
    NO_RAZAO_SOCIAL = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
    CO_MENSAGEM = Campo(QStringLiteral("CO_MENSAGEM")).AsString().trimmed();
    DE_MENSAGEM = Campo(QStringLiteral("DE_MENSAGEM")).AsString().trimmed();
}

bool TEmpresaHmlgo::Incluir()
{
    return ExecutarOuFalhar(
        QStringLiteral("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, "
                       "NU_ESTABELECIMENTO, NU_LINHA_ARQUIVO_EMPRESA, NU_TIPO_INSCRICAO_EMPRESA, "
                       "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_MENSAGEM, DE_MENSAGEM) VALUES (")
        + Lista({Sql::Inteiro(NU_IDENTIFICADOR_ARQUIVO), Sql::NumeroDeTexto(NU_IDENTIFICADOR_GUIA),
                 Sql::NumeroDeTexto(NU_ESTABELECIMENTO), Sql::Inteiro(NU_LINHA_ARQUIVO_EMPRESA),
                 Sql::Inteiro(NU_TIPO_INSCRICAO_EMPRESA), Sql::Inteiro(NU_INSCRICAO_EMPRESA),
                 Sql::TextoOuNulo(NO_RAZAO_SOCIAL), Sql::TextoOuNulo(CO_MENSAGEM), Sql::TextoOuNulo(DE_MENSAGEM)})
        + QLatin1Char(')'));
}

bool TEmpresaHmlgo::Excluir()
{
    return ExecutarOuFalhar(QStringLiteral("DELETE FROM SFGTBG20_EMPRESA_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::Inteiro(NU_IDENTIFICADOR_ARQUIVO) + QStringLiteral(" AND NU_LINHA_ARQUIVO_EMPRESA = ")
                            + Sql::Inteiro(NU_LINHA_ARQUIVO_EMPRESA));
}

bool TEmpresaHmlgo::ListarPorArquivo(int identificador)
{
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::Inteiro(identificador) + QStringLiteral(" ORDER BY EMP.NU_LINHA_ARQUIVO_EMPRESA"));
}

// ---- Worker --------------------------------------------------------------------------------

TEmpregadoHmlgo::TEmpregadoHmlgo(TDBUtils* conexao) : TNegocio(conexao ? conexao : Sistema::Conexao)
{
    Inicializar();
}

void TEmpregadoHmlgo::Inicializar()
{
    SqlSelect = QStringLiteral(
        "SELECT TRAB.NU_IDENTIFICADOR_ARQUIVO, TRAB.NU_IDENTIFICADOR_GUIA, TRAB.NU_ESTABELECIMENTO, "
        "TRAB.NU_LINHA_ARQUIVO_EMPRESA, TRAB.NU_PIS, TRAB.DT_ADMISSAO, TRAB.NU_CATEGORIA, TRAB.NU_EMPREGADO, "
        "TRAB.NU_LINHA_ARQUIVO_EMPREGADO, TRAB.NO_EMPREGADO, TRAB.CO_SAQUE, TRAB.DT_VALIDADE_GUIA, "
        "TRAB.CO_HOMOLOGACAO_TIRVA, TRAB.SG_BASE_DADOS, TRAB.CO_MENSAGEM, TRAB.DE_MENSAGEM, TRAB.CO_MOVIMENTACAO, "
        "TRAB.DT_MOVIMENTACAO ");
    SqlFrom = QStringLiteral("FROM SFGTBG21_EMPREGADO_HMLGO TRAB ");
    Limpar();
}

void TEmpregadoHmlgo::Limpar()
{
    CodigoMensagem.clear();
    NU_IDENTIFICADOR_ARQUIVO = 0;
    NU_IDENTIFICADOR_GUIA.clear();
    NU_ESTABELECIMENTO.clear();
    NU_LINHA_ARQUIVO_EMPRESA = 0;
    NU_PIS = 0;
    DT_ADMISSAO = DataNula;
    NU_CATEGORIA = 0;
    NU_EMPREGADO.clear();
    NU_LINHA_ARQUIVO_EMPREGADO = 0;
    NO_EMPREGADO.clear();
    CO_SAQUE.clear();
    DT_VALIDADE_GUIA = DataNula;
    CO_HOMOLOGACAO_TIRVA.clear();
    SG_BASE_DADOS.clear();
    CO_MENSAGEM.clear();
    DE_MENSAGEM.clear();
    CO_MOVIMENTACAO.clear();
    DT_MOVIMENTACAO = DataNula;
}

void TEmpregadoHmlgo::CarregarAtual()
{
    NU_IDENTIFICADOR_ARQUIVO = Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsInteger();
    NU_IDENTIFICADOR_GUIA = Registro::TextoNumero(Campo(QStringLiteral("NU_IDENTIFICADOR_GUIA")));
    NU_ESTABELECIMENTO = Registro::TextoNumero(Campo(QStringLiteral("NU_ESTABELECIMENTO")));
    NU_LINHA_ARQUIVO_EMPRESA = Campo(QStringLiteral("NU_LINHA_ARQUIVO_EMPRESA")).AsInteger();
    NU_PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
    DT_ADMISSAO = Registro::Data(Campo(QStringLiteral("DT_ADMISSAO")));
    NU_CATEGORIA = Campo(QStringLiteral("NU_CATEGORIA")).AsInteger();
    NU_EMPREGADO = Registro::TextoNumero(Campo(QStringLiteral("NU_EMPREGADO")));
    NU_LINHA_ARQUIVO_EMPREGADO = Campo(QStringLiteral("NU_LINHA_ARQUIVO_EMPREGADO")).AsInteger();
    NO_EMPREGADO = Campo(QStringLiteral("NO_EMPREGADO")).AsString().trimmed();
    CO_SAQUE = Campo(QStringLiteral("CO_SAQUE")).AsString().trimmed();
    DT_VALIDADE_GUIA = Registro::Data(Campo(QStringLiteral("DT_VALIDADE_GUIA")));
    CO_HOMOLOGACAO_TIRVA = Campo(QStringLiteral("CO_HOMOLOGACAO_TIRVA")).AsString().trimmed();
    SG_BASE_DADOS = Campo(QStringLiteral("SG_BASE_DADOS")).AsString().trimmed();
    CO_MENSAGEM = Campo(QStringLiteral("CO_MENSAGEM")).AsString().trimmed();
    DE_MENSAGEM = Campo(QStringLiteral("DE_MENSAGEM")).AsString().trimmed();
    CO_MOVIMENTACAO = Campo(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed();
    DT_MOVIMENTACAO = Registro::Data(Campo(QStringLiteral("DT_MOVIMENTACAO")));
}

bool TEmpregadoHmlgo::Incluir()
{
    return ExecutarOuFalhar(
        QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, "
                       "NU_ESTABELECIMENTO, NU_LINHA_ARQUIVO_EMPRESA, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, "
                       "NU_EMPREGADO, NU_LINHA_ARQUIVO_EMPREGADO, NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, "
                       "CO_HOMOLOGACAO_TIRVA, SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM, CO_MOVIMENTACAO, "
                       "DT_MOVIMENTACAO) VALUES (")
        + Lista({Sql::Inteiro(NU_IDENTIFICADOR_ARQUIVO), Sql::NumeroDeTexto(NU_IDENTIFICADOR_GUIA),
                 Sql::NumeroDeTexto(NU_ESTABELECIMENTO), Sql::Inteiro(NU_LINHA_ARQUIVO_EMPRESA),
                 Sql::Inteiro(NU_PIS), DataOuNulo(DT_ADMISSAO), Sql::Inteiro(NU_CATEGORIA),
                 Sql::NumeroDeTexto(NU_EMPREGADO), Sql::Inteiro(NU_LINHA_ARQUIVO_EMPREGADO),
                 Sql::TextoOuNulo(NO_EMPREGADO), Sql::TextoOuNulo(CO_SAQUE), DataOuNulo(DT_VALIDADE_GUIA),
                 Sql::TextoOuNulo(CO_HOMOLOGACAO_TIRVA), Sql::TextoOuNulo(SG_BASE_DADOS),
                 Sql::TextoOuNulo(CO_MENSAGEM), Sql::TextoOuNulo(DE_MENSAGEM), Sql::TextoOuNulo(CO_MOVIMENTACAO),
                 DataOuNulo(DT_MOVIMENTACAO)})
        + QLatin1Char(')'));
}

bool TEmpregadoHmlgo::ListarPorEmpresa(int identificador, int linhaEmpresa)
{
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE TRAB.NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::Inteiro(identificador) + QStringLiteral(" AND TRAB.NU_LINHA_ARQUIVO_EMPRESA = ")
                            + Sql::Inteiro(linhaEmpresa) + QStringLiteral(" ORDER BY TRAB.NU_LINHA_ARQUIVO_EMPREGADO"));
}

bool TEmpregadoHmlgo::ListarPorPIS(qint64 pis)
{
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE TRAB.NU_PIS = ") + Sql::Inteiro(pis));
}
