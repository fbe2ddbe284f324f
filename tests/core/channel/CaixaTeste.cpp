#include "CaixaTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "base/unSistema.h"

CaixaTeste::CaixaTeste()
{
    if (!m_pasta.isValid())
        throw std::runtime_error("temporary folder");
    auto componente = std::make_unique<TComponenteLocal>(Raiz() + QStringLiteral("NUX"));
    m_componente = componente.get();
    m_anterior = InstalarNuxDALK(std::move(componente));
    m_canalAnterior = Sistema::CanalArquivo;
    Sistema::CanalArquivo = QStringLiteral("S");
}

CaixaTeste::~CaixaTeste()
{
    Sistema::CanalArquivo = m_canalAnterior;
    InstalarNuxDALK(std::move(m_anterior));
}

QString CaixaTeste::Pasta() const
{
    return m_componente->Pasta();
}

QString CaixaTeste::Raiz() const
{
    return m_pasta.path() + QLatin1Char('/');
}

QString CaixaTeste::CriarArquivo(const QString& nome, const QByteArray& conteudo) const
{
    const QString caminho = Raiz() + nome;
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write the fixture file");
    return caminho;
}

QString CaixaTeste::CriarEnvio(const QString& nomeGrf, const QByteArray& conteudo) const
{
    QString controle = nomeGrf;
    controle.replace(controle.size() - 3, 3, QStringLiteral("GR1"));
    CriarArquivo(controle, "0000139979\r\n");
    return CriarArquivo(nomeGrf, conteudo);
}

QByteArray ConteudoWindows1252()
{
    QByteArray bytes("00NOME COM ACENTUA\xC7\xC3O E S\xCDMBOLOS \x80\x96\xA7\r\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    bytes.append("\r\n99\r\n");
    return bytes;
}

QByteArray Cabecalho(const QString& tipoEnvio, int tipo, qint64 numero)
{
    // Where each kind of file carries the responsible party's kind and number.
    const int posicao = tipoEnvio == QLatin1String("GER") ? 61 : tipoEnvio == QLatin1String("GES") ? 2 : 16;
    QByteArray linha(posicao - 1, ' ');
    linha[0] = '0';
    linha += QByteArray::number(tipo) + QByteArray::number(numero).rightJustified(14, '0');
    return linha + QByteArray(20, ' ') + "\r\n";
}
