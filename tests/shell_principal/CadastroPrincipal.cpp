#include "CadastroPrincipal.h"

#include "unErros.h"

namespace {

QString Aspas(const QString& texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

}  // namespace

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

void Cadastro::Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado)
{
    const bool empregador = estado != QLatin1String("R");
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                                "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, "
                                "NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
                                "VALUES (%1, %2, %3, 'DF', %4, %5, %6, 'RUA UM', 'CENTRO', 70040010, 'BRASILIA', "
                                "61, 32255000, 'JOSE DA SILVA', 'jose@escritorio.com.br', '%7')")
                     .arg(tipo)
                     .arg(numero)
                     .arg(empregador ? QStringLiteral("1") : QStringLiteral("NULL"))
                     .arg(empregador ? QStringLiteral("4711302") : QStringLiteral("NULL"))
                     .arg(empregador ? QStringLiteral("507") : QStringLiteral("NULL"))
                     .arg(Aspas(nome))
                     .arg(estado));
}

void Cadastro::Empregado(qint64 pis, const QString& nome)
{
    m_banco.Exec(
        QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, %2)").arg(pis).arg(Aspas(nome)));
}

void Cadastro::Vinculo(const ChaveVinculo& chave, int estadoMovimento)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, "
                                "IC_VALIDACAO_VINCULO) VALUES (%1, %2, 'N')")
                     .arg(chave.Valores())
                     .arg(estadoMovimento));
}

void Cadastro::Conta(const ChaveVinculo& chave, qint64 contaTirva, const QString& nome)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_TIRVA, NO_EMPREGADO, "
                                "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) "
                                "VALUES (%1, %2, %3, 0, 2, 100)")
                     .arg(chave.Valores())
                     .arg(contaTirva)
                     .arg(Aspas(nome)));
}

void Cadastro::Alteracao(const ChaveVinculo& chave, qint64 contaTirva, const QString& confirmacao)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                                "IC_CONFIRMACAO, NU_EMPREGADO_TIRVA_ALT_CDSTL) VALUES (%1, 406, 'NOME ANTERIOR', "
                                "'%2', %3)")
                     .arg(chave.Valores())
                     .arg(confirmacao)
                     .arg(contaTirva));
}

int Cadastro::Contar(const QString& tabela, const QString& condicao)
{
    return static_cast<int>(m_banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                                           + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao)));
}

void ConexaoComFalha::Verificar(const QString& sql) const
{
    if (!FalharEm.isEmpty() && sql.contains(FalharEm))
        throw EBancoDados(QStringLiteral("falha provocada em: ") + FalharEm);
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
