// ruvo-cli calcular [--db PATH]
//
// Computes the termination amounts of every link taking part in the open
// collection (movement state 1) for its payment date and prints one
// ';'-separated line per link after a header line:
//   type;registration;PIS;category;admission (dd/mm/yyyy);
//   for 406, 407, 408 and 400: due date (dd/mm/yyyy, empty when none);
//     deposit;interest;late charges;contribution;contribution charges;
//   total;error code
// A priced link leaves the error code empty; a link the calculator cannot
// price leaves its amounts empty, -1 as the total and the calculator's error
// code. Every line has the header's columns. Amounts have two decimals and
// '.' as separator. Nothing is stored.

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "calculation/unTCalculo.h"
#include "persistence/unTDBUtils.h"
#include "registry/unVinculo.h"

namespace {

QString Cabecalho()
{
    QStringList colunas = {QStringLiteral("tipo"), QStringLiteral("inscricao"), QStringLiteral("pis"),
                           QStringLiteral("categoria"), QStringLiteral("admissao")};
    for (int codigo : CodigosParcela) {
        const QString sufixo = QLatin1Char('_') + QString::number(codigo);
        for (const char* nome : {"vencimento", "deposito", "jam", "multa", "contribuicao", "multa_contribuicao"})
            colunas << QLatin1String(nome) + sufixo;
    }
    colunas << QStringLiteral("total") << QStringLiteral("erro");
    return colunas.join(QLatin1Char(';'));
}

QString Linha(const TChaveVinculo& chave, TCalculo& calculo)
{
    QStringList campos = {QString::number(chave.TipoInscricao), QString::number(chave.Inscricao),
                          QString::number(chave.PIS), QString::number(chave.Categoria), TextoData(chave.Admissao)};
    if (!calculo.Preparar(chave)) {
        for (int i = 0; i < 6 * static_cast<int>(CodigosParcela.size()); ++i)
            campos << QString();
        campos << QStringLiteral("-1") << QString::number(calculo.CodigoErro());
        return campos.join(QLatin1Char(';'));
    }
    const TUtilitarios& u = Utilitarios();
    for (int codigo : CodigosParcela) {
        const TParcelaCalculo& p = calculo.Parcela(codigo);
        campos << TextoData(p.DataDevida) << u.ValorComPonto(p.Deposito) << u.ValorComPonto(p.Jam)
               << u.ValorComPonto(p.Multa) << u.ValorComPonto(p.Contribuicao)
               << u.ValorComPonto(p.MultaContribuicao);
    }
    campos << u.ValorComPonto(calculo.ValorTotal()) << QString();  // no error code
    return campos.join(QLatin1Char(';'));
}

QList<TChaveVinculo> VinculosParticipantes()
{
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
        "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1 "
        "ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO"));
    QList<TChaveVinculo> chaves;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TChaveVinculo chave;
        chave.TipoInscricao = dados->Field(0).AsInteger();
        chave.Inscricao = dados->Field(1).AsInt64();
        chave.PIS = dados->Field(2).AsInt64();
        chave.Categoria = dados->Field(3).AsInteger();
        chave.Admissao = dados->Field(4).AsDateTime();
        chaves << chave;
    }
    return chaves;
}

int Calcular(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    TConexoes conexoes(args);
    if (!(Sistema::DataPagamentoRecolhimento > 0)) {
        Erro(QStringLiteral("Não há recolhimento aberto: sem data de pagamento para calcular."));
        return 2;
    }
    const QList<TChaveVinculo> chaves = VinculosParticipantes();
    TCalculo calculo;
    Escrever(Cabecalho());
    for (const TChaveVinculo& chave : chaves)
        Escrever(Linha(chave, calculo));
    return 0;
}

const TRegistroComando Registro({"calcular", "ruvo-cli calcular [--db ARQUIVO.FDB]", Calcular});

}  // namespace
