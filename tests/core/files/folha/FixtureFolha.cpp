#include "FixtureFolha.h"

#include "base/unSistema.h"

void FixtureFolha::SetUp()
{
    NovoBanco();
}

void FixtureFolha::NovoBanco()
{
    // The old copy goes first: it puts back the connection it found when it came.
    m_banco.reset();
    m_banco = std::make_unique<BancoTeste>();
    GeradorFolha::CarregarEdicao(m_banco->Conexao());
}

void FixtureFolha::TearDown()
{
    m_arquivo.reset();
    Sistema::DataEdital = DataNula;
    m_banco.reset();
}

QString FixtureFolha::Caminho(const QString& nome) const
{
    return m_pasta.filePath(nome);
}

bool FixtureFolha::Importar(const QStringList& linhas)
{
    EXPECT_TRUE(GeradorFolha::Gravar(Caminho(), linhas));
    return ImportarArquivo(Caminho());
}

bool FixtureFolha::ImportarArquivo(const QString& caminho)
{
    m_arquivo = std::make_unique<TArqFolha>();
    m_arquivo->NomeArquivo = caminho;
    return m_arquivo->Processar();
}

QList<TAchado> FixtureFolha::Achados()
{
    auto dados = m_banco->Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, CO_REGISTRO, CO_PIS_INCONSISTENCIA, NO_RAZAO_SOCIAL "
        "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1 ORDER BY NU_INCONSISTENCIA"));
    QList<TAchado> achados;
    for (dados->First(); !dados->Eof(); dados->Next()) {
        TAchado a;
        a.Mensagem = dados->Field(0).AsInteger();
        a.Linha = dados->Field(1).AsInteger();
        a.Conteudo = dados->Field(2).AsString();
        while (a.Conteudo.endsWith(QLatin1Char(' ')))
            a.Conteudo.chop(1);
        a.Registro = dados->Field(3).AsString().trimmed();
        a.PIS = dados->Field(4).AsString().trimmed();
        a.NomeEmpresa = dados->Field(5).AsString().trimmed();
        achados << a;
    }
    return achados;
}

QStringList FixtureFolha::Retrato()
{
    static const char* const consultas[] = {
        "SELECT * FROM SFGTBG01_ABERTURA_RECOLHIMENTO",
        "SELECT * FROM SFGTBG02_EMPRESA ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO",
        "SELECT * FROM SFGTBG03_EMPREGADO ORDER BY NU_PIS",
        "SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO ORDER BY NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO",
        "SELECT * FROM SFGTBG05_ALTERACAO_CADASTRAL ORDER BY NU_INSCRICAO, NU_PIS",
        "SELECT * FROM SFGTBG06_INFORMACAO_RESCISAO ORDER BY NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO",
        "SELECT * FROM SFGTBG07_COMPLEMENTO_SALDO ORDER BY NU_INSCRICAO, NU_PIS, NU_COMPLEMENTO, AA_COMPETENCIA, "
        "MM_COMPETENCIA",
        "SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS ORDER BY NU_INSCRICAO, NU_PIS, NU_EMPREGADO_TIRVA",
    };
    QStringList linhas;
    for (const char* consulta : consultas) {
        auto dados = m_banco->Conexao().OpenQuery(QString::fromLatin1(consulta));
        linhas << QString::fromLatin1(consulta);
        for (dados->First(); !dados->Eof(); dados->Next()) {
            QStringList campos;
            for (int i = 0; i < dados->Colunas().size(); ++i)
                campos << dados->Field(i).AsString();
            linhas << campos.join(QLatin1Char('|'));
        }
    }
    return linhas;
}
