// ruvo-cli abrir [--db PATH] --pagamento dd/mm/yyyy
//
// Opens the collection movement for the payment date, with the checks and
// messages of the screen's "Salvar", for the registered responsible party.
// Prints "recolhimento aberto: dd/mm/yyyy". Exit 1 when a rule refuses the
// date, 2 on a database error.

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "movement/unAberturaMovimento.h"
#include "registry/unTResponsavel.h"

namespace {

int Abrir(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pagamento")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    const TDateTime pagamento = LerData(args.Obrigatorio(QStringLiteral("--pagamento")));
    TConexoes conexoes(args);
    TResponsavel responsavel;
    responsavel.CarregarResponsavel();
    if (responsavel.TipoInscricao == 0) {
        Erro(QStringLiteral("Não existe responsável cadastrado."));
        return 1;
    }
    switch (GravarAbertura(pagamento, responsavel.TipoInscricao, responsavel.Inscricao.toLongLong())) {
    case TResultadoAbertura::Gravada:
        Escrever(QStringLiteral("recolhimento aberto: ") + TextoData(Sistema::DataPagamentoRecolhimento));
        return 0;
    case TResultadoAbertura::ForaDaTabela:
        // The screen shows nothing here; a batch must still say why.
        Erro(QStringLiteral("A data de recolhimento não consta da tabela de índices carregada."));
        return 1;
    case TResultadoAbertura::ErroBanco:
        return 2;
    default:
        return 1;
    }
}

const TRegistroComando Registro({"abrir", "ruvo-cli abrir [--db ARQUIVO.FDB] --pagamento dd/mm/aaaa", Abrir});

}  // namespace
