#include "uPreferenciasImpressao.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

#include "base/unArquivoPrivado.h"
#include "base/unSistema.h"

namespace PreferenciasImpressao {

namespace {

// A report's name as a key: one line, no separator of the file's own.
QString Chave(const QString& tipoRelatorio)
{
    QString chave = tipoRelatorio.simplified();
    chave.replace(QLatin1Char('='), QLatin1Char('-'));
    return chave;
}

QStringList Linhas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

QString Arquivo()
{
    return Sistema::PastaDalk() + QStringLiteral("impressao.ini");
}

TPreferenciaImpressao Ler(const QString& tipoRelatorio, const QString& arquivo)
{
    const QString chave = Chave(tipoRelatorio) + QLatin1Char('=');
    TPreferenciaImpressao preferencia;
    for (const QString& linha : Linhas(arquivo)) {
        if (!linha.startsWith(chave))
            continue;
        const QStringList partes = linha.mid(chave.size()).trimmed().split(QLatin1Char('|'));
        preferencia.Impressora = partes.value(0).trimmed();
        preferencia.Papel = partes.value(1).trimmed();
        bool ok = false;
        const int copias = partes.value(2).toInt(&ok);
        preferencia.Copias = ok && copias >= 1 && copias <= 999 ? copias : 1;
    }
    return preferencia;
}

bool Gravar(const QString& tipoRelatorio, const TPreferenciaImpressao& p, const QString& arquivo)
{
    const QString chave = Chave(tipoRelatorio) + QLatin1Char('=');
    QStringList linhas;
    for (const QString& linha : Linhas(arquivo))
        if (!linha.startsWith(chave) && !linha.trimmed().isEmpty())
            linhas << linha;
    // Printer and paper names hold no "|" nor line break; what does is not kept.
    auto limpo = [](QString texto) {
        return texto.remove(QLatin1Char('|')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).trimmed();
    };
    linhas << chave + limpo(p.Impressora) + QLatin1Char('|') + limpo(p.Papel) + QLatin1Char('|')
                  + QString::number(std::clamp(p.Copias, 1, 999));
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QFileInfo(pasta).isDir() && !Privado::CriarPasta(pasta))
        return false;
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    Privado::Restringir(f);
    const QByteArray bytes = (linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return f.write(bytes) == bytes.size() && f.commit();
}

}  // namespace PreferenciasImpressao
