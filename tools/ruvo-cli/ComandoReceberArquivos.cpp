// ruvo-cli receber-arquivos [--db ARQUIVO.FDB] [--pasta-banco PASTA]
//
// The menu "Receber Arquivos da TIRVA": checks the certificate against the
// responsible party, asks the bank's component to fetch what waits at the
// bank and says what arrived (on standard error, as the window's message).
// The demonstration bank answers then what was sent to it. The files are
// imported afterwards: `receber`, `carregar-saldo`, `carregar-chaves`.
// Exit 0 when the component fetched (or had nothing to fetch), 1 when the
// certificate or the component refused, 2 on a usage or database error.

#include "ApoioCli.h"
#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "movement/unCertificadoResponsavel.h"

namespace {

int ReceberArquivosTirva(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pasta-banco")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TRespostasCli respostas;
    TCanalCli canal(args);
    const std::optional<TResponsavelCertificado> responsavel = CertificadoResponsavel::Responsavel();
    if (!responsavel) {
        TTipoMensagem tipo = TTipoMensagem::Erro;
        Erro(Utilitarios().TextoMensagem(QStringLiteral("0765"), {}, tipo));
        return 1;
    }
    const std::optional<int> resultado = ReceberArquivos(responsavel->Tipo, responsavel->Numero);
    if (!resultado)
        return 1;
    Escrever(QStringLiteral("resultado: %1").arg(*resultado));
    return *resultado == 0 || *resultado == 1 ? 0 : 1;
}

const TRegistroComando Registro({"receber-arquivos", "ruvo-cli receber-arquivos [--db ARQUIVO.FDB] [--pasta-banco PASTA]",
                                 ReceberArquivosTirva});

}  // namespace
