// ruvo-cli backup [--db ARQUIVO.FDB] [--temp PASTA] ARQUIVO.zip
// ruvo-cli restaurar [--db ARQUIVO.FDB] [--temp PASTA] [--pasta-backup PASTA] [--versao-antiga] [--validar] ARQUIVO.zip
//
// The backup writes the password-protected archive of the register, as
// "&Fazer Backup" does; an archive already at that path is replaced only by
// a complete one. The restore replaces the register with an archive's rows,
// as "&Restaurar Backup" does (or "Restaurar Backup versão 1.3.3" with
// --versao-antiga), after keeping the current data in a backup of its own in
// --pasta-backup (default DALK/Backup beside the program), whose path it
// prints; an archive of another version of the system is validated link by
// link with --validar (the answer Yes to the question 0477), otherwise every
// link is flagged for validation. --temp names where the run's work folder is
// made (default DALK/TEMP beside the program). Exit 0 done, 1 refused (the
// reason on one line), 2 usage or database error.

#include <QFileInfo>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "maintenance/unBackup.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTravaOperacao.h"

namespace {

// The system's text of a result code, with the detail when there is one.
QString Motivo(const QString& codigo, const TBackup& backup)
{
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    QString texto = Utilitarios().TextoMensagem(QStringLiteral("99") + codigo, {}, tipo);
    if (!backup.Erro().isEmpty())
        texto += QStringLiteral(" (") + backup.Erro() + QLatin1Char(')');
    return texto;
}

QString ArquivoUnico(const TArgumentos& args)
{
    if (args.Posicionais().size() != 1)
        throw UsoInvalido{};
    return QFileInfo(args.Posicionais().first()).absoluteFilePath();
}

int FazerBackup(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--temp")});
    const QString destino = ArquivoUnico(args);
    TConexoes conexoes(args);
    TBackup backup(*Sistema::Conexao);
    backup.DefinirPastaTrabalho(args.Valor(QStringLiteral("--temp")));
    const QString codigo = backup.GerarBackup(destino);
    if (codigo == QLatin1String("0252")) {
        Escrever(destino);
        return 0;
    }
    Erro(codigo.isEmpty() ? QStringLiteral("Sem conexão com o banco de dados.") : Motivo(codigo, backup));
    return 1;
}

int Restaurar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--temp"), QStringLiteral("--pasta-backup")},
                           {QStringLiteral("--versao-antiga"), QStringLiteral("--validar")});
    const QString origem = ArquivoUnico(args);
    TConexoes conexoes(args);
    TRespostasCli respostas;
    respostas->Responder(QStringLiteral("990477"), args.Tem(QStringLiteral("--validar")) ? TBotao::Sim : TBotao::Nao);
    // The command itself is the user's Yes; the question still names the copy.
    respostas->Responder(QStringLiteral("990663"), TBotao::Sim);
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoRestauracao))
        return 1;
    TBackup backup(*Sistema::Conexao);
    backup.DefinirPastaTrabalho(args.Valor(QStringLiteral("--temp")));
    if (args.Tem(QStringLiteral("--pasta-backup")))
        backup.DefinirPastaCopiaAnterior(QFileInfo(args.Valor(QStringLiteral("--pasta-backup"))).absoluteFilePath());
    const QString codigo = backup.Restaurar(origem, args.Tem(QStringLiteral("--versao-antiga")) ? 1 : 0);
    if (!backup.CopiaAnterior.isEmpty())
        Escrever(QStringLiteral("copia anterior: ") + backup.CopiaAnterior);
    if (codigo != QLatin1String("0255")) {
        Erro(Motivo(codigo, backup));
        return 1;
    }
    Escrever(backup.HouveInconsistencia ? QStringLiteral("restaurado com inconsistencias") : QStringLiteral("restaurado"));
    return 0;
}

const TRegistroComando RegistroBackup({"backup", "ruvo-cli backup [--db ARQUIVO.FDB] [--temp PASTA] ARQUIVO.zip",
                                       FazerBackup});
const TRegistroComando RegistroRestaurar(
    {"restaurar",
     "ruvo-cli restaurar [--db ARQUIVO.FDB] [--temp PASTA] [--pasta-backup PASTA] [--versao-antiga] [--validar] ARQUIVO.zip",
     Restaurar});

}  // namespace
