// ruvo-cli complemento [--db PATH] --vinculo T:INSCRICAO:PIS:CATEGORIA:dd/mm/yyyy
//                       [listar | incluir | alterar | excluir]
//                       [--tipo 1|2|3] [--competencia MM/YYYY] [--remuneracao 1234.56]
// ruvo-cli contas [--db PATH] --vinculo ... [--escolher CONTA,CONTA...]
//
// The balance complements of one link, as "Complemento de Saldo do
// Trabalhador" shows and changes them: `listar` prints one ';'-separated
// line per complement (kind;competence;remuneration;deposit) after a header,
// then the totals line; `incluir`, `alterar` and `excluir` change one
// complement of a kind (1 not collected, 2 collected but not processed, 3
// collected but not individualized) with the link's complement sum, all or
// nothing, and print the deposit. A refusal prints the screen's message on
// standard error and exits with 1.
//
// `contas` lists the accounts of the link's rescission balance
// (account;matched;balance); with --escolher it prints the balance made of
// the matched accounts and of the unmatched ones given, as "Saldo Base para
// Fins Rescisórios" hands it to the worker screen.

#include "ApoioCli.h"
#include "base/unUtilitarios.h"
#include "registry/unDadosComplementares.h"

using namespace DadosComplementares;

namespace {

QString Valor(double valor)
{
    return Utilitarios().ValorComPonto(valor);
}

// The refusal as the screen shows it; exit code 1.
int Recusar(const QString& prefixo, const QString& codigo, const QStringList& argumentos = {})
{
    Utilitarios().ShowMessageArgs(prefixo + codigo, TTipoMensagem::Erro, TBotoes{TBotao::OK}, argumentos, TBotao::OK);
    return 1;
}

int Listar(const TChaveVinculo& chave)
{
    const TResumo resumo = Carregar(chave);
    if (!resumo.Codigo.isEmpty())
        return Recusar(Tipos()[0].Prefixo, resumo.Codigo);
    Escrever(QStringLiteral("tipo;competencia;remuneracao;deposito"));
    for (const TLinhaComplemento& linha : resumo.Linhas)
        Escrever(QStringLiteral("%1;%2;%3;%4")
                     .arg(linha.Numero)
                     .arg(linha.Competencia(), Valor(linha.Remuneracao), Valor(linha.Deposito)));
    Escrever(QStringLiteral("saldo_base_jam;total_1;total_2;total_3;deposito_jam_ruvo;total_saldo_base"));
    Escrever(QStringList{Valor(resumo.SaldoBaseJam), Valor(resumo.Total(1)), Valor(resumo.Total(2)),
                         Valor(resumo.Total(3)), Valor(resumo.Fechado() ? resumo.DepositoJamRuvo : 0),
                         Valor(resumo.TotalSaldoBase())}
                 .join(QLatin1Char(';')));
    return 0;
}

// The complement named by --tipo and --competencia among the link's.
std::optional<TLinhaComplemento> LinhaDe(const TChaveVinculo& chave, int numero, const QString& competencia)
{
    for (const TLinhaComplemento& linha : Carregar(chave).Linhas) {
        if (linha.Numero == numero && linha.Competencia() == competencia)
            return linha;
    }
    return std::nullopt;
}

int Complemento(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--vinculo"), QStringLiteral("--tipo"),
                                        QStringLiteral("--competencia"), QStringLiteral("--remuneracao")});
    if (args.Posicionais().size() > 1)
        throw UsoInvalido{};
    const QString acao = args.Posicionais().value(0, QStringLiteral("listar"));
    if (!QStringList{QStringLiteral("listar"), QStringLiteral("incluir"), QStringLiteral("alterar"),
                     QStringLiteral("excluir")}
             .contains(acao))
        throw UsoInvalido{};
    TConexoes conexoes(args);
    const TChaveVinculo chave = LerVinculo(args.Obrigatorio(QStringLiteral("--vinculo")));
    if (acao == QLatin1String("listar"))
        return Listar(chave);

    bool ok = false;
    const int numero = args.Obrigatorio(QStringLiteral("--tipo")).toInt(&ok);
    const TTipoComplemento* tipo = Tipo(numero);
    if (!ok || !tipo)
        throw UsoInvalido{};
    const QStringList competencia = args.Obrigatorio(QStringLiteral("--competencia")).split(QLatin1Char('/'));
    if (competencia.size() != 2)
        throw UsoInvalido{};
    double remuneracao = 0;
    if (acao != QLatin1String("excluir")) {
        remuneracao = args.Obrigatorio(QStringLiteral("--remuneracao")).toDouble(&ok);
        if (!ok)
            throw UsoInvalido{};
    }

    TResultado resultado;
    if (acao == QLatin1String("incluir")) {
        resultado = Incluir(chave, numero, competencia[0], competencia[1], remuneracao);
    } else {
        const QString texto = QStringLiteral("%1/%2").arg(competencia[0].toInt(), 2, 10, QLatin1Char('0'))
                                  .arg(competencia[1].trimmed());
        const std::optional<TLinhaComplemento> linha = LinhaDe(chave, numero, texto);
        if (!linha)
            return Recusar(tipo->Prefixo, QStringLiteral("0092"));
        resultado = acao == QLatin1String("alterar") ? Alterar(chave, *linha, remuneracao) : Excluir(chave, *linha);
    }
    if (!resultado.Ok())
        return Recusar(tipo->Prefixo, resultado.Codigo, resultado.Argumentos);
    if (acao != QLatin1String("excluir"))
        Escrever(QStringLiteral("deposito;") + Valor(resultado.Deposito));
    return 0;
}

int ContasSaldo(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db"), QStringLiteral("--vinculo"), QStringLiteral("--escolher")});
    if (!args.Posicionais().isEmpty())
        throw UsoInvalido{};
    TConexoes conexoes(args);
    const TChaveVinculo chave = LerVinculo(args.Obrigatorio(QStringLiteral("--vinculo")));
    QString codigo;
    const QList<TContaSaldo> contas = Contas(chave, &codigo);
    if (!codigo.isEmpty())
        return Recusar(QStringLiteral("40"), codigo);
    Escrever(QStringLiteral("conta;batida;saldo"));
    for (const TContaSaldo& conta : contas)
        Escrever(QStringLiteral("%1;%2;%3")
                     .arg(conta.NumeroConta)
                     .arg(conta.Batida ? QStringLiteral("S") : QStringLiteral("N"), Valor(conta.Saldo)));
    if (!args.Tem(QStringLiteral("--escolher")))
        return 0;
    QList<int> escolhidas;
    for (const QString& numero : args.Valor(QStringLiteral("--escolher")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 conta = numero.trimmed().toLongLong(&ok);
        int indice = -1;
        for (int i = 0; ok && i < contas.size(); ++i) {
            if (contas[i].NumeroConta == conta)
                indice = i;
        }
        if (indice < 0)
            return Recusar(QStringLiteral("40"), QStringLiteral("0092"));
        escolhidas << indice;
    }
    const TSomaContas soma = SomarContas(contas, escolhidas);
    if (!soma.Codigo.isEmpty())
        return Recusar(QStringLiteral("40"), soma.Codigo);
    Escrever(QStringLiteral("saldo_escolhido;") + Valor(soma.Valor));
    return 0;
}

const TRegistroComando RegistroComplemento(
    {"complemento",
     "ruvo-cli complemento [--db ARQUIVO.FDB] --vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa "
     "[listar | incluir | alterar | excluir] [--tipo 1|2|3] [--competencia MM/AAAA] [--remuneracao 1234.56]",
     Complemento});
const TRegistroComando RegistroContas(
    {"contas", "ruvo-cli contas [--db ARQUIVO.FDB] --vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa [--escolher CONTA,...]",
     ContasSaldo});

}  // namespace
