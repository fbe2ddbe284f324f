#include "registry/unDadosComplementares.h"

#include <cmath>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"
#include "registry/UnTComplementoSaldo.h"
#include "registry/unTContaSaldoTrabalhador.h"

namespace DadosComplementares {

namespace {

const QString CodigoIndiceAusente = QStringLiteral("0372");

double Centavos(double valor)
{
    const double arredondado = std::round(valor * 100.0) / 100.0;
    return arredondado == 0 ? 0.0 : arredondado;
}

QString DoisDigitos(int numero)
{
    return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

// The registration as the screens write it: a CNPJ with its dots, a CEI in 12 digits.
QString InscricaoTexto(int tipo, qint64 inscricao)
{
    TUtilitarios& u = Utilitarios();
    if (tipo == 1)
        return u.FormatarCNPJ(QString::number(inscricao));
    return u.ZerosEsquerda(QString::number(inscricao), 12);
}

QString PisTexto(qint64 pis)
{
    TUtilitarios& u = Utilitarios();
    return u.FormatarPIS(u.ZerosEsquerda(QString::number(pis), 11));
}

// The link's movement state; -1 when the link is not on file. Raises on a database error.
int EstadoMovimento(const TChaveVinculo& chave)
{
    auto dados = Sistema::Conexao->OpenQuery(
        QStringLiteral("SELECT COALESCE(IC_ESTADO_MOVIMENTO, 0) AS ESTADO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
        + chave.Condicao());
    return dados->IsEmpty() ? -1 : dados->FieldByName(QStringLiteral("ESTADO")).AsInteger();
}

bool Fechado(int estado)
{
    return estado == 2 || estado == 3;
}

// A complement object on the link, holding the link's dates, movement and
// agreement date that the rules read; false when the link is not on file.
bool CarregarVinculo(TComplementoSaldo& complemento, const TChaveVinculo& chave, int numero)
{
    complemento.CarregarComplemento(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao,
                                    numero);
    if (complemento.CodigoMensagem == CodigoErroBanco)
        throw EBancoDados(QStringLiteral("Falha ao ler os complementos do vínculo."));
    return complemento.QuantidadeRegistros() > 0;
}

void Preencher(TComplementoSaldo& complemento, int numero, const QString& mes, const QString& ano,
               double remuneracao)
{
    complemento.NumeroComplemento = QString::number(numero);
    complemento.Mes = mes.trimmed();
    complemento.Ano = ano.trimmed();
    complemento.Remuneracao = remuneracao;
}

QString Competencia(const QString& mes, const QString& ano)
{
    bool ok = false;
    const int m = mes.trimmed().toInt(&ok);
    return (ok ? DoisDigitos(m) : mes.trimmed()) + QLatin1Char('/') + ano.trimmed();
}

// The failure of a deposit that could not be computed names the competence
// and the edition of the index tables it needed.
TResultado FalhaDeposito(const QString& codigo, const QString& mes, const QString& ano)
{
    TResultado resultado;
    resultado.Codigo = codigo.isEmpty() ? CodigoIndiceAusente : codigo;
    if (resultado.Codigo == CodigoIndiceAusente)
        resultado.Argumentos = {Competencia(mes, ano), Utilitarios().DataParaTexto(Sistema::DataEdital)};
    return resultado;
}

TResultado Falha(const QString& codigo)
{
    TResultado resultado;
    resultado.Codigo = codigo;
    return resultado;
}

}  // namespace

// ---- Kinds -------------------------------------------------------------------------------

const std::array<TTipoComplemento, 3>& Tipos()
{
    static const std::array<TTipoComplemento, 3> tipos{{
        {1, QStringLiteral("Não Recolhidos"), QStringLiteral("43"),
         QStringLiteral("Total de Depósitos + JAM não Recolhidos:")},
        {2, QStringLiteral("Recolhidos e Não Processados"), QStringLiteral("44"),
         QStringLiteral("Total de Depósitos + JAM Recolhidos e não Processados:")},
        {3, QStringLiteral("Recolhidos e Não Individualizados"), QStringLiteral("45"),
         QStringLiteral("Total de Depósitos + JAM Recolhidos e não Individualizados:")},
    }};
    return tipos;
}

const TTipoComplemento* Tipo(int numero)
{
    for (const TTipoComplemento& tipo : Tipos()) {
        if (tipo.Numero == numero)
            return &tipo;
    }
    return nullptr;
}

QString TLinhaComplemento::Competencia() const
{
    return DoisDigitos(Mes) + QLatin1Char('/') + QString::number(Ano);
}

// ---- The summary ------------------------------------------------------------------------

QList<TLinhaComplemento> TResumo::LinhasDoTipo(int numero) const
{
    QList<TLinhaComplemento> linhas;
    for (const TLinhaComplemento& linha : Linhas) {
        if (linha.Numero == numero)
            linhas.append(linha);
    }
    return linhas;
}

double TResumo::Total(int numero) const
{
    double total = 0;
    for (const TLinhaComplemento& linha : Linhas) {
        if (linha.Numero == numero)
            total += linha.Deposito;
    }
    return Centavos(total);
}

double TResumo::TotalSaldoBase() const
{
    double total = SaldoBaseJam;
    for (const TTipoComplemento& tipo : Tipos())
        total += Total(tipo.Numero);
    if (Fechado())
        total += DepositoJamRuvo;
    return Centavos(total);
}

TResumo Carregar(const TChaveVinculo& chave)
{
    TResumo resumo;
    resumo.Chave = chave;
    try {
        auto dados = Sistema::Conexao->OpenQuery(
            QStringLiteral(
                "SELECT COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS ESTADO, EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO, "
                "RESC.VR_SALDO_RESCISORIO, RESC.VR_JAM_SALDO_RESCISORIO, "
                "RESC.VR_DEPOSITO_ANTERIOR_RESCISAO, RESC.VR_JAM_ANTERIOR_RESCISAO, "
                "RESC.VR_DEPOSITO_RESCISAO, RESC.VR_JAM_RESCISAO, "
                "RESC.VR_DEPOSITO_AVISO_PREVIO, RESC.VR_JAM_AVISO_PREVIO "
                "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
                "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
                "LEFT JOIN SFGTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
                "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
                "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
                "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
                "WHERE ")
            + chave.Condicao(QStringLiteral("VINC.")));
        if (dados->IsEmpty()) {
            resumo.Codigo = QStringLiteral("0092");
            return resumo;
        }
        auto valor = [&dados](const char* coluna) { return dados->FieldByName(QLatin1String(coluna)).AsFloat(); };
        resumo.EstadoMovimento = dados->FieldByName(QStringLiteral("ESTADO")).AsInteger();
        resumo.Empresa = InscricaoTexto(chave.TipoInscricao, chave.Inscricao) + QStringLiteral(" - ")
                         + dados->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
        resumo.Trabalhador = PisTexto(chave.PIS) + QStringLiteral(" - ")
                             + dados->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().trimmed();
        resumo.SaldoBaseJam = Centavos(valor("VR_SALDO_RESCISORIO") + valor("VR_JAM_SALDO_RESCISORIO"));
        resumo.DepositoJamRuvo =
            Centavos(valor("VR_DEPOSITO_ANTERIOR_RESCISAO") + valor("VR_JAM_ANTERIOR_RESCISAO")
                     + valor("VR_DEPOSITO_RESCISAO") + valor("VR_JAM_RESCISAO") + valor("VR_DEPOSITO_AVISO_PREVIO")
                     + valor("VR_JAM_AVISO_PREVIO"));

        TComplementoSaldo complementos;
        complementos.CarregarComplementos(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria,
                                          chave.Admissao);
        if (complementos.CodigoMensagem == CodigoErroBanco) {
            resumo.Codigo = CodigoErroBanco;
            return resumo;
        }
        for (complementos.Primeiro(); !complementos.FimDados(); complementos.Proximo()) {
            complementos.CarregarAtual();
            if (!complementos.TemComplemento())
                continue;
            TLinhaComplemento linha;
            linha.Numero = complementos.NumeroComplemento.toInt();
            linha.Ano = complementos.Ano.toInt();
            linha.Mes = complementos.Mes.toInt();
            linha.Remuneracao = complementos.Remuneracao;
            linha.Deposito = complementos.Deposito;
            resumo.Linhas.append(linha);
        }
    } catch (const EErro&) {
        resumo.Codigo = CodigoErroBanco;
    }
    return resumo;
}

// ---- Changes -------------------------------------------------------------------------------

QString PodeIncluir(const TChaveVinculo& chave)
{
    if (!Registro::DataInformada(Sistema::DataPagamentoRecolhimento))
        return QStringLiteral("0062");
    try {
        TComplementoSaldo complemento;
        if (!CarregarVinculo(complemento, chave, 1))
            return QStringLiteral("0092");
        if (!complemento.ValidarPermissao())
            return complemento.CodigoMensagem;
        if (Fechado(EstadoMovimento(chave)))
            return CodigoVinculoFechado;
    } catch (const EErro&) {
        return CodigoErroBanco;
    }
    return QString();
}

QString ValidarCompetencia(const TChaveVinculo& chave, int numero, const QString& mes, const QString& ano,
                           double remuneracao, bool nova)
{
    if (mes.trimmed().isEmpty())
        return QStringLiteral("0278");
    if (ano.trimmed().isEmpty())
        return QStringLiteral("0279");
    if (!(remuneracao > 0))
        return QStringLiteral("0274");
    try {
        TComplementoSaldo complemento;
        if (!CarregarVinculo(complemento, chave, numero))
            return QStringLiteral("0092");
        Preencher(complemento, numero, mes, ano, remuneracao);
        if (!complemento.ValidarCompetencia(false))
            return complemento.CodigoMensagem;
        if (nova && complemento.CompetenciaRegistrada())
            return QStringLiteral("0292");
        if (complemento.CodigoMensagem == CodigoErroBanco)
            return CodigoErroBanco;
    } catch (const EErro&) {
        return CodigoErroBanco;
    }
    return QString();
}

TResultado Incluir(const TChaveVinculo& chave, int numero, const QString& mes, const QString& ano,
                   double remuneracao)
{
    if (!Tipo(numero))
        return Falha(QStringLiteral("0034"));
    if (const QString codigo = PodeIncluir(chave); !codigo.isEmpty())
        return Falha(codigo);
    if (const QString codigo = ValidarCompetencia(chave, numero, mes, ano, remuneracao); !codigo.isEmpty())
        return Falha(codigo);
    try {
        TComplementoSaldo complemento;
        CarregarVinculo(complemento, chave, numero);
        Preencher(complemento, numero, mes, ano, remuneracao);
        // The row and the link's sum go together or not at all.
        TEscopoTransacao transacao(*Sistema::Conexao);
        if (!complemento.Incluir())
            return FalhaDeposito(complemento.CodigoMensagem, mes, ano);
        complemento.AtualizarSoma();
        transacao.Confirmar();
        TResultado resultado;
        resultado.Deposito = complemento.Deposito;
        return resultado;
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
}

TResultado Alterar(const TChaveVinculo& chave, const TLinhaComplemento& linha, double remuneracao)
{
    if (!(remuneracao > 0))
        return Falha(QStringLiteral("0274"));
    if (const QString codigo = PodeIncluir(chave); !codigo.isEmpty())
        return Falha(codigo);
    const QString mes = QString::number(linha.Mes);
    const QString ano = QString::number(linha.Ano);
    try {
        TComplementoSaldo complemento;
        CarregarVinculo(complemento, chave, linha.Numero);
        Preencher(complemento, linha.Numero, mes, ano, remuneracao);
        if (!complemento.CompetenciaRegistrada())
            return Falha(complemento.CodigoMensagem.isEmpty() ? QStringLiteral("0092") : complemento.CodigoMensagem);
        TEscopoTransacao transacao(*Sistema::Conexao);
        if (!complemento.Recalcular())
            return FalhaDeposito(complemento.CodigoMensagem, mes, ano);
        complemento.AtualizarSoma();
        transacao.Confirmar();
        TResultado resultado;
        resultado.Deposito = complemento.Deposito;
        return resultado;
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
}

TResultado Excluir(const TChaveVinculo& chave, const TLinhaComplemento& linha)
{
    try {
        const int estado = EstadoMovimento(chave);
        if (estado < 0)
            return Falha(QStringLiteral("0092"));
        if (Fechado(estado))
            return Falha(CodigoVinculoFechado);
        TComplementoSaldo complemento;
        CarregarVinculo(complemento, chave, linha.Numero);
        Preencher(complemento, linha.Numero, QString::number(linha.Mes), QString::number(linha.Ano),
                  linha.Remuneracao);
        TEscopoTransacao transacao(*Sistema::Conexao);
        complemento.ExcluirComplemento(true);
        transacao.Confirmar();
        return TResultado{};
    } catch (const EErro&) {
        return Falha(CodigoErroBanco);
    }
}

// ---- Accounts -----------------------------------------------------------------------------------

QList<TContaSaldo> Contas(const TChaveVinculo& chave, QString* codigo)
{
    QList<TContaSaldo> contas;
    TContaSaldoTrabalhador leitura;
    leitura.CarregarVinculo(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao, {},
                            QStringLiteral("CTAEPR.NU_EMPREGADO_TIRVA"));
    if (codigo)
        *codigo = leitura.CodigoMensagem;
    for (leitura.Primeiro(); !leitura.FimDados(); leitura.Proximo()) {
        leitura.CarregarAtual();
        contas.append(TContaSaldo{leitura.NumeroEmpregadoTirva, leitura.SituacaoPIS == 1, leitura.SaldoRescisorio});
    }
    return contas;
}

TSomaContas SomarContas(const QList<TContaSaldo>& contas, const QList<int>& escolhidas)
{
    TSomaContas soma;
    if (escolhidas.isEmpty()) {
        soma.Codigo = QStringLiteral("0290");
        return soma;
    }
    for (int indice : escolhidas) {
        if (indice < 0 || indice >= contas.size()) {
            soma.Codigo = QStringLiteral("0290");
            return soma;
        }
        if (contas[indice].Batida) {
            soma.Codigo = QStringLiteral("0287");
            return soma;
        }
    }
    double total = 0;
    for (int i = 0; i < contas.size(); ++i) {
        if (contas[i].Batida || escolhidas.contains(i))
            total += contas[i].Saldo;
    }
    soma.Valor = Centavos(total);
    return soma;
}

}  // namespace DadosComplementares
