#include "movement/unInconsistenciasFechamento.h"

#include "base/unSistema.h"
#include "business/UnInconsistencia.h"
#include "indices/unIndices.h"

namespace {
constexpr int MensagemForaDaJanela = 201;
}  // namespace

QList<TLinhaInconsistenciaFechamento> InconsistenciasFechamento(TDBUtils* conexao)
{
    TInconsistencia inconsistencia(conexao ? conexao : Sistema::Conexao);
    QList<TLinhaInconsistenciaFechamento> linhas;
    if (!inconsistencia.ListarFechamento())
        return linhas;
    for (inconsistencia.Primeiro(); !inconsistencia.FimDados(); inconsistencia.Proximo()) {
        inconsistencia.CarregarAtual();
        TLinhaInconsistenciaFechamento linha;
        linha.TipoInscricaoEmpresa = inconsistencia.TipoInscricaoEmpresa.trimmed();
        linha.InscricaoEmpresa = inconsistencia.InscricaoEmpresa.trimmed();
        linha.NomeEmpresa = inconsistencia.NomeEmpresa.trimmed();
        linha.NomeEmpregado = inconsistencia.NomeEmpregado.trimmed();
        const QString pis = inconsistencia.PIS.trimmed();
        linha.PIS = pis == QLatin1String("0") ? QString() : pis;
        linha.Admissao = inconsistencia.Admissao.trimmed();
        linha.Categoria = inconsistencia.Categoria.trimmed();
        linha.Conteudo = inconsistencia.Conteudo.trimmed();
        linha.Mensagem = inconsistencia.Mensagem;
        linha.Descricao = QString::number(inconsistencia.Mensagem) + QStringLiteral(" - ")
            + inconsistencia.DescricaoMensagem.trimmed();
        if (inconsistencia.Mensagem == MensagemForaDaJanela)
            linha.Descricao += TextoJanelaPagamento(true);
        linhas.append(linha);
    }
    return linhas;
}
