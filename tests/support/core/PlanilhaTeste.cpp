#include "PlanilhaTeste.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Prints the first sheet as JSON: every cell's value, data type and number format.
const char* const LeitorPython = R"(
import sys, json, datetime
import openpyxl
livro = openpyxl.load_workbook(sys.argv[1])
folha = livro.worksheets[0]
linhas = []
for linha in folha.iter_rows():
    celulas = []
    for c in linha:
        v = c.value
        if isinstance(v, (datetime.datetime, datetime.date)):
            v = v.strftime('%d/%m/%Y')
        celulas.append({'v': v, 't': c.data_type, 'f': c.number_format})
    linhas.append(celulas)
print(json.dumps({'folhas': livro.sheetnames, 'linhas': linhas}, ensure_ascii=False))
)";

// Debian's own Python, for which python3-openpyxl is installed (a python3
// of a user's environment on the PATH may lack it).
QString Python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3");
}

}  // namespace

TCelulaLida TPlanilhaLida::Celula(int linha, const QString& titulo) const
{
    const qsizetype coluna = Titulos().indexOf(titulo);
    if (coluna < 0 || linha >= Linhas.size() || coluna >= Linhas.at(linha).size())
        return {};
    return Linhas.at(linha).at(coluna);
}

QStringList TPlanilhaLida::Titulos() const
{
    QStringList titulos;
    if (!Linhas.isEmpty())
        for (const TCelulaLida& c : Linhas.first())
            titulos << c.Valor.toString();
    return titulos;
}

bool LeitorXlsxDisponivel(QString* motivo)
{
    QProcess python;
    python.start(Python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    const bool ok = python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    if (!ok && motivo)
        *motivo = QStringLiteral("python3 with openpyxl (python3-openpyxl) is not installed: ")
                  + QString::fromUtf8(python.readAllStandardError()).trimmed();
    return ok;
}

TPlanilhaLida LerXlsx(const QString& caminho)
{
    TPlanilhaLida lida;
    QProcess python;
    python.start(Python(), {QStringLiteral("-c"), QString::fromUtf8(LeitorPython), caminho});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        lida.Erro = QString::fromUtf8(python.readAllStandardError());
        return lida;
    }
    const QJsonObject raiz = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& folha : raiz.value(QStringLiteral("folhas")).toArray())
        lida.Folhas << folha.toString();
    for (const QJsonValue& linha : raiz.value(QStringLiteral("linhas")).toArray()) {
        QList<TCelulaLida> celulas;
        for (const QJsonValue& c : linha.toArray()) {
            const QJsonObject o = c.toObject();
            const QJsonValue v = o.value(QStringLiteral("v"));
            celulas << TCelulaLida{v.isNull() ? QVariant() : v.toVariant(), o.value(QStringLiteral("t")).toString(),
                                   o.value(QStringLiteral("f")).toString()};
        }
        lida.Linhas << celulas;
    }
    lida.Lida = true;
    return lida;
}

TCsvLido LerCsv(const QString& caminho)
{
    TCsvLido lido;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return lido;
    QByteArray bytes = arquivo.readAll();
    lido.Bom = bytes.startsWith("\xEF\xBB\xBF");
    if (lido.Bom)
        bytes.remove(0, 3);
    const QString texto = QString::fromUtf8(bytes);
    // Fields split on ";" outside quotes, records on CRLF outside quotes.
    QStringList campos;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"') && campo.isEmpty()) {
            aspas = true;
        } else if (c == QLatin1Char(';')) {
            campos << campo;
            campo.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) {
            campos << campo;
            campo.clear();
            lido.Linhas << campos;
            campos.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !campos.isEmpty())
        lido.Linhas << (campos << campo);
    return lido;
}
