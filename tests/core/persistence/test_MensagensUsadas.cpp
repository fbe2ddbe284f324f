// Every message number the sources name has its text in the message table:
// a code shown without a text would reach the user as "Mensagem não
// encontrada". The sources are scanned for the quoted codes ("0144", and the
// six-character "FE0367", "990301") rather than for a list kept by hand.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "BancoTeste.h"

namespace {

// Message numbers quoted in the sources, each with the first file that names it.
std::map<int, QString> CodigosNasFontes()
{
    const QRegularExpression codigo(QStringLiteral("\"(?:[0-9A-Z]{2})?(0[0-9]{3})\""));
    std::map<int, QString> codigos;
    for (const char* pasta : {"src", "tools"}) {
        QDirIterator arquivos(QStringLiteral(RUVO_SOURCE_DIR "/") + QLatin1String(pasta),
                              {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                              QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            QFile arquivo(arquivos.next());
            if (!arquivo.open(QIODevice::ReadOnly))
                continue;
            const QString texto = QString::fromUtf8(arquivo.readAll());
            for (auto achado = codigo.globalMatch(texto); achado.hasNext();) {
                const int numero = achado.next().captured(1).toInt();
                if (numero == 0)
                    continue;  // "000000" is an empty code (a CBO), never message 0
                codigos.emplace(numero, arquivo.fileName().mid(QStringLiteral(RUVO_SOURCE_DIR).size() + 1));
            }
        }
    }
    return codigos;
}

}  // namespace

TEST(MensagensUsadas, CadaCodigoDasFontesTemTexto)
{
    const std::map<int, QString> codigos = CodigosNasFontes();
    ASSERT_GT(codigos.size(), 100u) << "the scan found too few codes: is the source folder right?";

    BancoTeste banco;
    auto dados = banco.Conexao().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA"));
    std::set<int> comTexto;
    for (dados->First(); !dados->Eof(); dados->Next())
        if (!dados->Field(1).AsString().trimmed().isEmpty())
            comTexto.insert(dados->Field(0).AsInteger());

    for (const auto& [numero, arquivo] : codigos)
        EXPECT_TRUE(comTexto.count(numero)) << "message " << numero << " (named in " << arquivo.toStdString()
                                            << ") has no text in db/messages.sql";
}
