#include "persistence/unVerificacaoBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "base/unContaEscritorio.h"
#include "base/unErros.h"
#include "persistence/unAcessoBanco.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unTDBUtils.h"

namespace {

// The reference tables the database is shipped with. The index tables and the
// consignee institutions are left out: imports replace them.
const char* const TabelasReferencia[] = {
    "SFGTBT01_FPAS",
    "SFGTBT02_TIPO_OPCAO_SIMPLES",
    "SFGTBT03_ATIVIDADE_CNAE_NIVEL_5",
    "SFGTBT04_CATEGORIA_EMPREGADO",
    "SFGTBT05_OCUPACAO_NIVEL_4",
    "SFGTBT06_MOTIVO_SAQUE",
    "SFGTBT07_TIPO_MOVIMENTACAO",
    "SFGTBT08_UNIDADE_FEDERACAO",
    "SFGTBT09_TIPO_GRAU_INSTRUCAO",
    "SFGTBT12_TIPO_ARQUIVO",
    "SFGTBT13_MENSAGEM_SISTEMA",
    "SFGTBT14_ALIQUOTA_CALCULO_DPSTO",
    "SFGTBT19_TPO_STCO_CONTA_EMPRESA",
    "SFGTBT23_SAQUE_MVMNO_CATEGORIA",
};

QString Nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

using ContaEscritorio::CaminhoServidor;

// Why a server did not let the desk in, when its message says.
QString CausaServidor(const QString& caminho, const QString& mensagemMotor)
{
    const QString motor = mensagemMotor.toLower();
    if (AcessoBanco::ContaRecusada(mensagemMotor))
        return QStringLiteral("O servidor recusou o usuário ou a senha da conta do escritório.");
    if (motor.contains(QLatin1String("incompatible wire encryption")))
        return QStringLiteral("O servidor e esta estação não combinam a criptografia da conexão (WireCrypt).");
    if (motor.contains(QLatin1String("wirecrypt")) || motor.contains(QStringLiteral("conta do escritório")))
        return mensagemMotor;  // the program's own words already say what to do
    if (motor.contains(QLatin1String("unable to complete network request")))
        return QStringLiteral("O servidor de %1 não respondeu: confira se está ligado e acessível desta estação.")
            .arg(caminho.section(QLatin1Char(':'), 0, 0));
    return QString();
}

QString SemPermissao(const QString& caminho)
{
    return QStringLiteral("Sem permissão de leitura e gravação no arquivo %1.").arg(Nativo(caminho));
}

QString NaoEhBanco(const QString& caminho)
{
    return QStringLiteral("O arquivo %1 não é um banco de dados válido.").arg(Nativo(caminho));
}

// The names of the reference tables without a single row, in one round trip.
QStringList TabelasVazias(TDBUtils& conexao)
{
    QStringList partes;
    for (const char* tabela : TabelasReferencia)
        partes << QStringLiteral("SELECT '%1' AS TABELA FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM %1)")
                      .arg(QLatin1String(tabela));
    auto dados = conexao.OpenQuery(partes.join(QStringLiteral(" UNION ALL ")));
    QStringList vazias;
    for (dados->First(); !dados->Eof(); dados->Next())
        vazias << dados->Field(0).AsString().trimmed();
    return vazias;
}

}  // namespace

bool ArquivoBancoAusente(const QString& caminho)
{
    struct stat info;
    return ::stat(QFile::encodeName(caminho).constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

QString CausaArquivoBanco(const QString& caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat info;
    if (::stat(nome.constData(), &info) != 0) {
        // A folder on the way that lets this user in nowhere (another user's
        // data folder): the file may be there, and "not found" would mislead.
        if (errno == EACCES)
            return QStringLiteral("Sem permissão para chegar ao arquivo %1: uma pasta do caminho não dá acesso a este "
                                  "usuário.")
                .arg(Nativo(caminho));
        return QStringLiteral("Arquivo do banco de dados não encontrado: %1.").arg(Nativo(caminho));
    }
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("%1 é uma pasta, não o arquivo do banco de dados.").arg(Nativo(caminho));
    if (::access(nome.constData(), R_OK | W_OK) != 0)
        return SemPermissao(caminho);
    return QString();
}

QString CausaFalhaConexao(const QString& caminho, const QString& mensagemMotor)
{
    if (!CaminhoServidor(caminho)) {
        const QString causa = CausaArquivoBanco(caminho);
        if (!causa.isEmpty())
            return causa;
        if (QFileInfo(caminho).size() == 0)
            return NaoEhBanco(caminho);
    }
    if (CaminhoServidor(caminho)) {
        const QString causa = CausaServidor(caminho, mensagemMotor);
        if (!causa.isEmpty())
            return causa;
    }
    const QString motor = mensagemMotor.toLower();
    if (motor.contains(QLatin1String("not a valid database")) || motor.contains(QLatin1String("size is less than expected"))
        || motor.contains(QLatin1String("unsupported on-disk structure")))
        return NaoEhBanco(caminho);
    if (motor.contains(QLatin1String("no permission for read-write access")))
        return SemPermissao(caminho);
    if (motor.contains(QLatin1String("no such file")))
        return QStringLiteral("Arquivo do banco de dados não encontrado: %1.").arg(Nativo(caminho));
    return QStringLiteral("Os detalhes estão em LogErro.log.");
}

QString CausaFalhaLeitura(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (!info.exists())
        return QStringLiteral("Arquivo não encontrado: %1.").arg(Nativo(arquivo));
    if (info.isDir())
        return QStringLiteral("%1 é uma pasta, não um arquivo.").arg(Nativo(arquivo));
    if (!info.isReadable())
        return QStringLiteral("Sem permissão de leitura no arquivo %1.").arg(Nativo(arquivo));
    return QStringLiteral("Não foi possível ler o arquivo %1.").arg(Nativo(arquivo));
}

TRecusaBanco VerificarBanco(TDBUtils& conexao, const QString& caminho)
{
    const QString nome = Nativo(caminho);
    try {
        const QString versao = TAtualizacaoBanco(conexao).VersaoAtual();
        if (versao.isEmpty())
            return {QStringLiteral("O banco de dados %1 está incompleto: não registra a versão do sistema.").arg(nome),
                    QStringLiteral("SFGTBT22_PARAMETRO_SISTEMA sem versão")};
        const std::optional<int> comparacao = CompararVersoes(versao, QLatin1String(VersaoPrograma));
        if (!comparacao)
            return {QStringLiteral("O banco de dados %1 registra uma versão ilegível (%2).").arg(nome, versao),
                    QStringLiteral("CO_VERSAO_SISTEMA = '%1'").arg(versao)};
        if (*comparacao > 0)
            return {QStringLiteral("O banco de dados %1 é da versão %2, posterior à deste programa (%3). "
                                   "Atualize o programa.")
                        .arg(nome, versao, QLatin1String(VersaoPrograma)),
                    QStringLiteral("Versão do banco %1, versão do programa %2").arg(versao, QLatin1String(VersaoPrograma))};
        const QStringList vazias = TabelasVazias(conexao);
        if (!vazias.isEmpty())
            return {QStringLiteral("O banco de dados %1 está incompleto: faltam os dados de referência.").arg(nome),
                    QStringLiteral("Tabelas de referência vazias: ") + vazias.join(QStringLiteral(", "))};
    } catch (const EErro& erro) {
        // A table the system relies on is not there at all.
        return {QStringLiteral("O arquivo %1 não é um banco de dados do sistema.").arg(nome), erro.Mensagem()};
    }
    return {};
}
