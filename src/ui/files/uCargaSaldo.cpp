#include "uCargaSaldo.h"

#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "files/balance/unArqCargaSaldo.h"
#include "files/unProtocolo.h"
#include "persistence/unTravaOperacao.h"
#include "uComandosRelatorios.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uProgImporta.h"

void ConfirmarAtualizacaoSaldo(QWidget* pai, TTrabalhoArquivo& trabalho, TResultadoExecucao& resultado)
{
    auto* job = dynamic_cast<TTrabalhoCargaSaldo*>(&trabalho);
    if (!job || job->Arquivo().ContasPendentes.isEmpty())
        return;
    TArqCargaSaldo& carga = job->Arquivo();
    TfrmConfAtualSaldoRescisorio tela(carga.ContasPendentes, carga.ContasGravadas, pai);
    tela.exec();
    if (!carga.ContaGravada && !carga.Identificador.isEmpty()) {
        // Only the screen can tell now whether the request was answered.
        try {
            TProtocolo protocolo;
            protocolo.NU_IDENTIFICADOR_ARQUIVO = carga.Identificador;
            // The bank did answer: going on without updating a link does not refuse its file.
            protocolo.ValidarPorIdentificador(tela.Salvou || tela.Cancelado || tela.SemAtualizar,
                                              carga.DataGeracao > 0 ? carga.DataGeracao : DataNula);
        } catch (const EErro& e) {
            Utilitarios().RegistrarErro(e);
        }
    }
    if (tela.Cancelado) {
        resultado.Sucesso = false;
        resultado.Cancelado = true;
        resultado.CodigoResultado.clear();
        return;
    }
    if (tela.FalhaBanco) {
        resultado.Sucesso = false;
        resultado.CodigoResultado = CodigoErroBanco;
        return;
    }
    if (tela.Salvou && !tela.Completas) {
        resultado.Sucesso = false;
        resultado.CodigoResultado = QStringLiteral("0253");
    }
}

bool CargaSaldoConcluida(const TResultadoExecucao& resultado)
{
    return !resultado.Cancelado
           && (resultado.Sucesso || resultado.CodigoResultado == QLatin1String("0253"));
}

TResultadoExecucao CarregarSaldoRescisorio(QWidget* pai, const QByteArray& conteudo, TDateTime dataGeracao,
                                           const std::function<bool(const TProgressoArvore&)>& recarregarArvore)
{
    TResultadoExecucao resultado;
    // No other desk may load balances, close or restore meanwhile.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoCargaSaldo))
        return resultado;
    {
        TfrmProgImporta tela(pai);
        // Held through the confirmation screen, which still writes; not
        // through the messages after it.
        tela.Acoes.LiberarOperacao = [&trava](const TResultadoExecucao&) { trava.Liberar(); };
        tela.Acoes.ConfirmarAtualizacaoSaldo = [pai](TTrabalhoArquivo& trabalho, TResultadoExecucao& resultado) {
            ConfirmarAtualizacaoSaldo(pai, trabalho, resultado);
        };
        tela.Acoes.ConsultarSaldoRescisorio = [pai] { ComandosRelatorios::ConsultaSaldo(pai); };
        tela.IniciarProgresso(TModoExecucao::CargaSaldo, QStringLiteral("Importação de Arquivo de Saldo Rescisório"),
                              {QStringLiteral("Acessando Quorvel"), QStringLiteral("Validando Informações"),
                               QStringLiteral("Incluindo informações na base")});
        tela.DefinirTrabalho(std::make_unique<TTrabalhoCargaSaldo>(conteudo, dataGeracao));
        tela.exec();
        resultado.Sucesso = tela.Sucesso;
        resultado.Cancelado = tela.Cancelado;
        resultado.CodigoResultado = tela.CodigoResultado;
        resultado.ArquivoValido = tela.ArquivoValido;
    }
    // The accounts' situations, the links' states and the name changes show in
    // the tree: it is rebuilt here, on this thread, once the worker is done.
    if (recarregarArvore)
        recarregarArvore({});
    else
        Arvore().Montar();
    return resultado;
}
