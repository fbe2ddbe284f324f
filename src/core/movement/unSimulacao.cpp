#include "movement/unSimulacao.h"

#include <cmath>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "indices/unIndices.h"
#include "movement/unVerificacaoVinculo.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTravaOperacao.h"

namespace {

void Mostrar(const QString& codigo, TTipoMensagem tipo, const QString& argumento = QString())
{
    Utilitarios().ShowMessage(QStringLiteral("FE") + codigo, tipo, {TBotao::OK}, TBotao::OK, argumento);
}

double SaldoMinimo(const TTabelaAliquotas& tabela, int categoria, TDateTime movimentacao)
{
    const auto minimos = tabela.Minimos(categoria, movimentacao);
    return minimos ? minimos->SaldoRescisorioMinimo : 0.0;
}

}  // namespace

TResultadoSimulacao Simular(const TEscopoMovimento& escopo, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    TResultadoSimulacao resultado;
    resultado.Pagamento = Sistema::DataPagamentoRecolhimento;
    const auto falhaBanco = [&resultado] {
        resultado = TResultadoSimulacao();
        Mostrar(CodigoErroBanco, TTipoMensagem::Erro);
        resultado.Desfecho = TDesfechoSimulacao::ErroBanco;
        return resultado;
    };
    // A closing on another desk deletes the opening the calculation reads and
    // moves the links this run would price or take out: one at a time.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoSimulacao)) {
        resultado.Desfecho = TDesfechoSimulacao::Ocupado;
        return resultado;
    }
    try {
        TVerificacaoVinculo verificacao(banco, ResponsavelDoMovimento(banco));
        const QList<TSituacaoVinculo> vinculos = verificacao.Carregar(escopo, {1});
        if (vinculos.isEmpty()) {
            Mostrar(QStringLiteral("0108"), TTipoMensagem::Informacao);
            resultado.Desfecho = TDesfechoSimulacao::SemParticipantes;
            return resultado;
        }
        ExcluirInconsistencias(3);

        TCalculo calculo(&banco);
        const TTabelaAliquotas minimos(&banco);
        bool falhou = false;
        for (const TSituacaoVinculo& v : vinculos) {
            const TDateTime pagamento = Sistema::DataPagamentoRecolhimento;
            if (!(pagamento > 0)) {
                Mostrar(QStringLiteral("0062"), TTipoMensagem::Informacao);
                continue;
            }
            if (!verificacao.Verificar(v, TConjuntoVerificacao::Simulacao, pagamento).isEmpty()) {
                // Outside a scope, one lone statement per link: a failing
                // link leaves the movement on its own, and stays out whatever
                // the links after it do (the clerk fixes and marks it again).
                banco.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE ")
                              + v.Chave.Condicao());
                resultado.Retirados.append(v.Chave);
                falhou = true;
                continue;
            }
            // A link the calculator cannot price counts as -1, never as what
            // the calculator still holds from the link before.
            const double total = calculo.Preparar(v.Chave) ? calculo.ValorTotal() : -1;
            if (total < 0) {
                Utilitarios().ShowMessageArgs(QStringLiteral("FE0372"), TTipoMensagem::Informacao, {TBotao::OK},
                                              ArgumentosIndiceAusente(), TBotao::OK);
                resultado.Desfecho = TDesfechoSimulacao::CalculoNegativo;
                resultado.Empresas.clear();
                resultado.Vinculos.clear();
                return resultado;
            }
            const double saldo = calculo.Parcela(ParcelaMulta).BaseMulta;
            if (saldo > 0 && saldo < SaldoMinimo(minimos, v.Chave.Categoria, v.DataMovimentacao)) {
                verificacao.Registrar(v, QStringLiteral("0449"));
                falhou = true;
            }

            TSimulacaoVinculo linha;
            linha.Chave = v.Chave;
            linha.Nome = v.NomeEmpregado;
            linha.DataMovimentacao = v.DataMovimentacao;
            linha.Remuneracao406 = calculo.Parcela(ParcelaAnterior).Base;
            linha.Remuneracao407 = calculo.Parcela(ParcelaRescisao).Base;
            linha.Remuneracao408 = calculo.Parcela(ParcelaAvisoPrevio).Base;
            linha.Saldo400 = v.SaldoRescisorio;
            linha.Total = total;
            for (size_t i = 0; i < CodigosParcela.size(); ++i)
                linha.Parcelas[i] = calculo.Parcela(CodigosParcela[i]);
            resultado.Vinculos.append(linha);

            if (resultado.Empresas.isEmpty() || resultado.Empresas.last().TipoInscricao != v.Chave.TipoInscricao
                || resultado.Empresas.last().Inscricao != v.Chave.Inscricao)
                resultado.Empresas.append({v.Chave.TipoInscricao, v.Chave.Inscricao, v.NomeEmpresa, 0});
            TSimulacaoEmpresa& empresa = resultado.Empresas.last();
            empresa.Total = std::round((empresa.Total + total) * 100.0) / 100.0;
        }
        if (falhou) {
            Mostrar(QStringLiteral("0368"), TTipoMensagem::Erro);
            resultado.Desfecho = TDesfechoSimulacao::Inconsistente;
            return resultado;
        }
        if (resultado.Vinculos.isEmpty()) {
            Mostrar(QStringLiteral("0238"), TTipoMensagem::Informacao);
            resultado.Desfecho = TDesfechoSimulacao::SemVinculos;
            return resultado;
        }
        resultado.Desfecho = TDesfechoSimulacao::Exibir;
        return resultado;
    } catch (const EErro&) {
        return falhaBanco();
    }
}
