#include "DadosVinculo.h"

namespace Fixture {

void Empregador(BancoTeste& banco, int tipo, qint64 inscricao, int fpas, const QString& nome, const QString& estado)
{
    banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, "
                              "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, '%4', '%5')")
                   .arg(tipo)
                   .arg(inscricao)
                   .arg(fpas)
                   .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''")), estado));
}

qint64 Linhas(BancoTeste& banco, const QString& tabela, const TChaveVinculo& chave)
{
    return banco.Numero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(tabela) + chave.Condicao());
}

}  // namespace Fixture
