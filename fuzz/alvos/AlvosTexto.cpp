// Targets whose reader needs no database: the digitable line, the
// configuration file and the statement parsers of a backup's table files.
#include "AlvosTexto.h"

#include <QDir>

#include "AmbienteFuzz.h"
#include "files/consignees/unInstituicaoConsignataria.h"
#include "files/unCodigoBarras.h"
#include "maintenance/unLeituraBackup.h"
#include "navigation/unConfiguracao.h"

namespace AlvosTexto {

namespace {

bool SoDigitos(const QString& texto, int tamanho)
{
    if (texto.size() != tamanho)
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The digitable line and the bar code are two spellings of the same key:
// whatever is accepted one way must come back unchanged the other way.
void ConferirIda(const QString& codigo)
{
    const QString linha = LinhaDigitavel(codigo);
    if (linha.isEmpty()) {
        if (SoDigitos(codigo, 44))
            AmbienteFuzz::Falha("linha_digitavel", QStringLiteral("código de 44 dígitos sem linha: ") + codigo);
        return;
    }
    if (!SoDigitos(linha, 48) || CodigoBarrasDaLinha(linha) != codigo)
        AmbienteFuzz::Falha("linha_digitavel", QStringLiteral("ida e volta difere: ") + codigo + QLatin1Char(' ') + linha);
    if (DigitosLinhaDigitavel(codigo).size() != 4)
        AmbienteFuzz::Falha("linha_digitavel", QStringLiteral("dígitos da linha: ") + codigo);
}

}  // namespace

bool LinhaDigitavel(const QByteArray& entrada)
{
    const QString texto = QString::fromLatin1(entrada);
    ConferirIda(texto);
    const QString codigo = CodigoBarrasDaLinha(texto);
    if (codigo.isEmpty())
        return !::LinhaDigitavel(texto).isEmpty();
    if (!SoDigitos(codigo, 44))
        AmbienteFuzz::Falha("linha_digitavel", QStringLiteral("código fora do formato: ") + codigo);
    ConferirIda(codigo);
    return true;
}

QList<QByteArray> SementesLinhaDigitavel()
{
    const QString codigo = MontarCodigoBarras(566000, Datas::Codificar(2015, 3, 6),
                                              TMomentoCodigoBarras{QDate(2015, 3, 2), 41000}, 12345678000195LL);
    return {codigo.toLatin1(), ::LinhaDigitavel(codigo).toLatin1()};
}

bool Configuracao(const QByteArray& entrada)
{
    const QString caminho = AmbienteFuzz::Gravar(QStringLiteral("DALK.ini"), entrada);
    AmbienteFuzz::SemExcecao("configuracao", [&] {
        TConfiguracao configuracao;
        configuracao.Interpretar(TConfiguracao::LerLinhas(caminho));
        const bool canal = configuracao.CanalArquivo == QLatin1String("S") || configuracao.CanalArquivo == QLatin1String("N");
        const bool grava = configuracao.GravaArquivo == QLatin1String("S") || configuracao.GravaArquivo == QLatin1String("N");
        if (!canal || !grava)
            AmbienteFuzz::Falha("configuracao", QStringLiteral("chave fora dos valores: ") + configuracao.CanalArquivo
                                                    + QLatin1Char('/') + configuracao.GravaArquivo);
    });
    return true;
}

QList<QByteArray> SementesConfiguracao()
{
    return {QByteArrayLiteral("[DALK]\r\nSELECIONA_ARQUIVO_QUORVEL=N\r\nGRAVA_ARQUIVO=S\r\nLOGSQL=S\r\n"),
            QByteArrayLiteral("GRAVA_ARQUIVO=N\nseleciona_arquivo_quorvel = s\n")};
}

// confServer.txt: whatever its second line says, the local copy of the list
// stays inside the program folder.
bool ConfServidor(const QByteArray& entrada)
{
    AmbienteFuzz::Gravar(QString::fromLatin1(NomeConfServidor), entrada);
    const QString pasta = QDir::cleanPath(AmbienteFuzz::Pasta());
    const TConfServidor conf = LerConfServidor(pasta);
    if (!conf.Completa())
        return false;
    if (!QDir::cleanPath(conf.CopiaLocal).startsWith(pasta + QLatin1Char('/')))
        AmbienteFuzz::Falha("conf_servidor", QStringLiteral("cópia fora da pasta do programa: ") + conf.CopiaLocal);
    return true;
}

QList<QByteArray> SementesConfServidor()
{
    return {QByteArrayLiteral("http://127.0.0.1:8080\r\n/instituicoes/lista.txt\r\n"),
            QByteArrayLiteral("https://servidor.exemplo/\nconsig/inst.txt\n")};
}

bool InsercoesBackup(const QByteArray& entrada)
{
    const QString texto = QString::fromUtf8(entrada);
    Backup::TLeitorInsercoes leitor(texto);
    Backup::TInsercao insercao;
    int comandos = 0;
    while (leitor.Proxima(insercao)) {
        // Every statement read advances; a parser that stands still would loop.
        if (++comandos > texto.size())
            AmbienteFuzz::Falha("insercoes_backup", QStringLiteral("o leitor não avança"));
        for (const Backup::TValor& valor : insercao.Valores)
            Backup::Literal(valor);
    }
    // Accepted as statements, or as lines of the older layout.
    const bool insercoes = comandos > 0 && leitor.Erro().isEmpty();
    bool linhasAntigas = true;
    for (const QString& linha : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QList<Backup::TValor> campos;
        QString erro;
        if (Backup::CamposLinhaAntiga(linha.trimmed(), campos, erro))
            for (const Backup::TValor& valor : campos)
                Backup::Literal(valor);
        else
            linhasAntigas = false;
    }
    return insercoes || linhasAntigas;
}

QList<QByteArray> SementesInsercoesBackup()
{
    return {QByteArrayLiteral("INSERT INTO SFGTBG13_PROTOCOLO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO) "
                              "VALUES ('A''1', NULL, '2015-03-06 10:00:00');\r\n"
                              "INSERT INTO \"SFGTBT15_DIA_UTIL\" (DT_UTIL) VALUES ('2015-03-09');\r\n"),
            QByteArrayLiteral("'A,1','P''2,,x',38000.5,'S',,7\r\n104,3,'123','a,b'\r\n-1.5E+3,null,''\r\n")};
}

}  // namespace AlvosTexto
