// ruvo-cli carregar-saldo [[--db ARQUIVO.FDB]] [--pasta-banco DIR | ARQUIVO] [--atualizar-todos]
//
// Loads the bank's balance file, as "Importar" of the balance files window
// does: from a file on disk, or (with --pasta-banco, the mailbox of the
// bank's component) every balance file waiting in the inbox, oldest first.
// Accounts of links in a movement are left for the confirmation screen and
// listed ("pendente;..."), unless --atualizar-todos saves them all as that
// screen would: a link whose termination was already sent or processed keeps
// its state and its balance, its account is stored as information only, and
// it is listed ("mantido;...;estado"). Prints "gravadas;pendentes;completa"
// per file and the findings ("linha;codigo;conteudo") when there are any.
// Exits 0 when every load was complete, 1 otherwise.
//
// From the mailbox, each file fetched keeps its copy under DALK/RECEBIDOS/, as
// the window's fetch does, and a load that went through (nothing left for the
// confirmation, something stored) marks it imported: the window then no
// longer offers it and "Receber Arquivos" no longer counts it. The file stays
// in the mailbox, and this command loads every balance file there.

#include <QDate>
#include <QFile>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "business/UnInconsistencia.h"
#include "channel/unComponenteTransferencia.h"
#include "files/balance/unArqCargaSaldo.h"
#include "movement/unArquivosDisponiveis.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTravaOperacao.h"
#include "standin/unComponenteLocal.h"

namespace {

void EscreverAchados()
{
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT NU_LINHA_ERRO, NU_MENSAGEM, DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
        "WHERE NU_ARQUIVO = 2 ORDER BY NU_LINHA_ERRO, NU_MENSAGEM"));
    if (dados->IsEmpty())
        return;
    Escrever(QStringLiteral("linha;codigo;conteudo"));
    for (dados->First(); !dados->Eof(); dados->Next())
        Escrever(QStringLiteral("%1;%2;%3")
                     .arg(dados->Field(0).AsInteger())
                     .arg(dados->Field(1).AsInteger(), 4, 10, QLatin1Char('0'))
                     .arg(dados->Field(2).AsString().trimmed()));
}

struct TCarga {
    bool Completa = false;
    bool Concluida = false;  // nothing left for the confirmation, and not refused outright
};

TCarga Carregar(TTrabalhoCargaSaldo& trabalho, bool atualizarTodos)
{
    TProgressoNulo progresso;
    trabalho.Executar(progresso);
    TArqCargaSaldo& carga = trabalho.Arquivo();
    bool completa = carga.CargaCompleta;
    int gravadas = carga.ContasGravadas;
    if (!carga.ContasPendentes.isEmpty()) {
        if (atualizarTodos) {
            const TResultadoPendentes salvas = TArqCargaSaldo::SalvarPendentes(carga.ContasPendentes);
            if (!salvas.Sucesso) {
                Erro(QStringLiteral("Não foi possível gravar as contas de vínculos em movimento (0144)."));
                return {};
            }
            for (const TVinculoPreservado& p : salvas.Preservados)
                Escrever(QStringLiteral("mantido;%1;%2").arg(TextoChave(p.Chave)).arg(p.Estado));
            gravadas += salvas.ContasGravadas;
            completa = completa && salvas.Completas;
        } else {
            for (const TContaCarga& c : carga.ContasPendentes)
                Escrever(QStringLiteral("pendente;%1;%2;%3").arg(TextoChave(c.Chave)).arg(c.NumeroEmpregadoTirva)
                             .arg(c.SaldoRescisorio, 0, 'f', 2));
            completa = false;
        }
    }
    if (!completa)
        ErroRecusa(QStringLiteral("carga de saldo incompleta"),
                   carga.CodigoMensagem.isEmpty() ? QStringLiteral("0253") : carga.CodigoMensagem);
    Escrever(QStringLiteral("gravadas;pendentes;completa"));
    Escrever(QStringLiteral("%1;%2;%3").arg(gravadas)
                 .arg(atualizarTodos ? 0 : carga.ContasPendentes.size())
                 .arg(completa ? QStringLiteral("S") : QStringLiteral("N")));
    EscreverAchados();
    const bool pendentes = !carga.ContasPendentes.isEmpty() && !atualizarTodos;
    return {completa, !pendentes && (completa || gravadas > 0)};
}

int CarregarSaldo(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--pasta-banco")},
                           {QStringLiteral("--atualizar-todos")});
    const bool daCaixa = args.Tem(QStringLiteral("--pasta-banco"));
    if (daCaixa == (args.Posicionais().size() == 1) || args.Posicionais().size() > 1)
        throw UsoInvalido{};
    TConexoes conexoes(args);
    TRespostasCli respostas;
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoCargaSaldo))
        return 1;
    const bool todos = args.Tem(QStringLiteral("--atualizar-todos"));
    if (!daCaixa) {
        // Read from disk as the load walks it, not held whole.
        const QString caminho = args.Posicionais().first();
        if (!VerificarEntrada(caminho, TiposArquivo::CargaSaldo))
            return 2;
        return Carregar(*TTrabalhoCargaSaldo::DoArquivo(caminho, Datas::Hoje()), todos).Completa ? 0 : 1;
    }
    namespace AD = ArquivosDisponiveis;
    const TCanalCli canal(args);  // the fetch goes through the same mailbox
    TComponenteLocal caixa(PastaBanco(args));
    bool tudoCompleto = true;
    int carregados = 0;
    for (const TArquivoCaixa& a : caixa.Caixa()) {
        if (a.Tipo != QLatin1String("GRS"))
            continue;
        const AD::TArquivo arquivo{QString::number(a.Identificador), a.Nome,
                                   a.DataGeracao.toString(QStringLiteral("dd/MM/yyyy")), QString()};
        const AD::TBusca busca = AD::Buscar(AD::Saldo, arquivo);
        if (busca.Resultado != 0) {
            Erro(QStringLiteral("Não foi possível obter ") + a.Nome);
            return 2;
        }
        Escrever(QStringLiteral("arquivo;") + a.Nome);
        TTrabalhoCargaSaldo trabalho(busca.Conteudo, Datas::DeQDate(a.DataGeracao));
        const TCarga carga = Carregar(trabalho, todos);
        if (carga.Concluida && !busca.Copia.isEmpty())
            AD::MarcarImportada(busca.Copia);
        tudoCompleto = carga.Completa && tudoCompleto;
        ++carregados;
    }
    if (carregados == 0) {
        Erro(QStringLiteral("Nenhum arquivo de saldo na caixa de entrada."));
        return 1;
    }
    return tudoCompleto ? 0 : 1;
}

const TRegistroComando Registro({"carregar-saldo",
                                 "ruvo-cli carregar-saldo [--db ARQUIVO.FDB] [--pasta-banco DIR | ARQUIVO] "
                                 "[--atualizar-todos]",
                                 CarregarSaldo});

}  // namespace
