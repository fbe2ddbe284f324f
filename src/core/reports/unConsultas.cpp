#include "reports/unConsultas.h"

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "navigation/UnArvore.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/unAlteracaoCadastral.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "reports/unDadosGuia.h"

namespace {

TDBUtils& Conexao()
{
    return *Sistema::Conexao;
}

// Runs the deletion all or nothing; a database error is logged and answered as false.
bool TudoOuNadaSilencioso(const std::function<bool()>& acao)
{
    return TudoOuNada(Conexao(), acao);
}

}  // namespace

namespace ConsultaGuias {

namespace {

QString FiltroModo(TModo modo, const QString& juncao)
{
    switch (modo) {
    case TModo::Processadas: return juncao + QStringLiteral("TOT.DT_PROCESSAMENTO IS NOT NULL ");
    case TModo::Informativas: return juncao + QStringLiteral("TOT.DT_PROCESSAMENTO IS NULL ");
    case TModo::Todas: break;
    }
    return QString();
}

}  // namespace

std::unique_ptr<TResultSet> Guias(TModo modo, qint64 pis)
{
    QString sql = QStringLiteral("SELECT TOT.CO_BARRAS, TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, "
                                 "TOT.NO_RAZAO_SOCIAL, TOT.DT_QUITACAO, TOT.DT_RECOLHIMENTO, SUM(")
                  + Guia::SomaValores(QStringLiteral("IND."))
                  + QStringLiteral(") AS VALOR_TOTAL FROM SFGTBG08_GUIA_TOTALIZADORA TOT "
                                   "LEFT JOIN SFGTBG09_GUIA_INDIVIDUAL IND ON IND.CO_BARRAS = TOT.CO_BARRAS ");
    const QString modoTexto = FiltroModo(modo, QStringLiteral("WHERE "));
    sql += modoTexto;
    if (pis > 0)
        sql += (modoTexto.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND   "))
               + QStringLiteral("IND.NU_PIS_GUIA = ") + Sql::Inteiro(pis) + QLatin1Char(' ');
    sql += QStringLiteral("GROUP BY TOT.CO_BARRAS, TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, "
                          "TOT.NO_RAZAO_SOCIAL, TOT.DT_QUITACAO, TOT.DT_RECOLHIMENTO ORDER BY TOT.NO_RAZAO_SOCIAL");
    return Conexao().OpenQuery(sql);
}

std::unique_ptr<TResultSet> Detalhes(const QString& chave)
{
    return Conexao().OpenQuery(QStringLiteral("SELECT IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, "
                                              "IND.NU_CATEGORIA_GUIA, IND.CO_BARRAS, SUM(")
                               + Guia::SomaValores(QStringLiteral("IND."))
                               + QStringLiteral(") AS VALOR_TOTAL FROM SFGTBG09_GUIA_INDIVIDUAL IND WHERE IND.CO_BARRAS = ")
                               + Sql::Texto(chave.trimmed())
                               + QStringLiteral(" GROUP BY IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, "
                                                "IND.NU_CATEGORIA_GUIA, IND.CO_BARRAS ORDER BY IND.NO_EMPREGADO"));
}

std::unique_ptr<TResultSet> GuiasDoPis(TModo modo, qint64 pis)
{
    return Conexao().OpenQuery(
        QStringLiteral("SELECT IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, IND.NU_CATEGORIA_GUIA, "
                       "IND.CO_BARRAS FROM SFGTBG08_GUIA_TOTALIZADORA TOT "
                       "LEFT JOIN SFGTBG09_GUIA_INDIVIDUAL IND ON IND.CO_BARRAS = TOT.CO_BARRAS WHERE IND.NU_PIS_GUIA = ")
        + Sql::Inteiro(pis) + QLatin1Char(' ') + FiltroModo(modo, QStringLiteral(" AND "))
        + QStringLiteral("GROUP BY IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, IND.NU_CATEGORIA_GUIA, "
                         "IND.CO_BARRAS"));
}

bool Excluir(const QList<TGuiaSelecionada>& guias, QList<TChaveVinculo>* devolvidos)
{
    QList<TChaveVinculo> vinculos;
    const bool ok = TudoOuNadaSilencioso([&] {
        QList<QPair<int, qint64>> empresas;
        for (const TGuiaSelecionada& g : guias) {
            const QString chave = Sql::Texto(g.Chave.trimmed());
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = ") + chave);
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = ") + chave);
            if (!empresas.contains({g.Tipo, g.Inscricao}))
                empresas << QPair<int, qint64>{g.Tipo, g.Inscricao};
        }
        // The employers' links in state 3 left without a paid and processed guide.
        for (const auto& [tipo, inscricao] : empresas) {
            auto dados = Conexao().OpenQuery(
                QStringLiteral("SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
                               "VINC.DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                               "WHERE VINC.IC_ESTADO_MOVIMENTO = 3 AND VINC.NU_TIPO_INSO_EMPRA = ")
                + Sql::Inteiro(tipo) + QStringLiteral(" AND VINC.NU_INSCRICAO = ") + Sql::Inteiro(inscricao));
            for (dados->First(); !dados->Eof(); dados->Next()) {
                TChaveVinculo v;
                v.TipoInscricao = dados->Field(0).AsInteger();
                v.Inscricao = dados->Field(1).AsInt64();
                v.PIS = dados->Field(2).AsInt64();
                v.Categoria = dados->Field(3).AsInteger();
                v.Admissao = dados->Field(4).AsDateTime();
                if (!Guia::DetalhesQuitados(v)->IsEmpty())
                    continue;
                Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE ")
                                  + v.Condicao());
                vinculos << v;
            }
        }
        return true;
    });
    if (!ok)
        return false;
    // The tree follows what the database now holds.
    for (const TChaveVinculo& v : vinculos)
        if (Arvore().LocalizarVinculo(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.Admissao, QStringLiteral("F"))) {
            const int no = Arvore().Atual().No;
            Arvore().DefinirSituacao(no, 2);
            Arvore().DefinirIcone(no, 23);
        }
    if (devolvidos)
        *devolvidos = vinculos;
    return true;
}

}  // namespace ConsultaGuias

namespace ConsultaSaldo {

namespace {

// Every link of the employer gets its rescission balance from its accounts.
void AtualizarSaldos(int tipo, qint64 inscricao)
{
    auto vinculos = Conexao().OpenQuery(
        QStringLiteral("SELECT NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO "
                       "WHERE NU_TIPO_INSO_EMPRA = ")
        + Sql::Inteiro(tipo) + QStringLiteral(" AND NU_INSCRICAO = ") + Sql::Inteiro(inscricao));
    for (vinculos->First(); !vinculos->Eof(); vinculos->Next()) {
        TContaSaldoTrabalhador conta;
        conta.DefinirChave(TChaveVinculo{tipo, inscricao, vinculos->Field(0).AsInt64(), vinculos->Field(1).AsInteger(),
                                         vinculos->Field(2).AsDateTime()});
        if (!conta.AtualizarSaldoVinculo())
            throw EBancoDados(QStringLiteral("Falha ao atualizar o saldo rescisório do vínculo."));
    }
}

}  // namespace

TResultadoExclusao ExcluirEmpresa(int tipo, qint64 inscricao, double* saldoRestante)
{
    const bool ok = TudoOuNadaSilencioso([&] {
        TAlteracaoCadastral alteracoes;
        if (!alteracoes.Excluir(tipo, inscricao))
            return false;
        TContaSaldoTrabalhador contas;
        if (!contas.Excluir(tipo, inscricao, 0, 0, DataNula, std::nullopt, true))
            return false;
        AtualizarSaldos(tipo, inscricao);
        return true;
    });
    if (!ok)
        return TResultadoExclusao::Falhou;
    auto resto = Conexao().OpenQuery(
        QStringLiteral("SELECT COUNT(*), SUM(VR_SALDO_RESCISORIO) FROM SFGTBG10_CONTA_EMPREGADO_FGTS "
                       "WHERE COALESCE(NU_SITUACAO_CONTA_EMPREGADO, 0) <> 3 AND NU_TIPO_INSO_EMPRA = ")
        + Sql::Inteiro(tipo) + QStringLiteral(" AND NU_INSCRICAO = ") + Sql::Inteiro(inscricao));
    if (saldoRestante)
        *saldoRestante = resto->Field(1).AsFloat();
    return resto->Field(0).AsInteger() > 0 ? TResultadoExclusao::ExcluidoEmParte : TResultadoExclusao::Excluido;
}

bool ExcluirConta(const TChaveVinculo& v, qint64 numeroEmpregadoTirva, int situacaoPis, bool* fechado)
{
    if (fechado)
        *fechado = false;
    auto estado = Conexao().OpenQuery(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ")
                                      + v.Condicao());
    const int movimento = estado->IsEmpty() ? 0 : estado->Field(0).AsInteger();
    if (movimento == 2 || movimento == 3) {
        if (fechado)
            *fechado = true;
        return false;
    }
    return TudoOuNadaSilencioso([&] {
        TContaSaldoTrabalhador conta;
        // The whole key: the link and the bank's account number, never the number alone.
        if (!conta.Excluir(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.Admissao, numeroEmpregadoTirva))
            return false;
        if (situacaoPis == 2) {
            TAlteracaoCadastral alteracoes;
            if (!alteracoes.Excluir(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.Admissao))
                return false;
        }
        conta.DefinirChave(v);
        return conta.AtualizarSaldoVinculo();
    });
}

}  // namespace ConsultaSaldo

namespace ConsultaChave {

std::unique_ptr<TResultSet> Arquivos()
{
    return Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, "
        "TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO FROM SFGTBG19_RESPONSAVEL_HMLGO ORDER BY TS_RETORNO_ARQUIVO DESC, "
        "NU_IDENTIFICADOR_ARQUIVO DESC"));
}

std::unique_ptr<TResultSet> Empresas(int arquivo)
{
    return Conexao().OpenQuery(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
                                              "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
                                              "NU_IDENTIFICADOR_GUIA FROM SFGTBG20_EMPRESA_HMLGO "
                                              "WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                               + Sql::Inteiro(arquivo) + QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPRESA"));
}

std::unique_ptr<TResultSet> Trabalhadores(int arquivo, int linhaEmpresa)
{
    return Conexao().OpenQuery(QStringLiteral("SELECT NU_PIS, NO_EMPREGADO, DT_ADMISSAO, NU_CATEGORIA, "
                                              "NU_LINHA_ARQUIVO_EMPREGADO, CO_HOMOLOGACAO_TIRVA, CO_MENSAGEM, "
                                              "DE_MENSAGEM FROM SFGTBG21_EMPREGADO_HMLGO "
                                              "WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                               + Sql::Inteiro(arquivo) + QStringLiteral(" AND NU_LINHA_ARQUIVO_EMPRESA = ")
                               + Sql::Inteiro(linhaEmpresa) + QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPREGADO"));
}

QList<int> EmpresasDoPis(int arquivo, qint64 pis)
{
    auto dados = Conexao().OpenQuery(QStringLiteral("SELECT DISTINCT NU_LINHA_ARQUIVO_EMPRESA FROM "
                                                    "SFGTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ")
                                     + Sql::Inteiro(arquivo) + QStringLiteral(" AND NU_PIS = ") + Sql::Inteiro(pis)
                                     + QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPRESA"));
    QList<int> linhas;
    for (dados->First(); !dados->Eof(); dados->Next())
        linhas << dados->Field(0).AsInteger();
    return linhas;
}

bool ExcluirArquivos(const QList<int>& arquivos)
{
    return TudoOuNadaSilencioso([&] {
        for (int arquivo : arquivos) {
            const QString filtro = QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + Sql::Inteiro(arquivo);
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG21_EMPREGADO_HMLGO") + filtro);
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG20_EMPRESA_HMLGO") + filtro);
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG19_RESPONSAVEL_HMLGO") + filtro);
        }
        return true;
    });
}

bool ExcluirEmpresas(int arquivo, const QList<int>& linhasEmpresa)
{
    return TudoOuNadaSilencioso([&] {
        for (int linha : linhasEmpresa) {
            const QString filtro = QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + Sql::Inteiro(arquivo)
                                   + QStringLiteral(" AND NU_LINHA_ARQUIVO_EMPRESA = ") + Sql::Inteiro(linha);
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG21_EMPREGADO_HMLGO") + filtro);
            Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG20_EMPRESA_HMLGO") + filtro);
        }
        return true;
    });
}

}  // namespace ConsultaChave
