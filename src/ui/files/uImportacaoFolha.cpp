#include "uImportacaoFolha.h"

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "files/payroll/UnArqFolha.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unTravaOperacao.h"
#include "uComandosRelatorios.h"
#include "uProgImporta.h"
#include "uSolicitacaoIS.h"

TPedidoArquivo PedidoArquivoFolha()
{
    return {QStringLiteral("Selecione o arquivo de folha de pagamento para importação"), QString(),
            QStringLiteral("Arquivo de importação de folha de pagamento (RUVO.re)"), QStringLiteral("RUVO.re")};
}

QString EscolherArquivoFolha(const TPedidoArquivo& pedido)
{
    for (;;) {
        const QString nome = Apresentador().EscolherArquivoAbrir(pedido);
        if (nome.isEmpty() || NomeArquivoFolhaValido(nome))
            return nome;
    }
}

bool ImportarFolha(QWidget* pai, const TPedidoArquivo& pedido,
                   const std::function<bool(const TProgressoArvore&)>& recarregarArvore)
{
    const QString nome = EscolherArquivoFolha(pedido);
    if (nome.isEmpty())
        return false;
    // One import (or closing, load, restore) at a time across the desks.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoImportacaoFolha))
        return false;
    bool sucesso = false;
    {
        TfrmProgImporta tela(pai);
        tela.NomeArquivo = nome;
        tela.RecarregarArvore = recarregarArvore;
        // The import is committed or undone before its messages: another
        // desk need not wait for this clerk to answer them.
        tela.Acoes.LiberarOperacao = [&trava](const TResultadoExecucao&) { trava.Liberar(); };
        tela.Acoes.ImprimirInconsistencia = [pai](int tipoArquivo) {
            ComandosRelatorios::RelatorioInconsistencia(tipoArquivo, pai);
        };
        tela.Acoes.Solicitar = [pai](TTrabalhoArquivo& trabalho) {
            if (auto* folha = dynamic_cast<TTrabalhoFolha*>(&trabalho))
                SolicitarSaldoDaFolha(pai, folha->Arquivo().IndiceLinhas());
        };
        tela.IniciarProgresso(TModoExecucao::Folha, QStringLiteral("Importação de Folha de Pagamento"),
                              {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                               QStringLiteral("Incluindo informações na base"),
                               QStringLiteral("Preparando visualização da tela")});
        tela.DefinirTrabalho(std::make_unique<TTrabalhoFolha>(nome, Arvore().QuantidadeEntradas()));
        tela.exec();
        sucesso = tela.Sucesso;
    }
    try {
        TAtualizacaoBanco(*Sistema::Conexao).RepararIndicadores();
    } catch (const EErro& e) {
        Utilitarios().TratarErro(e);
    }
    return sucesso;
}
