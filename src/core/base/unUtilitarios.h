#pragma once
// The utility object: message display, validators, SQL literal formatters,
// conversions, money truncation, date operations, the fixed-width field
// primitives of the exchange files and the global error handler.
// One instance, reached through Utilitarios().

#include <QString>
#include <QStringList>
#include <exception>

#include "base/unDatas.h"
#include "base/unMensagem.h"

class TResultSet;

enum class TResultadoGravacao { Inclusao, Alteracao, Exclusao };

class TUtilitarios {
public:
    // ---- System messages ------------------------------------------------
    TBotao ShowMessage(const QString& codigo, TTipoMensagem tipo, const TBotoes& botoes,
                       TBotao padrao, const QString& argumento = QString());
    TBotao ShowMessageArgs(const QString& codigo, TTipoMensagem tipo, const TBotoes& botoes,
                           const QStringList& argumentos, TBotao padrao);
    // The text ShowMessageArgs would show; tipo becomes Erro when the code is
    // missing or the database cannot be read. Raises ENegocio for an empty code.
    QString TextoMensagem(const QString& codigo, const QStringList& argumentos, TTipoMensagem& tipo);
    void ShowSaveResult(const QString& prefixo, TResultadoGravacao resultado);
    QString VersionText(bool comData);
    TDateTime DatabaseNow(bool comHora);

    // ---- Global error handler ------------------------------------------
    // Appends the block to LogErro.log in the host folder and shows the box.
    void TratarErro(const std::exception& erro);
    void TratarErro(const QString& mensagemTecnica, const QString& nomeClasse);
    // The same, with what the user can act on (file missing, no permission,
    // ...) as a second line of the box; the log keeps it beside the detail.
    void TratarErro(const QString& mensagemTecnica, const QString& nomeClasse, const QString& causa);
    // The same block in LogErro.log, without the box: for failures that a
    // screen or a business object reports in its own way (a message number,
    // a false) and that must still leave their cause behind.
    void RegistrarErro(const QString& mensagemTecnica, const QString& nomeClasse);
    void RegistrarErro(const std::exception& erro);

    // ---- Validators -----------------------------------------------------
    bool ValidarCNPJ(qint64 numero) const;
    bool ValidarCEI(qint64 numero) const;
    bool ValidarCPF(const QString& texto) const;
    bool ValidarPIS(const QString& texto) const;
    bool EhNumerico(const QString& texto) const;
    bool SomenteLetras(const QString& texto) const;
    bool SemEspacoDuplo(const QString& texto) const;
    bool SemRepeticaoTotal(const QString& texto) const;
    bool NomeValido(const QString& texto) const;
    bool NomeCompleto(const QString& texto) const;
    bool CaracteresIguais(const QString& texto) const;
    bool SomenteZeros(const QString& texto, int tamanho) const;
    bool SomenteNoves(const QString& texto, int tamanho) const;
    bool EmBranco(const QString& texto) const;

    // ---- Conversions and formatting --------------------------------------
    double TruncarDecimais(double valor, int casas) const;
    QString ValorComPonto(double valor) const;
    QString FormatarMoeda(double valor) const;
    int StrParaInteiro(const QString& texto) const;
    qint64 StrParaInteiro64(const QString& texto) const;
    QString ZerosEsquerda(const QString& texto, int tamanho) const;
    QString VazioSeZero(const QString& texto) const;
    QString DigitosParaData(const QString& texto, bool anoPrimeiro) const;
    bool DataVazia(TDateTime data) const;
    QString DataParaTexto(TDateTime data) const;
    int MesesEntre(TDateTime a, TDateTime b) const;
    QString FormatarCNPJ(const QString& texto) const;
    QString FormatarPIS(const QString& texto) const;
    QString AplicarMascara(const QString& texto, const QString& tipo) const;
    QString FormatarProtocolo(const QString& texto) const;
    void ExcluirArquivosPasta(const QString& pasta) const;

    // ---- Finding a row of a consultation by a tagged key ------------------
    // Makes current the first row whose column, chosen by the key's tag,
    // holds the key's value: INSCRICAO and PIS/PASEP compare numbers exactly,
    // RAZAO and NOME compare text ignoring case (contained in it when
    // `parcial`). Nothing found, or a number key that is not a number: the
    // previous row stays current, information prefixo + "0092", false. Any
    // other tag raises ENegocio.
    bool LocalizarPorChave(TResultSet& dados, const QString& prefixo, bool parcial, const QString& chave);

    // ---- Fixed-width field primitives of the exchange files ---------------
    QString CompletarBrancos(const QString& texto, int largura, bool aEsquerda = false) const;
    QString CompletarCaractere(const QString& texto, QChar preenchimento, bool aEsquerda, int largura) const;
    QString MascaraNumero(qint64 valor, int largura) const;  // zero mask, never cuts
    QString MascaraValor(double reais, int largura) const;   // whole centavos, rounded
    QString FormatarData(const QString& formato, bool vazioSeNula, TDateTime data) const;
    QString SomenteDigitos(const QString& texto) const;
    QString RemoverPontos(const QString& texto) const;
    double TextoParaValor(const QString& texto) const;
    qint64 SomaCaracteres(const QString& texto) const;  // Windows-1252 byte values
    QString NumeroControle(const QString& linha);
    int DigitoModulo11(const QString& digitos) const;
    qint64 LerInteiro(const QString& campo);
    double LerDecimal(const QString& campo);
    double LerValor15(const QString& campo);
    QString LerData(const QString& campo, bool anoPrimeiro);
    TDateTime TextoParaData(const QString& texto, bool anoPrimeiro) const;
    // The last-field-error pair of the readers (cleared by each Ler* on entry).
    QString ErroCampoCodigo;
    QString ErroCampoConteudo;
};

TUtilitarios& Utilitarios();

// The number with `significativos` significant digits in plain decimal
// notation ("." before the decimals, never an exponent, no trailing zeros).
QString NumeroSemExpoente(double valor, int significativos);

// True for a field that holds something and only the digits 0-9.
bool SoDigitosNaoVazio(const QString& texto);

// A fixed-width field made of blanks only: an empty field.
bool CampoVazio(const QString& campo);

// Identifiers and codes made of digits (CPF, CEP, CTPS, agency, ...) are text,
// never numbers: a leading zero is part of them. These are their widths in
// the exchange files, the form in which they are kept, compared and checked.
namespace LarguraNumero {
inline constexpr int CNPJ = 14;
inline constexpr int CEI = 12;
inline constexpr int PIS = 11;
inline constexpr int CPF = 11;
inline constexpr int CEP = 8;
inline constexpr int CTPS = 7;
inline constexpr int SerieCTPS = 5;
inline constexpr int GrauInstrucao = 2;
inline constexpr int Banco = 3;
inline constexpr int Agencia = 4;
inline constexpr int AgenciaGuia = 5;  // the agency that received a guide
inline constexpr int Conta = 13;
inline constexpr int DDD = 4;
inline constexpr int Telefone = 8;
inline constexpr int FPAS = 3;
inline constexpr int CNAE = 7;
}  // namespace LarguraNumero

// Such a code held in a numeric column: its digits at the given width, zeros
// in front; empty for none (0).
QString CodigoNumerico(qint64 valor, int largura);
// Such a code read from a fixed-width field: the field as it came (zeros and
// width kept); empty when it says "none" (blanks, or zeros only). A field that
// is not digits stays as it came, for its rule to refuse.
QString CodigoDoCampo(const QString& campo);

// What a finding shows of a field: the field itself, or, when the field is
// blank and would show nothing, its caption followed by the field in quotes.
QString ConteudoCampo(const QString& campo, const QString& rotulo);
