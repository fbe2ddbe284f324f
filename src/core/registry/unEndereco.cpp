#include "registry/unEndereco.h"

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"

namespace {

bool EhLetraAscii(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

QString MaiusculasAscii(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return resultado;
}

// A text rule that trims the field it checks and stores the trimmed value back.
bool ValidarTextoAparado(QString& campo, QString& codigo, const char* numero)
{
    codigo.clear();
    const bool valido = TextoValido(campo);
    campo = campo.trimmed();
    if (!valido)
        codigo = QString::fromLatin1(numero);
    return valido;
}

}  // namespace

bool TextoValido(const QString& texto)
{
    if (texto.isEmpty() || texto.at(0) == QLatin1Char(' '))
        return false;
    const QString aparado = MaiusculasAscii(texto.trimmed());
    int repeticoes = 0;
    QChar anterior;
    for (const QChar c : aparado) {
        const bool espaco = c == QLatin1Char(' ');
        const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!espaco && !digito && !EhLetraAscii(c))
            return false;
        repeticoes = (c == anterior) ? repeticoes + 1 : 1;
        anterior = c;
        if (espaco && repeticoes >= 2)
            return false;
        if (!digito && repeticoes >= 3)
            return false;
    }
    return true;
}

TEndereco::TEndereco()
{
    Inicializar();
}

TEndereco::TEndereco(TDBUtils* conexao) : TNegocio(conexao)
{
    Inicializar();
}

void TEndereco::Inicializar()
{
    Limpar();
}

void TEndereco::Limpar()
{
    CodigoMensagem.clear();
    Logradouro.clear();
    Bairro.clear();
    Localidade.clear();
    CEP.clear();
    UF.clear();
}

bool TEndereco::ValidarLogradouro()
{
    return ValidarTextoAparado(Logradouro, CodigoMensagem, "96");
}

bool TEndereco::ValidarBairro()
{
    return ValidarTextoAparado(Bairro, CodigoMensagem, "95");
}

bool TEndereco::ValidarLocalidade()
{
    return ValidarTextoAparado(Localidade, CodigoMensagem, "94");
}

bool TEndereco::ValidarCEP()
{
    CodigoMensagem.clear();
    TUtilitarios& u = Utilitarios();
    static const QStringList proibidos = {QStringLiteral("20000000"), QStringLiteral("30000000"),
                                          QStringLiteral("70000000"), QStringLiteral("80000000")};
    const bool valido = CEP.size() > 7 && u.EhNumerico(CEP) && !proibidos.contains(CEP)
                        && !u.CaracteresIguais(CEP) && CEP.left(5).toInt() >= 1000;
    if (!valido)
        CodigoMensagem = QStringLiteral("101");
    return valido;
}

bool TEndereco::ValidarUF()
{
    CodigoMensagem.clear();
    if (UF.trimmed().isEmpty()) {
        CodigoMensagem = QStringLiteral("132");
        return false;
    }
    bool existe = false;
    try {
        existe = !Conexao()
                      .OpenQuery(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO  WHERE SG_UF = ")
                                 + Sql::TextoOuNulo(UF))
                      ->IsEmpty();
    } catch (const EErro&) {
        existe = false;  // a rule never raises; an unreadable list refuses the UF
    }
    if (!existe)
        CodigoMensagem = QStringLiteral("133");
    return existe;
}
