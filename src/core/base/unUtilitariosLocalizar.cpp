// The utility object's search of a consultation's rows by a tagged key.

#include <QRegularExpression>
#include <functional>
#include <optional>

#include "base/unChaveMarcada.h"
#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "persistence/unTResultSet.h"

namespace {

struct TColunaChave {
    QString Coluna;
    bool Numero = false;
};

// The column a tag searches; raises for a tag no dialog writes.
TColunaChave ColunaDaMarca(const QString& marca)
{
    if (marca == ChaveMarcada::Inscricao)
        return {QStringLiteral("NU_INSCRICAO"), true};
    if (marca == ChaveMarcada::Pis)
        return {QStringLiteral("NU_PIS"), true};
    if (marca == ChaveMarcada::Razao)
        return {QStringLiteral("NO_RAZAO_SOCIAL"), false};
    if (marca == ChaveMarcada::Nome)
        return {QStringLiteral("NO_EMPREGADO"), false};
    throw ENegocio(QStringLiteral("Campo não localizado na Coleção."));
}

// A whole number of up to 18 digits; nullopt for anything else.
std::optional<qint64> LerNumero(const QString& texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    const QString limpo = texto.trimmed();
    if (!digitos.match(limpo).hasMatch())
        return std::nullopt;
    return limpo.toLongLong();
}

void Posicionar(TResultSet& dados, int posicao)
{
    dados.First();
    while (dados.Posicao() < posicao && !dados.Eof())
        dados.Next();
}

}  // namespace

bool TUtilitarios::LocalizarPorChave(TResultSet& dados, const QString& prefixo, bool parcial, const QString& chave)
{
    const ChaveMarcada::TChave lida = ChaveMarcada::Ler(chave);
    const TColunaChave coluna = ColunaDaMarca(lida.Marca);
    const int anterior = dados.Posicao();

    // A number key that is not a number, or an empty name, matches no row:
    // it never reaches a conversion that fails.
    std::function<bool(const QString&)> confere;
    if (coluna.Numero) {
        if (const std::optional<qint64> procurado = LerNumero(lida.Valor))
            confere = [procurado](const QString& texto) { return LerNumero(texto) == procurado; };
    } else if (const QString procurado = lida.Valor.trimmed(); !procurado.isEmpty()) {
        confere = [procurado, parcial](const QString& texto) {
            return parcial ? texto.contains(procurado, Qt::CaseInsensitive)
                           : texto.compare(procurado, Qt::CaseInsensitive) == 0;
        };
    }
    if (confere) {
        for (dados.First(); !dados.Eof(); dados.Next()) {
            if (confere(dados.FieldByName(coluna.Coluna).AsString().trimmed()))
                return true;
        }
    }
    Posicionar(dados, anterior);
    ShowMessage(prefixo + QStringLiteral("0092"), TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
    return false;
}
