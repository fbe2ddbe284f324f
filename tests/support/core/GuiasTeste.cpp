#include "GuiasTeste.h"

#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"

namespace GuiasTeste {

QString CodigoBarras(qint64 centavos, const QString& data, const QString& livre)
{
    const QString corpo = QString::number(centavos).rightJustified(11, QLatin1Char('0')) + QStringLiteral("0239")
                          + data + livre.rightJustified(17, QLatin1Char('0'));
    const QString semDigito = QStringLiteral("858") + corpo;
    return QStringLiteral("858") + QString::number(Utilitarios().DigitoModulo11(semDigito)) + corpo;
}

QString LinhaDigitavel(const QString& codigo)
{
    QString linha;
    for (int i = 0; i < 4; ++i) {
        const QString bloco = codigo.mid(i * 11, 11);
        linha += bloco + QString::number(Utilitarios().DigitoModulo11(bloco));
    }
    return linha;
}

void Cabecalho(TDBUtils& banco, const TCabecalho& g)
{
    auto data = [](const QString& d) { return d.isEmpty() ? Sql::Nulo : Sql::Texto(d); };
    banco.ExecSQL(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, "
                              "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, NU_DDD, "
                              "NU_TELEFONE, NU_CEP, SG_UF_GUIA_TOTALIZADORA, NU_FPAS_GUIA, NU_SIMPLES_GUIA, "
                              "NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO) "
                              "VALUES (")
               + Sql::Texto(g.Linha) + QStringLiteral(", ") + Sql::Inteiro(g.Tipo) + QStringLiteral(", ")
               + Sql::Inteiro(g.Inscricao) + QStringLiteral(", ") + Sql::Texto(g.Nome)
               + QStringLiteral(", 'RUA DAS FLORES 10', 'CENTRO', 'BRASILIA', 61, 33224455, 70040010, 'DF', 507, 1, "
                                "4711302, ")
               + Sql::InteiroOuNulo(g.Banco) + QStringLiteral(", ") + Sql::InteiroOuNulo(g.Agencia)
               + QStringLiteral(", ") + data(g.Recolhimento) + QStringLiteral(", ") + data(g.Quitacao)
               + QStringLiteral(", ") + data(g.Processamento) + QLatin1Char(')'));
}

void Detalhe(TDBUtils& banco, const TDetalhe& d)
{
    Sql::TColunas c;
    c(QStringLiteral("CO_BARRAS"), Sql::Texto(d.Linha))(QStringLiteral("NU_PIS_GUIA"), Sql::Inteiro(d.PIS))(
        QStringLiteral("DT_ADMISSAO_GUIA"), Sql::Texto(d.Admissao))(QStringLiteral("NU_CATEGORIA_GUIA"),
                                                                   Sql::Inteiro(d.Categoria))(
        QStringLiteral("NO_EMPREGADO"), Sql::Texto(d.Nome))(QStringLiteral("DT_OPCAO"), Sql::Texto(d.Admissao))(
        QStringLiteral("DT_MOVIMENTACAO"), QStringLiteral("'2024-04-30'"))(QStringLiteral("CO_MOVIMENTACAO_GUIA"),
                                                                         QStringLiteral("'I1'"))(
        QStringLiteral("IC_AVISO_PREVIO"), QStringLiteral("1"))(QStringLiteral("DT_NASCIMENTO"),
                                                               QStringLiteral("'1990-03-04'"))(
        QStringLiteral("NU_CTPS"), Sql::NumeroDeTexto(d.Ctps))(QStringLiteral("NU_SERIE_CTPS"), QStringLiteral("12"))(
        QStringLiteral("NU_TIPO_INSO_TMDR_GUIA"), d.Tomador > 0 ? QStringLiteral("1") : Sql::Nulo)(
        QStringLiteral("NU_INSCRICAO_TMDR_GUIA"), Sql::InteiroOuNulo(d.Tomador))(
        QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), QStringLiteral("1500.00"))(
        QStringLiteral("VR_REMUNERACAO_RESCISAO"), QStringLiteral("1000.00"));
    for (const char* s : {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"}) {
        const QString sufixo = QLatin1String(s);
        c(QStringLiteral("VR_DEPOSITO_") + sufixo, Sql::Moeda(d.Deposito));
        c(QStringLiteral("VR_JAM_") + sufixo, Sql::Moeda(d.Jam));
        c(QStringLiteral("VR_MULTA_") + sufixo, Sql::Moeda(d.Multa));
        c(QStringLiteral("VR_CNTRO_") + sufixo, Sql::Moeda(d.Contribuicao));
    }
    banco.ExecSQL(c.Insercao(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")));
}

QString GuiaPaga(TDBUtils& banco, const QString& livre, int tipo, qint64 inscricao, const QString& empresa,
                 TDetalhe detalhe)
{
    const QString linha = LinhaDigitavel(CodigoBarras(100, QStringLiteral("20240520"), livre));
    TCabecalho guia(linha, tipo, inscricao, empresa);
    guia.Quitacao = QStringLiteral("2024-05-21");
    guia.Processamento = QStringLiteral("2024-05-22");
    Cabecalho(banco, guia);
    detalhe.Linha = linha;
    Detalhe(banco, detalhe);
    return linha;
}

}  // namespace GuiasTeste
