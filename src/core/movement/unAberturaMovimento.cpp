#include "movement/unAberturaMovimento.h"

#include <cmath>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "indices/unIndices.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTravaOperacao.h"
#include "registry/unTResponsavel.h"

namespace {

void Mostrar(const QString& codigo, TTipoMensagem tipo, const QString& argumento = QString())
{
    Utilitarios().ShowMessage(QStringLiteral("FE") + codigo, tipo, {TBotao::OK}, TBotao::OK, argumento);
}

}  // namespace

QString JanelaDaEdicao(TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    auto edital = banco.OpenQuery(QStringLiteral("SELECT FIRST 1 DT_EDITAL_PRORATA FROM SFGTBT18_INDICE_PRORATA"));
    if (edital->IsEmpty() || edital->Field(0).IsNull())
        return QString();
    return TextoJanelaPagamento(edital->Field(0).AsDateTime(), false);
}

TResultadoAbertura GravarAbertura(TDateTime data, int tipoResponsavel, qint64 inscricaoResponsavel, TDBUtils* conexao)
{
    TDBUtils& banco = conexao ? *conexao : *Sistema::Conexao;
    if (data == DataInvalida) {
        Mostrar(QStringLiteral("0063"), TTipoMensagem::Erro);
        return TResultadoAbertura::DataImpossivel;
    }
    if (!(data > 0)) {
        Mostrar(QStringLiteral("0062"), TTipoMensagem::Informacao);
        return TResultadoAbertura::SemData;
    }
    const TDateTime dia = std::floor(data);
    try {
        const bool naTabela =
            !banco.OpenQuery(QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA FROM SFGTBT18_INDICE_PRORATA "
                                            "WHERE DT_RECOLHIMENTO_PRORATA = ")
                             + Sql::Data(dia))
                 ->IsEmpty();
        if (!naTabela) {
            const auto janela = JanelaPagamento();
            if (!janela) {
                Mostrar(QStringLiteral("0%1").arg(MensagemSemIndices), TTipoMensagem::Informacao);
                return TResultadoAbertura::SemIndices;
            }
            if (janela->Contem(dia)) {
                if (EhDiaUtil(dia))
                    return TResultadoAbertura::ForaDaTabela;
                Mostrar(QStringLiteral("0397"), TTipoMensagem::Erro);
                return TResultadoAbertura::NaoDiaUtil;
            }
            Mostrar(QStringLiteral("0201"), TTipoMensagem::Informacao, JanelaDaEdicao(&banco));
            return TResultadoAbertura::ForaDaJanela;
        }
    } catch (const EErro&) {
        Mostrar(QStringLiteral("0144"), TTipoMensagem::Erro);
        return TResultadoAbertura::ErroBanco;
    }

    // Opening is serialised across the desks, and what another desk opened
    // meanwhile is not overwritten unseen.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoAberturaMovimento))
        return TResultadoAbertura::OperacaoEmCurso;
    try {
        auto gravada = banco.OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        const TDateTime outra = gravada->IsEmpty() ? DataNula : std::floor(gravada->Field(0).AsDateTime());
        const TDateTime vista = Sistema::DataPagamentoRecolhimento > 0 ? std::floor(Sistema::DataPagamentoRecolhimento)
                                                                       : DataNula;
        if (outra > 0 && outra != vista) {
            Sistema::DataPagamentoRecolhimento = outra;
            Mostrar(QStringLiteral("0592"), TTipoMensagem::Informacao, Utilitarios().DataParaTexto(outra));
            return TResultadoAbertura::AbertaPorOutro;
        }
    } catch (const EErro&) {
        Mostrar(QStringLiteral("0144"), TTipoMensagem::Erro);
        return TResultadoAbertura::ErroBanco;
    }

    TResponsavel responsavel(&banco);
    responsavel.TipoInscricao = static_cast<quint8>(tipoResponsavel);
    responsavel.Inscricao = QString::number(inscricaoResponsavel);
    responsavel.DataPagamento = dia;
    if (!responsavel.GravarAbertura()) {
        // Nothing changed: the date in memory stays what the database holds.
        Mostrar(responsavel.CodigoMensagem.isEmpty() ? QStringLiteral("0144") : responsavel.CodigoMensagem,
                TTipoMensagem::Erro);
        return TResultadoAbertura::ErroBanco;
    }
    Sistema::DataPagamentoRecolhimento = dia;
    return TResultadoAbertura::Gravada;
}
