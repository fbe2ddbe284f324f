#include "RetratoBackup.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "BancoTeste.h"
#include "DadosMovimento.h"
#include "base/unWindows1252.h"
#include "maintenance/unArquivoZip.h"
#include "maintenance/unBackup.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"

namespace RetratoBackup {

QStringList Tabelas(TDBUtils& conexao)
{
    TBackup backup(conexao);
    QStringList retrato;
    for (const QString& tabela : backup.Tabelas()) {
        auto campos = conexao.OpenQuery(
            QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                           "ORDER BY RDB$FIELD_POSITION")
                .arg(tabela));
        QStringList selecao;
        for (campos->First(); !campos->Eof(); campos->Next())
            selecao << QStringLiteral("CAST(%1 AS VARCHAR(1000))").arg(campos->Field(0).AsString().trimmed());
        auto dados = conexao.OpenQuery(QStringLiteral("SELECT ") + selecao.join(QStringLiteral(", "))
                                       + QStringLiteral(" FROM ") + tabela);
        QStringList linhas;
        for (dados->First(); !dados->Eof(); dados->Next()) {
            QStringList valores;
            for (int i = 0; i < selecao.size(); ++i)
                valores << (dados->Field(i).IsNull() ? QStringLiteral("<null>") : dados->Field(i).Valor().toString());
            linhas << tabela + QStringLiteral(": ") + valores.join(QLatin1Char('|'));
        }
        linhas.sort();
        retrato << tabela + QStringLiteral(" (%1)").arg(linhas.size()) << linhas;
    }
    return retrato;
}

void Refazer(const QString& origem, const QString& destino, const std::function<void(const QString&)>& editar)
{
    QTemporaryDir pasta;
    QString erro;
    if (!Zip::Extrair(origem, QLatin1String(SenhaBackup), TBackup::NomesPermitidos(), pasta.path(), erro))
        throw std::runtime_error(erro.toStdString());
    editar(pasta.path());
    QStringList arquivos;
    for (const QString& nome : QDir(pasta.path()).entryList(QDir::Files, QDir::Name))
        arquivos << QDir(pasta.path()).filePath(nome);
    QFile::remove(destino);
    if (!Zip::Compactar(destino, arquivos, QLatin1String(SenhaBackup), erro))
        throw std::runtime_error(erro.toStdString());
}

QString Ler(const QString& pasta, const QString& nome)
{
    QFile arquivo(QDir(pasta).filePath(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("não abre " + nome).toStdString());
    return Windows1252::Decodificar(arquivo.readAll());
}

void Gravar(const QString& pasta, const QString& nome, const QString& texto)
{
    QFile arquivo(QDir(pasta).filePath(nome));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("não grava " + nome).toStdString());
    arquivo.write(Windows1252::Codificar(texto));
}

void SemUltimaColunaDosEmpregados(const QString& pasta)
{
    const QString nome = QStringLiteral("SFGTBG03_EMPREGADO.txt");
    QString texto = Ler(pasta, nome);
    texto.replace(QRegularExpression(QStringLiteral(", ([A-Z_0-9]+)\\) VALUES \\((.*), ([^,]*)\\);")),
                  QStringLiteral(") VALUES (\\2);"));
    Gravar(pasta, nome, texto);
}

void PopularGrande(BancoTeste& banco, int vinculos)
{
    Movimento::Dados dados(banco);
    dados.Padrao();
    TEscopoTransacao transacao(banco.Conexao());
    for (int i = 0; i < vinculos; ++i) {
        Movimento::TVinculoTeste v;
        v.Chave.PIS = 20000000000LL + i;
        v.Nome = QStringLiteral("TRABALHADOR N\u00BA %1 D'ÁVILA").arg(i);
        v.Estado = 0;
        v.Complementos = {Movimento::TComplementoTeste{}};
        dados.Vinculo(v);
        if (i % 10 == 0)
            banco.Exec(QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, "
                                      "DT_ENVIO_PROTOCOLO, IC_ARQUIVO_VALIDO, NU_ARQUIVO) VALUES ('%1', 'PROT%1', "
                                      "'2015-03-06 10:11:12.345', 'S', 1)")
                           .arg(i));
    }
    transacao.Confirmar();
}

}  // namespace RetratoBackup
