#include "CadastroTeste.h"

#include "base/unErros.h"

QString ChaveVinculo::Condicao() const
{
    return QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 AND NU_PIS = %3 AND NU_CATEGORIA = %4 AND "
                          "DT_ADMISSAO_VINCULO = '%5'")
        .arg(Tipo)
        .arg(Inscricao)
        .arg(PIS)
        .arg(Categoria)
        .arg(Admissao);
}

QString ChaveVinculo::Valores() const
{
    return QStringLiteral("%1, %2, %3, %4, '%5'").arg(Tipo).arg(Inscricao).arg(PIS).arg(Categoria).arg(Admissao);
}

void Cadastro::Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado, qint64 cep)
{
    const bool empregador = estado != QLatin1String("R");
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                                "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, "
                                "NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
                                "VALUES (%1, %2, %3, 'DF', %4, %5, '%6', 'RUA UM', 'CENTRO', %8, 'BRASILIA', "
                                "61, 32255000, 'JOSE DA SILVA', 'jose@escritorio.com.br', '%7')")
                     .arg(tipo)
                     .arg(numero)
                     .arg(empregador ? QStringLiteral("1") : QStringLiteral("NULL"))
                     .arg(empregador ? QStringLiteral("4711302") : QStringLiteral("NULL"))
                     .arg(empregador ? QStringLiteral("507") : QStringLiteral("NULL"))
                     .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''")))
                     .arg(estado)
                     .arg(cep));
}

void Cadastro::Empregado(qint64 pis, const QString& nome)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                     .arg(pis)
                     .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

void Cadastro::Vinculo(const ChaveVinculo& chave, int estadoMovimento, const QString& validacao)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, "
                                "IC_VALIDACAO_VINCULO) VALUES (%1, %2, '%3')")
                     .arg(chave.Valores())
                     .arg(estadoMovimento)
                     .arg(validacao));
}

void Cadastro::Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome, int situacaoEmpregado,
                     int situacaoEmpresa, double saldo)
{
    auto numero = [](int valor) { return valor < 0 ? QStringLiteral("NULL") : QString::number(valor); };
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NO_EMPREGADO, "
                                "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA, VR_SALDO_RESCISORIO) "
                                "VALUES (%1, %2, '%3', %4, %5, %6)")
                     .arg(chave.Valores())
                     .arg(contaTirva)
                     .arg(nome)
                     .arg(numero(situacaoEmpregado))
                     .arg(numero(situacaoEmpresa))
                     .arg(saldo, 0, 'f', 2));
}

void Cadastro::Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NO_EMPREGADO, "
                                "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) "
                                "VALUES (%1, %2, '%3', 0, 2, 100)")
                     .arg(chave.Valores())
                     .arg(contaTirva)
                     .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

void Cadastro::Alteracao(const ChaveVinculo& chave, qint64 contaTirva, const QString& confirmacao, int tipo)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                                "IC_CONFIRMACAO, NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (%1, %2, 'NOME ANTERIOR', "
                                "'%3', %4)")
                     .arg(chave.Valores())
                     .arg(tipo)
                     .arg(confirmacao)
                     .arg(contaTirva));
}

void Cadastro::Abertura(int tipo, qint64 numero, const QString& data)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (%1, %2, '%3')")
                     .arg(tipo)
                     .arg(numero)
                     .arg(data));
}

QStringList Cadastro::Empresas(bool aparar)
{
    QStringList linhas;
    auto dados = m_banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_IBGE, NU_INSS, "
        "SG_UF, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
        "CO_ENDERECO_VIRTUAL_CONTATO FROM SFGTBG02_EMPRESA ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO"));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        QStringList campos;
        for (int i = 0; i < dados->Colunas().size(); ++i)
            campos << (dados->Field(i).IsNull() ? QStringLiteral("<null>")
                       : aparar             ? dados->Field(i).AsString().trimmed()
                                            : dados->Field(i).AsString());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

QStringList Cadastro::Retrato()
{
    QStringList linhas = Empresas();
    auto abertura = m_banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    for (abertura->First(); !abertura->Eof(); abertura->Next())
        linhas << QStringLiteral("abertura %1|%2|%3")
                      .arg(abertura->Field(0).AsString(), abertura->Field(1).AsString(), abertura->Field(2).AsString());
    return linhas;
}

int Cadastro::Contar(const QString& tabela, const QString& condicao)
{
    return static_cast<int>(m_banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                                           + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao)));
}

void ConexaoComFalha::Verificar(const QString& sql)
{
    Executados << sql;
    if (!FalharEm.isEmpty() && sql.contains(FalharEm))
        throw EBancoDados(QStringLiteral("falha provocada em: ") + FalharEm);
}

void ConexaoComFalha::Commit()
{
    if (FalharCommit)
        throw EBancoDados(QStringLiteral("commit recusado"));
    m_real.Commit();
}

std::unique_ptr<TResultSet> ConexaoComFalha::OpenQuery(const QString& sql)
{
    Verificar(sql);
    return m_real.OpenQuery(sql);
}

void ConexaoComFalha::ExecSQL(const QString& sql)
{
    Verificar(sql);
    m_real.ExecSQL(sql);
}
