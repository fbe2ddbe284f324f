#include "reports/unPlanilhasRelatorio.h"

#include <QHash>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unTDBUtils.h"
#include "registry/unEmpresa.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "reports/unDadosListagens.h"

namespace Planilhas {

namespace {

using T = TTipoColuna;
using P = TPlanilha;

QString Texto(const TResultSet& d, const char* coluna)
{
    return d.FieldByName(QLatin1String(coluna)).AsString().trimmed();
}

TDateTime Dia(const TResultSet& d, const char* coluna)
{
    return d.FieldByName(QLatin1String(coluna)).AsDateTime();
}

double Reais(const TResultSet& d, const char* coluna)
{
    return d.FieldByName(QLatin1String(coluna)).AsFloat();
}

// Digits with zeros in front to a width; empty when there are none.
QString Zeros(const QString& texto, int largura)
{
    const QString digitos = Utilitarios().SomenteDigitos(texto);
    return digitos.isEmpty() ? QString() : digitos.rightJustified(largura, QLatin1Char('0'));
}

// A one- or two-digit category as the listings print it.
QString Categoria(const QString& texto)
{
    return texto.isEmpty() ? QString() : texto.rightJustified(2, QLatin1Char('0'));
}

}  // namespace

// ---- Register ----------------------------------------------------------------------------------

TPlanilha Empresas(TEmpresa& e)
{
    TPlanilha p(QStringLiteral("Empresas"),
                {{QStringLiteral("EMPRESA")}, {QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("CNAE")},
                 {QStringLiteral("FPAS")}, {QStringLiteral("SIMPLES"), T::Inteiro}, {QStringLiteral("TELEFONE")},
                 {QStringLiteral("ENDEREÇO")}, {QStringLiteral("BAIRRO")}, {QStringLiteral("CIDADE")},
                 {QStringLiteral("UF")}, {QStringLiteral("CEP")}});
    for (e.Primeiro(); !e.FimDados(); e.Proximo()) {
        e.CarregarAtual();
        TEndereco& endereco = e.ObterEndereco();
        p.Adicionar({P::Texto(e.RazaoSocial), P::Texto(Listagem::InscricaoPorTipo(e.TipoInscricao, e.Inscricao)),
                     P::Texto(e.CNAE), P::Texto(e.FPAS), P::Inteiro(e.Simples),
                     P::Texto(Listagem::Telefone(e.DDD, e.Telefone)), P::Texto(endereco.Logradouro),
                     P::Texto(endereco.Bairro), P::Texto(endereco.Localidade), P::Texto(endereco.UF),
                     P::Texto(Listagem::Cep(endereco.CEP))});
    }
    return p;
}

TPlanilha Trabalhadores(TResultSet& d, const QList<qint64>& empresas, bool todas)
{
    TPlanilha p(QStringLiteral("Trabalhadores"),
                {{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("EMPRESA")}, {QStringLiteral("NOME TRABALHADOR")},
                 {QStringLiteral("PIS/PASEP")}, {QStringLiteral("ADMISSÃO"), T::Data},
                 {QStringLiteral("DATA OPÇÃO"), T::Data}, {QStringLiteral("CART TRAB")},
                 {QStringLiteral("DATA NASC"), T::Data}, {QStringLiteral("CATEGORIA")},
                 {QStringLiteral("MOVIMENTAÇÃO"), T::Data}, {QStringLiteral("CÓD. MOVIMENTAÇÃO")},
                 {QStringLiteral("AVISO PRÉVIO")}, {QStringLiteral("TOMADOR")}});
    const TUtilitarios& u = Utilitarios();
    QString chaveAnterior;
    bool primeiro = true;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString inscricao = Texto(d, "NU_INSCRICAO");
        if (!todas && !empresas.contains(inscricao.toLongLong()))
            continue;
        const int tipo = d.FieldByName(QStringLiteral("TP_INSCRICAO")).AsInteger();
        // The query lists a link once per row it joins: consecutive rows of one link print once.
        const QString chave = QString::number(tipo) + inscricao + Texto(d, "PIS_EMPREGADO")
                              + QString::number(Dia(d, "DT_ADMISSAO")) + Texto(d, "CATEGORIA");
        if (!primeiro && chave == chaveAnterior)
            continue;
        primeiro = false;
        chaveAnterior = chave;
        const bool temVinculo = !d.FieldByName(QStringLiteral("CATEGORIA")).IsNull();
        const int categoria = d.FieldByName(QStringLiteral("CATEGORIA")).AsInteger();
        const QString ctps = categoria == 5 || Texto(d, "NU_CTPS_EMPREGADO").isEmpty()
                                 ? QString()
                                 : Texto(d, "NU_CTPS_EMPREGADO").rightJustified(7, QLatin1Char('0')) + QLatin1Char('/')
                                       + Texto(d, "NU_SERIE_CTPS_EMPREGADO").rightJustified(5, QLatin1Char('0'));
        const qint64 tomador = d.FieldByName(QStringLiteral("NU_INSCRICAO_TMDR_VINCULO")).AsInt64();
        const QString textoTomador =
            tomador > 0 ? (d.FieldByName(QStringLiteral("NU_TIPO_INSO_TMDR_VINCULO")).AsInteger() == 1
                               ? u.FormatarCNPJ(QString::number(tomador))
                               : QString::number(tomador))
                        : QString();
        p.Adicionar({P::Texto(inscricao.isEmpty() ? QString() : Listagem::InscricaoPorTipo(tipo, inscricao)),
                     P::Texto(Texto(d, "NO_RAZAO_SOCIAL")), P::Texto(Texto(d, "NO_EMPREGADO")),
                     P::Texto(Listagem::Pis(Texto(d, "PIS_EMPREGADO"))), P::Data(Dia(d, "DT_ADMISSAO")),
                     P::Data(Dia(d, "DT_OPCAO_VINCULO")), P::Texto(ctps), P::Data(Dia(d, "DT_NASCIMENTO_EMPREGADO")),
                     P::Texto(temVinculo ? Categoria(QString::number(categoria)) : QString()),
                     P::Data(Dia(d, "DT_MOVIMENTACAO_VINCULO")), P::Texto(Texto(d, "CO_MOVIMENTACAO_VINCULO")),
                     P::Texto(Texto(d, "IC_AVISO_PREVIO")), P::Texto(textoTomador)});
    }
    return p;
}

TPlanilha AlteracoesCadastrais(TResultSet& d)
{
    TPlanilha p(QStringLiteral("Alterações cadastrais"),
                {{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("EMPRESA")},
                 {QStringLiteral("CÓDIGO DA EMPRESA NA TIRVA")}, {QStringLiteral("EMPREGADO")},
                 {QStringLiteral("PIS/PASEP")}, {QStringLiteral("CÓDIGO DO EMPREGADO NA TIRVA")},
                 {QStringLiteral("CONTEÚDO ALTERADO")}, {QStringLiteral("NOVO CONTEÚDO DO CAMPO")}});
    for (d.First(); !d.Eof(); d.Next())
        p.Adicionar({P::Texto(Listagem::InscricaoPorTipo(d.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(),
                                                         Texto(d, "NU_INSCRICAO"))),
                     P::Texto(Texto(d, "NO_RAZAO_SOCIAL")), P::Texto(Texto(d, "NU_EMPRESA_TIRVA_ALT_CADASTRAL")),
                     P::Texto(Texto(d, "DE_CONTEUDO_NOVO")), P::Texto(Listagem::Pis(Texto(d, "NU_PIS"))),
                     P::Texto(Zeros(Texto(d, "NU_EMPREGADO_TIRVA_ALT_CDSTL"), 11)),
                     P::Texto(Texto(d, "DE_CONTEUDO_ANTERIOR")), P::Texto(Texto(d, "DE_CONTEUDO_NOVO"))});
    return p;
}

// ---- Inconsistencies --------------------------------------------------------------------------

TPlanilha Inconsistencias(TResultSet& d, int tipoArquivo, TDateTime edital)
{
    const bool fechamento = tipoArquivo == 3;
    QList<TColunaPlanilha> colunas{{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("EMPRESA")},
                                   {QStringLiteral("TRABALHADOR")}, {QStringLiteral("PIS/PASEP")},
                                   {QStringLiteral("ADMISSÃO"), T::Data}, {QStringLiteral("CAT")}};
    if (!fechamento)
        colunas << TColunaPlanilha{QStringLiteral("REGISTRO")};
    colunas << TColunaPlanilha{QStringLiteral("CONTEÚDO DO CAMPO")};
    if (!fechamento)
        colunas << TColunaPlanilha{QStringLiteral("LINHA DO ERRO"), T::Inteiro};
    colunas << TColunaPlanilha{QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO")};
    TPlanilha p(fechamento ? QStringLiteral("Inconsistências fechamento") : QStringLiteral("Inconsistências carga"),
                colunas);
    const TUtilitarios& u = Utilitarios();
    for (d.First(); !d.Eof(); d.Next()) {
        const QString empresa = Texto(d, "NU_INSCRICAO_EMPRESA");
        QString inscricao;
        if (!empresa.isEmpty() && empresa != QLatin1String("0"))
            inscricao = Texto(d, "NU_TIPO_INSCRICAO_EMPRESA") == QLatin1String("2")
                            ? empresa.rightJustified(12, QLatin1Char('0'))
                            : u.FormatarCNPJ(empresa);
        const QString pis = Texto(d, "CO_PIS_INCONSISTENCIA");
        QString conteudo = Texto(d, "DE_CONTEUDO_CAMPO");
        if (conteudo == QLatin1String("30/12/1899"))
            conteudo = QStringLiteral("00000000");
        const int numero = d.FieldByName(QStringLiteral("NU_MENSAGEM")).AsInteger();
        const QString descricao = Texto(d, "DE_MENSAGEM");
        const QString mensagem = fechamento ? Listagem::MensagemFechamento(numero, descricao, edital)
                                            : Listagem::MensagemCarga(numero, descricao, conteudo, edital);
        QVector<QVariant> linha{P::Texto(inscricao),
                                P::Texto(inscricao.isEmpty() ? QString() : Texto(d, "NO_RAZAO_SOCIAL")),
                                P::Texto(Texto(d, "NO_EMPREGADO")),
                                P::Texto(pis.isEmpty() || pis == QLatin1String("0") ? QString() : Listagem::Pis(pis)),
                                P::Data(Dia(d, "DT_ADMISSAO_INCONSISTENCIA")),
                                P::Texto(Texto(d, "CO_CATEGORIA_INCONSISTENCIA"))};
        if (!fechamento)
            linha << P::Texto(Texto(d, "CO_REGISTRO"));
        linha << P::Texto(conteudo);
        if (!fechamento)
            linha << P::Inteiro(d.FieldByName(QStringLiteral("NU_LINHA_ERRO")).AsInt64());
        linha << P::Texto(mensagem);
        p.Adicionar(std::move(linha));
    }
    return p;
}

// ---- Balances ----------------------------------------------------------------------------------

TPlanilha OcorrenciasSaldo(TResultSet& d)
{
    TPlanilha p(QStringLiteral("Ocorrências saldo"),
                {{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("EMPRESA")},
                 {QStringLiteral("CÓDIGO DA EMPRESA NA TIRVA")}, {QStringLiteral("OCORRENCIA")},
                 {QStringLiteral("PIS/PASEP")}, {QStringLiteral("NOME")},
                 {QStringLiteral("CÓDIGO DO TRABALHADOR NA TIRVA")}, {QStringLiteral("OCORRÊNCIA")}});
    // An employer is listed once at least when its own account has an
    // occurrence, as its page prints even without any worker line.
    QString anterior;
    bool empresaListada = false;
    QVector<QVariant> empresaPendente;
    auto fecharEmpresa = [&] {
        if (!empresaListada && !empresaPendente.isEmpty() && !empresaPendente.at(3).toString().isEmpty())
            p.Adicionar(empresaPendente);
    };
    for (d.First(); !d.Eof(); d.Next()) {
        const QString inscricao = Texto(d, "NU_INSCRICAO");
        if (d.Posicao() == 0 || inscricao != anterior) {
            fecharEmpresa();
            anterior = inscricao;
            empresaListada = false;
            empresaPendente = {
                P::Texto(Listagem::InscricaoPorTipo(d.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(),
                                                    inscricao)),
                P::Texto(Texto(d, "NO_RAZAO_SOCIAL")), P::Texto(Zeros(Texto(d, "NU_EMPRESA_TIRVA"), 14)),
                P::Texto(d.FieldByName(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA")).AsInteger() != 0
                             ? Texto(d, "DE_SITUACAO_CONTA_EMPRESA")
                             : QString()),
                QVariant(), QVariant(), QVariant(), QVariant()};
        }
        const QStringList codigos = Listagem::OcorrenciasConta(
            d.FieldByName(QStringLiteral("NU_SITUACAO_PIS")).AsInteger(),
            d.FieldByName(QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO")).AsInteger(), Texto(d, "NOMESALDO"),
            Texto(d, "NOMECAD"));
        for (const QString& codigo : codigos) {
            QVector<QVariant> linha = empresaPendente;
            linha[4] = P::Texto(Listagem::Pis(Texto(d, "NU_PIS")));
            linha[5] = P::Texto(Texto(d, "NOMESALDO"));
            linha[6] = P::Texto(Zeros(Texto(d, "NU_EMPREGADO_TIRVA"), 11));
            linha[7] = P::Texto(codigo + QStringLiteral(" - ") + Listagem::TextoMensagem(codigo.toInt()));
            p.Adicionar(std::move(linha));
            empresaListada = true;
        }
    }
    fecharEmpresa();
    return p;
}

TPlanilha SaldoEmpresa(TContaSaldoTrabalhador& conta, int tipo, qint64 inscricao, const QString& razaoSocial)
{
    TPlanilha p(QStringLiteral("Saldo rescisório"),
                {{QStringLiteral("INSCRIÇÃO")}, {QStringLiteral("EMPRESA")}, {QStringLiteral("CÓDIGO EMPRESA TIRVA")},
                 {QStringLiteral("NOME TRABALHADOR")}, {QStringLiteral("CÓDIGO TRABALHADOR TIRVA")},
                 {QStringLiteral("PIS/PASEP")}, {QStringLiteral("ADMISSÃO"), T::Data}, {QStringLiteral("CATEGORIA")},
                 {QStringLiteral("CRED. JUROS"), T::Data}, {QStringLiteral("SALDO PARA FINS RESCISÓRIOS"), T::Valor}});
    const QString textoInscricao = Listagem::InscricaoPorTipo(tipo, QString::number(inscricao));
    for (conta.Primeiro(); !conta.FimDados(); conta.Proximo()) {
        conta.CarregarAtual();
        p.Adicionar({P::Texto(textoInscricao), P::Texto(razaoSocial),
                     P::Texto(QString::number(conta.NumeroEmpresaTirva).rightJustified(14, QLatin1Char('0'))),
                     P::Texto(conta.NomeEmpregado),
                     P::Texto(QString::number(conta.NumeroEmpregadoTirva).rightJustified(11, QLatin1Char('0'))),
                     P::Texto(Listagem::Pis(QString::number(conta.PIS))), P::Data(conta.Admissao),
                     P::Texto(Categoria(QString::number(conta.Categoria))), P::Data(conta.DataCreditoJuros),
                     P::Valor(conta.SaldoRescisorio)});
    }
    return p;
}

TPlanilha SaldosDasEmpresas()
{
    auto empresas = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT DISTINCT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL "
        "FROM SFGTBG02_EMPRESA EMP JOIN SFGTBG10_CONTA_EMPREGADO_FGTS CTA "
        "ON CTA.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND CTA.NU_INSCRICAO = EMP.NU_INSCRICAO "
        "ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO"));
    TPlanilha todas;
    for (empresas->First(); !empresas->Eof(); empresas->Next()) {
        const int tipo = empresas->Field(0).AsInteger();
        const qint64 inscricao = empresas->Field(1).AsInt64();
        TContaSaldoTrabalhador contas;
        if (!contas.CarregarEmpresa(tipo, inscricao, QStringLiteral("NO_EMPREGADO ASC")))
            continue;
        const TPlanilha uma = SaldoEmpresa(contas, tipo, inscricao, empresas->Field(2).AsString().trimmed());
        if (todas.Colunas().isEmpty())
            todas = TPlanilha(uma.Nome(), uma.Colunas());
        for (const QVector<QVariant>& linha : uma.Linhas())
            todas.Adicionar(linha);
    }
    return todas;
}

// ---- Files sent ---------------------------------------------------------------------------------

namespace {

QString InscricaoEnvio(const TResultSet& d)
{
    return Listagem::InscricaoPorTipo(d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_ENVIO")).AsInteger(),
                                      Texto(d, "NU_INSCRICAO_ENVIO"));
}

}  // namespace

TPlanilha ArquivosEnviados(TResultSet& d)
{
    TPlanilha p(QStringLiteral("Arquivos enviados"),
                {{QStringLiteral("DATA ENVIO"), T::Data}, {QStringLiteral("PROTOCOLO")}, {QStringLiteral("INSCRIÇÃO")},
                 {QStringLiteral("EMPRESA")}, {QStringLiteral("TOTAL RECOLHIDO EMPRESA"), T::Valor},
                 {QStringLiteral("TRABALHADOR")}, {QStringLiteral("PIS/PASEP")}, {QStringLiteral("ADMISSÃO"), T::Data},
                 {QStringLiteral("CAT")}, {QStringLiteral("MOVIMENTAÇÃO"), T::Data},
                 {QStringLiteral("CÓD. MOVIMENTAÇÃO")}, {QStringLiteral("TOTAL RECOLHIDO"), T::Valor}});
    const TUtilitarios& u = Utilitarios();
    for (d.First(); !d.Eof(); d.Next()) {
        QVector<QVariant> linha{P::Data(Dia(d, "DT_ENVIO_PROTOCOLO")),
                                P::Texto(u.FormatarProtocolo(Texto(d, "CO_PROTOCOLO"))),
                                P::Texto(InscricaoEnvio(d)), P::Texto(Texto(d, "NO_RAZAO_SOCIAL")),
                                P::Valor(Reais(d, "VR_TOTAL_RECOLHIDO"))};
        // An employer of the protocol without a worker row is listed alone.
        if (!d.FieldByName(QStringLiteral("NU_PIS_ENVIO")).IsNull()) {
            const TDateTime movimento = Dia(d, "DT_MOVIMENTACAO");
            linha << P::Texto(Texto(d, "NO_EMPREGADO")) << P::Texto(Listagem::Pis(Texto(d, "NU_PIS_ENVIO")))
                  << P::Data(Dia(d, "DT_ADMISSAO_ENVIO")) << P::Texto(Categoria(Texto(d, "NU_CATEGORIA_ENVIO")))
                  << P::Data(movimento)
                  << P::Texto(movimento > 0 ? Texto(d, "CO_MOVIMENTACAO") : QString())
                  << P::Valor(Reais(d, "VR_RECOLHIDO"));
        }
        p.Adicionar(std::move(linha));
    }
    return p;
}

TPlanilha SolicitacoesSaldo(TResultSet& d)
{
    TPlanilha p(QStringLiteral("Solicitações de saldo"),
                {{QStringLiteral("PROTOCOLO")}, {QStringLiteral("DATA ENVIO"), T::Data}, {QStringLiteral("INSCRIÇÃO")},
                 {QStringLiteral("EMPRESA")}, {QStringLiteral("TRABALHADOR")}, {QStringLiteral("PIS/PASEP")},
                 {QStringLiteral("ADMISSÃO"), T::Data}, {QStringLiteral("CAT")}});
    const TUtilitarios& u = Utilitarios();
    for (d.First(); !d.Eof(); d.Next()) {
        QVector<QVariant> linha{P::Texto(u.FormatarProtocolo(Texto(d, "CO_PROTOCOLO"))),
                                P::Data(Dia(d, "DT_ENVIO_PROTOCOLO")), P::Texto(InscricaoEnvio(d)),
                                P::Texto(Texto(d, "NO_RAZAO_SOCIAL"))};
        if (!d.FieldByName(QStringLiteral("NU_PIS_ENVIO")).IsNull())
            linha << P::Texto(Texto(d, "NO_EMPREGADO")) << P::Texto(Listagem::Pis(Texto(d, "NU_PIS_ENVIO")))
                  << P::Data(Dia(d, "DT_ADMISSAO_ENVIO")) << P::Texto(Categoria(Texto(d, "NU_CATEGORIA_ENVIO")));
        p.Adicionar(std::move(linha));
    }
    return p;
}

TPlanilha SolicitacoesReenvio(TResultSet& d)
{
    TPlanilha p(QStringLiteral("Solicitações de reenvio"),
                {{QStringLiteral("DATA ENVIO"), T::Data}, {QStringLiteral("INSCRIÇÃO")},
                 {QStringLiteral("DATA PAGAMENTO"), T::Data}, {QStringLiteral("CÓDIGO DE BARRAS")}});
    for (d.First(); !d.Eof(); d.Next())
        p.Adicionar({P::Data(Dia(d, "DT_ENVIO_PROTOCOLO")), P::Texto(InscricaoEnvio(d)),
                     P::Data(Dia(d, "DT_RECOLHIMENTO_ENVIO_EMPRESA")),
                     P::Texto(Listagem::LinhaDigitavelEmBlocos(Texto(d, "CO_BARRAS_ENVIO_EMPRESA")))});
    return p;
}

// ---- Identification-key occurrences ---------------------------------------------------------

TPlanilha OcorrenciasChave(TResultSet& d)
{
    d.First();
    const QString estado = d.Eof() ? QString() : Texto(d, "IC_ESTADO_HMLGO");
    const bool acatado = estado == QLatin1String("1");
    TPlanilha p(acatado ? QStringLiteral("Movimentações acatadas") : QStringLiteral("Movimentações rejeitadas"),
                {{QStringLiteral("CNPJ/CEI")}, {QStringLiteral("RAZAO SOCIAL EMPRESA")}, {QStringLiteral("CÓD ESTAB")},
                 {QStringLiteral("IDENTIFICADOR RUVO")}, {QStringLiteral("MENSAGEM DA EMPRESA")},
                 {QStringLiteral("NOME DO TRABALHADOR")}, {QStringLiteral("CÓD. CATEGORIA")},
                 {QStringLiteral("CÓD. TRABALHADOR")}, {QStringLiteral("PIS /PASEP/NIT")},
                 {QStringLiteral("DATA ADMISSÃO"), T::Data}, {QStringLiteral("COD. SAQUE")},
                 {QStringLiteral("DATA MOVIM."), T::Data}, {QStringLiteral("COD. MOVIM.")},
                 {QStringLiteral("CHAVE IDENTIFICAÇÃO")}, {QStringLiteral("DATA PREV. PAGTO"), T::Data},
                 {QStringLiteral("BASE DOMICILIO")},
                 {acatado ? QStringLiteral("MENSAGEM") : QStringLiteral("CÓDIGO/MENSAGEM DE ERRO")}});
    const TUtilitarios& u = Utilitarios();
    QString empresaAnterior;
    bool empresaListada = true;
    QVector<QVariant> empresa;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString linhaEmpresa = Texto(d, "NU_LINHA_ARQUIVO_EMPRESA");
        if (linhaEmpresa.isEmpty())
            continue;
        if (linhaEmpresa != empresaAnterior) {
            if (!empresaListada)
                p.Adicionar(empresa);
            empresaAnterior = linhaEmpresa;
            empresaListada = false;
            const int tipo = d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")).AsInteger();
            const QString numero = Texto(d, "NU_INSCRICAO_EMPRESA");
            const qint64 guia = d.FieldByName(QStringLiteral("NU_IDENTIFICADOR_GUIA")).AsInt64();
            empresa = QVector<QVariant>(p.Colunas().size());
            empresa[0] = P::Texto(tipo == 1 ? u.FormatarCNPJ(numero) : numero.rightJustified(12, QLatin1Char('0')));
            empresa[1] = P::Texto(Texto(d, "NO_RAZAO_SOCIAL_EMP"));
            empresa[2] = P::Texto(Texto(d, "NU_ESTABELECIMENTO"));
            empresa[3] = P::Texto(guia > 0 ? QString::number(guia) : QString());
            empresa[4] = P::Texto(Texto(d, "DE_MSG_EMP"));
        }
        // The listing prints a worker only with a message, in a file accepted or rejected.
        if (Texto(d, "CO_MSG_TRAB").isEmpty() || (estado != QLatin1String("1") && estado != QLatin1String("2")))
            continue;
        QVector<QVariant> linha = empresa;
        linha[5] = P::Texto(Texto(d, "NO_EMPREGADO"));
        linha[6] = P::Texto(Categoria(Texto(d, "NU_CATEGORIA")));
        linha[7] = P::Texto(Texto(d, "NU_EMPREGADO"));
        linha[8] = P::Texto(Listagem::Pis(Texto(d, "NU_PIS")));
        linha[9] = P::Data(Dia(d, "DT_ADMISSAO"));
        linha[10] = P::Texto(Texto(d, "CO_SAQUE"));
        linha[11] = P::Data(Dia(d, "DT_MOVIMENTACAO"));
        linha[12] = P::Texto(Texto(d, "CO_MOVIMENTACAO"));
        if (acatado) {
            linha[13] = P::Texto(Listagem::ChaveIdentificacao(Texto(d, "CO_HOMOLOGACAO_TIRVA")));
            linha[14] = P::Data(Dia(d, "DT_VALIDADE_GUIA"));
            linha[15] = P::Texto(Texto(d, "SG_BASE_DADOS"));
            linha[16] = P::Texto(Texto(d, "DE_MSG_TRAB"));
        } else {
            linha[16] = P::Texto(Texto(d, "CO_MSG_TRAB") + QStringLiteral(" / ") + Texto(d, "DE_MSG_TRAB"));
        }
        p.Adicionar(std::move(linha));
        empresaListada = true;
    }
    if (!empresaListada)
        p.Adicionar(empresa);
    return p;
}

// ---- Guides ------------------------------------------------------------------------------------

TPlanilha Guias(TResultSet& c, const TListaDadoEmpresa& lista)
{
    TPlanilha p(QStringLiteral("Guias"),
                {{QStringLiteral("Inscrição")}, {QStringLiteral("Razão Social")}, {QStringLiteral("Identificador")},
                 {QStringLiteral("Vencimento"), T::Data}, {QStringLiteral("Valor"), T::Valor},
                 {QStringLiteral("Qtde Trabalhadores"), T::Inteiro}, {QStringLiteral("Data de Quitação"), T::Data},
                 {QStringLiteral("Banco/Agência")}, {QStringLiteral("Código de Barras")}});
    for (c.First(); !c.Eof(); c.Next()) {
        const QString linha = Texto(c, "CO_BARRAS");
        TDadoEmpresa dado;
        for (const TDadoEmpresa& d : lista)
            if (d.Chave.trimmed() == linha) {
                dado = d;
                break;
            }
        const bool paga = Dia(c, "DT_QUITACAO") > 0;
        p.Adicionar({P::Texto(Guia::InscricaoGuia(c.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_GUIA")).AsInteger(),
                                                  c.FieldByName(QStringLiteral("NU_INSCRICAO_GUIA")).AsInt64())),
                     P::Texto(Texto(c, "NO_RAZAO_SOCIAL")), P::Texto(Guia::Identificador(linha)),
                     P::Data(Dia(c, "DT_RECOLHIMENTO")), P::Valor(dado.Total), P::Inteiro(dado.Trabalhadores),
                     P::Data(Dia(c, "DT_QUITACAO")),
                     P::Texto(paga ? Guia::BancoAgencia(Texto(c, "NU_BANCO"), Texto(c, "NU_AGENCIA")) : QString()),
                     P::Texto(Guia::GruposLinha(linha).join(QLatin1Char(' ')))});
    }
    return p;
}

TPlanilha DetalhesGuia(TResultSet& d)
{
    QList<TColunaPlanilha> colunas{{QStringLiteral("Identificador")}, {QStringLiteral("CNPJ/CEI")},
                                   {QStringLiteral("Razão Social")}, {QStringLiteral("Nome")},
                                   {QStringLiteral("PIS/PASEP")}, {QStringLiteral("Admissão"), T::Data},
                                   {QStringLiteral("Categoria")}, {QStringLiteral("Movimentação"), T::Data},
                                   {QStringLiteral("Cód. Movimentação")}};
    for (const QString& linha : Guia::TGradeValores::Linhas())
        for (const QString& componente : Guia::TGradeValores::Componentes())
            colunas << TColunaPlanilha{linha + QStringLiteral(" - ") + componente, T::Valor};
    colunas << TColunaPlanilha{QStringLiteral("Valor Trabalhador"), T::Valor}
            << TColunaPlanilha{QStringLiteral("Valor Devido pela Empresa"), T::Valor}
            << TColunaPlanilha{QStringLiteral("Data de Quitação"), T::Data};
    TPlanilha p(QStringLiteral("Trabalhadores das guias"), colunas);
    // The employer's name is the header's: read once per guide.
    QHash<QString, QString> razoes;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString chave = Texto(d, "CO_BARRAS");
        if (!razoes.contains(chave)) {
            auto cabecalho = Guia::Cabecalho(chave);
            razoes.insert(chave, cabecalho->IsEmpty() ? QString() : Texto(*cabecalho, "NO_RAZAO_SOCIAL"));
        }
        QVector<QVariant> linha{
            P::Texto(Guia::Identificador(chave)),
            P::Texto(Guia::InscricaoGuia(d.FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_GUIA")).AsInteger(),
                                         d.FieldByName(QStringLiteral("NU_INSCRICAO_GUIA")).AsInt64())),
            P::Texto(razoes.value(chave)), P::Texto(Texto(d, "NO_EMPREGADO")),
            P::Texto(Listagem::Pis(Texto(d, "NU_PIS_GUIA"))), P::Data(Dia(d, "DT_ADMISSAO_GUIA")),
            P::Texto(Categoria(Texto(d, "NU_CATEGORIA_GUIA"))), P::Data(Dia(d, "DT_MOVIMENTACAO")),
            P::Texto(Texto(d, "CO_MOVIMENTACAO_GUIA"))};
        const Guia::TGradeValores grade = Guia::GradeValores(d);
        for (int l = 0; l < 5; ++l)
            for (int c = 0; c < 4; ++c)
                linha << P::Valor(grade.Valor[l][c]);
        linha << P::Valor(grade.Trabalhador()) << P::Valor(grade.Empresa()) << P::Data(Dia(d, "DT_QUITACAO"));
        p.Adicionar(std::move(linha));
    }
    return p;
}

}  // namespace Planilhas
