#pragma once
// Payroll files ("RUVO.re") written the way an employer's payroll system
// writes them, for the import's tests and benchmark: records built field by
// field at their positions, valid registrations and names generated from a
// number, and the index edition the files' dates belong to.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDBUtils;

namespace GeradorFolha {

// The collection date of the generated files, and the edition that covers it.
inline const QDate DataRecolhimento{2024, 5, 13};
inline const QDate DataEdital{2024, 5, 1};

// One record: 360 characters, blanks everywhere but the type in front and
// "*" at the end.
class TRegistro {
public:
    explicit TRegistro(const char* tipo);
    // Left-aligned, blank-filled, cut to the length.
    TRegistro& Texto(int posicao, int tamanho, const QString& valor);
    // Zero-filled on the left.
    TRegistro& Numero(int posicao, int tamanho, qint64 valor);
    // 15 digits, two implied decimals.
    TRegistro& Valor(int posicao, double reais);
    // "ddmmyyyy"; eight zeros for a null date.
    TRegistro& Data(int posicao, const QDate& data);
    const QString& Linha() const { return m_linha; }

private:
    QString m_linha;
};

struct TDadosEmpresa {
    int Tipo = 1;
    qint64 Inscricao = 0;
    QString Nome;
    QString FPAS = QStringLiteral("515");
    int Simples = 1;
    QString CNAE = QStringLiteral("4711302");
};

struct TDadosVinculo {
    qint64 PIS = 0;
    QString Nome;
    int Categoria = 1;
    QDate Admissao{2015, 3, 2};
    QDate Nascimento{1980, 5, 12};
    QDate Opcao{2015, 3, 2};
    QDate Movimentacao{2024, 4, 15};
    QString CodigoMovimentacao = QStringLiteral("I1");
    QString Saque = QStringLiteral("01");
    int Aviso = 2;
    QDate InicioAviso;
    QDate DataDissidio;
    double ValorDissidio = 0;
    double RemuneracaoAnterior = 2500;
    double RemuneracaoRescisao = 1250.55;
    double AvisoPrevio = 2500;
    QString TipoPensao = QStringLiteral("N");
    int PercentualPensao = 0;  // hundredths of a percent: 3000 is 30,00%
    double ValorPensao = 0;
    double Saldo = 0;
    QString CBO = QStringLiteral("000101");
    QString CPF = QStringLiteral("00000000000");
    QString Banco = QStringLiteral("000");
    QString Agencia = QStringLiteral("0000");
    QString Conta = QStringLiteral("0000000000000");
};

struct TPar {
    QString Competencia;  // "yyyymm"
    double Valor = 0;
};

TRegistro Cabecalho(const QDate& recolhimento = DataRecolhimento);
TRegistro Empresa(const TDadosEmpresa& empresa);
TRegistro Vinculo(const TDadosEmpresa& empresa, const TDadosVinculo& vinculo);
// tipo 43, 44 or 45.
TRegistro Complemento(int tipo, const TDadosEmpresa& empresa, const TDadosVinculo& vinculo, const QList<TPar>& pares);
TRegistro Trailer();

// Valid numbers and names built from a sequence number; the numbers grow with it.
qint64 CNPJ(int n);
qint64 PIS(int n);
QString Nome(int n);  // letters only

// The employer and the link of the generated file with these numbers.
TDadosEmpresa EmpresaNumero(int empresa);
TDadosVinculo VinculoNumero(int empresa, int vinculo);

// A valid file: the header, `empresas` employers with `vinculos` links each,
// the first `complementos` links of each employer with one record 43 of three
// competences, and the trailer.
QStringList ArquivoValido(int empresas, int vinculos, int complementos);

// Writes the lines in Windows-1252, each followed by `fimLinha` (the last too).
bool Gravar(const QString& caminho, const QStringList& linhas, const QByteArray& fimLinha = "\r\n");

// A payroll file that goes on to a closing: its collection date is the
// payment date on which the movement tests' reference link prices on time
// (06/03/2015), and its links are that reference link (admitted 01/03/2010,
// dismissed 02/03/2015, I1 with indemnified notice).
inline const QDate RecolhimentoFechamento{2015, 3, 6};
TDadosVinculo VinculoParaFechamento(int n);
// The header, one employer with these links, the trailer, on RecolhimentoFechamento.
QStringList ArquivoParaFechamento(const TDadosEmpresa& empresa, const QList<TDadosVinculo>& vinculos);
// The edition whose payment window (10/02 to 09/03/2015) holds that date,
// with the pro-rata row of the date itself; and Sistema::DataEdital.
void CarregarEdicaoFechamento(TDBUtils& conexao);

// The edition of DataEdital: its pro-rata row (so DataRecolhimento falls in
// the payment window) and the interest indices of every competence from 2010
// to the edition, through the connection; and Sistema::DataEdital, as start-up reads it.
void CarregarEdicao(TDBUtils& conexao);

}  // namespace GeradorFolha
