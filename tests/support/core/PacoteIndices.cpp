#include "PacoteIndices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>
#include <zip.h>

#include "files/indices/unImportacaoIndices.h"

void CriarZip(const QString& caminho, const QList<Entrada>& entradas)
{
    int erro = 0;
    zip_t* arquivo = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(arquivo, nullptr);
    for (const Entrada& e : entradas) {
        zip_source_t* fonte = zip_source_buffer(arquivo, e.conteudo.constData(), e.conteudo.size(), 0);
        ASSERT_NE(fonte, nullptr);
        const zip_int64_t indice = zip_file_add(arquivo, e.nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(indice, 0) << zip_strerror(arquivo);
        ASSERT_EQ(zip_file_set_mtime(arquivo, indice, e.gravacao.toSecsSinceEpoch(), 0), 0);
    }
    ASSERT_EQ(zip_close(arquivo), 0);
}

QByteArray Controle(const QDateTime& gravacao)
{
    return QByteArray::number(ValorControleIndice(gravacao)) + "\r\n";
}

// One file ends its lines with CR LF, another with a semicolon and a blank
// last line, as packages come.
QList<Entrada> PacoteBom()
{
    QList<Entrada> pacote = {
        {QStringLiteral("DIAUTIL"),
         "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2024-03-11')\r\n"
         "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2024-03-12')\r\n"
         "insert into SFGTBT15_DIA_UTIL(DT_UTIL) values ('2024-03-13')\r\n"},
        {QStringLiteral("GUIARESCISORIA"),
         "INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, "
         "VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES ('2024-03-01', '2024-02-07', '2024-03-12', 1.05, 0.6);\n\n"},
        {QStringLiteral("SIMPLIFICADO"),
         "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
         "IN_JAM_OPCAO_MAIOR_0971) VALUES ('2024-03-01', '2023-05-01', 0.05)\n"},
        {QStringLiteral("PRORATA"),
         "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_2_MESES, "
         "IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2024-03-01', '2024-03-12', 1.2, 1.1, 1.0)\n"
         "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_2_MESES, "
         "IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2024-03-01', '2024-03-13', 1.2, 1.1, 1.0)\n"},
    };
    for (const QString nome : {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"})
        pacote.append({nome + QStringLiteral(".001"), Controle(Gravacao)});
    return pacote;
}

Entrada& Achar(QList<Entrada>& pacote, const QString& nome)
{
    for (Entrada& e : pacote) {
        if (e.nome == nome)
            return e;
    }
    throw std::runtime_error("no such entry");
}

