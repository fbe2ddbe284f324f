#include "navigation/unLocalizar.h"

#include <QRegularExpression>
#include <optional>

#include "base/unErros.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "registry/unEmpresa.h"
#include "registry/unTrabalhador.h"

namespace Localizacao {

namespace {

// The content of a number key: up to 18 digits, nothing else.
std::optional<qint64> Numero(const QString& conteudo)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    if (!digitos.match(conteudo).hasMatch())
        return std::nullopt;
    return conteudo.toLongLong();
}

TLinha LinhaEmpresa(const TEmpresa& empresa)
{
    TUtilitarios& u = Utilitarios();
    TLinha linha;
    linha.Resultado.Tipo = 0;
    linha.Resultado.TipoInscricao = empresa.TipoInscricao;
    linha.Resultado.Inscricao = empresa.Inscricao.toLongLong();
    const QString numero = empresa.TipoInscricao == 1 ? u.FormatarCNPJ(empresa.Inscricao)
                                                      : empresa.InscricaoFormatada();
    linha.Textos = {empresa.RazaoSocial.trimmed(), numero};
    return linha;
}

TLinha LinhaTrabalhador(const TTrabalhador& trabalhador)
{
    TUtilitarios& u = Utilitarios();
    TLinha linha;
    linha.Resultado.Tipo = 1;
    linha.Resultado.TipoInscricao =
        static_cast<qint16>(trabalhador.Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
    linha.Resultado.Inscricao = trabalhador.Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
    linha.Resultado.PIS = trabalhador.PIS.toLongLong();
    linha.Resultado.Categoria = static_cast<qint16>(trabalhador.Campo(QStringLiteral("NU_CATEGORIA")).AsInteger());
    linha.Resultado.DataAdmissao = Registro::Data(trabalhador.Campo(QStringLiteral("DT_ADMISSAO_VINCULO")));
    linha.Textos = {trabalhador.Nome, u.FormatarPIS(trabalhador.PIS),
                    u.DataParaTexto(linha.Resultado.DataAdmissao)};
    return linha;
}

void ListarEmpresas(TChave chave, const QString& conteudo, QList<TLinha>& linhas)
{
    TEmpresa empresa;
    if (chave == TChave::Nome) {
        empresa.ListarPorNome(conteudo.toUpper());
    } else {
        const std::optional<qint64> numero = Numero(conteudo);
        if (!numero)
            return;
        if (!empresa.AbrirPorChave(chave == TChave::CNPJ ? 1 : 2, *numero))
            throw EBancoDados(QStringLiteral("Falha ao ler o estabelecimento."));
    }
    for (empresa.Primeiro(); !empresa.FimDados(); empresa.Proximo()) {
        empresa.CarregarAtual();
        linhas.append(LinhaEmpresa(empresa));
    }
}

void ListarTrabalhadores(TChave chave, const QString& conteudo, TComparacaoNome comparacao, QList<TLinha>& linhas)
{
    TTrabalhador trabalhador;
    if (chave == TChave::Nome) {
        if (comparacao == TComparacaoNome::Contem)
            trabalhador.CarregarPorParteDoNome(conteudo.toUpper());
        else
            trabalhador.CarregarPorNome(conteudo.toUpper());
    } else {
        const std::optional<qint64> numero = Numero(conteudo);
        if (!numero)
            return;
        trabalhador.CarregarPorPIS(*numero);
    }
    if (trabalhador.CodigoMensagem == CodigoErroBanco)
        throw EBancoDados(QStringLiteral("Falha ao ler os trabalhadores."));
    for (trabalhador.Primeiro(); !trabalhador.FimDados(); trabalhador.Proximo()) {
        trabalhador.CarregarAtual();
        linhas.append(LinhaTrabalhador(trabalhador));
    }
}

}  // namespace

TRegraConteudo RegraConteudo(TChave chave, TProcurarPor procurarPor)
{
    switch (chave) {
    case TChave::Nome:
        return {procurarPor == TProcurarPor::Empresa ? 115 : 70, false, true, procurarPor};
    case TChave::CNPJ: return {14, true, false, TProcurarPor::Empresa};
    case TChave::CEI: return {12, true, false, TProcurarPor::Empresa};
    case TChave::PIS: return {11, true, false, TProcurarPor::Trabalhador};
    }
    return {};
}

QStringList Colunas(TProcurarPor procurarPor)
{
    if (procurarPor == TProcurarPor::Empresa)
        return {QStringLiteral("Razão Social"), QStringLiteral("Inscrição")};
    return {QStringLiteral("Nome"), QStringLiteral("PIS/PASEP"), QStringLiteral("Data Admissão")};
}

TPesquisa Pesquisar(TChave chave, TProcurarPor procurarPor, const QString& conteudo, TComparacaoNome comparacao)
{
    TPesquisa pesquisa;
    const QString texto = conteudo.trimmed();
    if (texto.isEmpty()) {
        pesquisa.Codigo = QStringLiteral("0405");
        return pesquisa;
    }
    // A number key decides what is searched, whatever "Procurar Por:" said.
    procurarPor = RegraConteudo(chave, procurarPor).ProcurarPor;
    try {
        if (procurarPor == TProcurarPor::Empresa)
            ListarEmpresas(chave, texto, pesquisa.Linhas);
        else
            ListarTrabalhadores(chave, texto, comparacao, pesquisa.Linhas);
    } catch (const EErro&) {
        pesquisa.Linhas.clear();
        pesquisa.Codigo = CodigoErroBanco;
        return pesquisa;
    }
    if (pesquisa.Linhas.isEmpty())
        pesquisa.Codigo = QStringLiteral("0092");
    return pesquisa;
}

}  // namespace Localizacao
