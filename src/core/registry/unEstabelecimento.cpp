#include "registry/unEstabelecimento.h"

#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "persistence/unSqlLiteral.h"

TEstabelecimento::TEstabelecimento()
{
    TEstabelecimento::Inicializar();
}

TEstabelecimento::TEstabelecimento(TDBUtils* conexao) : TNegocio(conexao)
{
    TEstabelecimento::Inicializar();
}

TEstabelecimento::~TEstabelecimento()
{
    TEstabelecimento::Limpar();
}

void TEstabelecimento::Inicializar()
{
    CodigoMensagem.clear();
    TipoInscricao = 0;
    Inscricao.clear();
    RazaoSocial.clear();
    SqlSelect = QStringLiteral(
        "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO AS NU_INSCRICAO, EMP.NU_SIMPLES AS SIMPLES, "
        "EMP.SG_UF  , EMP.NU_IBGE AS NU_IBGE, EMP.NU_INSS AS FPAS, EMP.DE_LOGRADOURO , EMP.NO_BAIRRO  , "
        "EMP.NU_CEP  , EMP.NO_LOCALIDADE  , EMP.NU_DDD  , EMP.NU_TELEFONE  , EMP.IC_ESTADO_EMPRESA, "
        "EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO, TRIM(EMP.NO_RAZAO_SOCIAL)AS NO_RAZAO_SOCIAL ");
    SqlFrom = QStringLiteral("FROM SFGTBG02_EMPRESA EMP ");
}

void TEstabelecimento::Limpar()
{
    m_endereco.reset();
}

void TEstabelecimento::CarregarAtual()
{
    TNegocio::CarregarAtual();
    TipoInscricao = static_cast<quint8>(Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
    Inscricao = Utilitarios().ZerosEsquerda(QString::number(Campo(QStringLiteral("NU_INSCRICAO")).AsInt64()), 14);
    Estado = Campo(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    RazaoSocial = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
    TEndereco& endereco = ObterEndereco();
    endereco.Logradouro = Campo(QStringLiteral("DE_LOGRADOURO")).AsString().trimmed();
    endereco.Bairro = Campo(QStringLiteral("NO_BAIRRO")).AsString().trimmed();
    endereco.Localidade = Campo(QStringLiteral("NO_LOCALIDADE")).AsString().trimmed();
    endereco.UF = Campo(QStringLiteral("SG_UF")).AsString().trimmed();
    endereco.CEP = Registro::CodigoNumerico(Campo(QStringLiteral("NU_CEP")), LarguraNumero::CEP);
    DDD = Registro::CodigoNumerico(Campo(QStringLiteral("NU_DDD")), LarguraNumero::DDD);
    Telefone = Registro::CodigoNumerico(Campo(QStringLiteral("NU_TELEFONE")), LarguraNumero::Telefone);
}

TEndereco& TEstabelecimento::ObterEndereco()
{
    if (!m_endereco)
        m_endereco = std::make_unique<TEndereco>(&Conexao());
    return *m_endereco;
}

// Read as a decimal text of the screens: dots are thousands separators and
// whatever follows a comma is a fraction the key has no use for.
qint64 TEstabelecimento::NumeroInscricao() const
{
    QString texto = Inscricao;
    texto.remove(QLatin1Char('.'));
    return Utilitarios().StrParaInteiro64(texto.section(QLatin1Char(','), 0, 0));
}

QString TEstabelecimento::CondicaoChave(const QString& prefixo) const
{
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3")
        .arg(prefixo, Sql::Inteiro(TipoInscricao), Sql::Inteiro(NumeroInscricao()));
}

Sql::TColunas TEstabelecimento::ColunasChave() const
{
    Sql::TColunas colunas;
    colunas(QStringLiteral("NU_TIPO_INSO_EMPRA"), Sql::Inteiro(TipoInscricao))
           (QStringLiteral("NU_INSCRICAO"), Sql::Inteiro(NumeroInscricao()));
    return colunas;
}

Sql::TColunas TEstabelecimento::ColunasEndereco()
{
    const TEndereco& endereco = ObterEndereco();
    Sql::TColunas colunas;
    colunas(QStringLiteral("SG_UF"), Sql::TextoOuNulo(endereco.UF))
           (QStringLiteral("NO_RAZAO_SOCIAL"), Sql::TextoOuNulo(RazaoSocial))
           (QStringLiteral("DE_LOGRADOURO"), Sql::TextoOuNulo(endereco.Logradouro))
           (QStringLiteral("NO_BAIRRO"), Sql::TextoOuNulo(endereco.Bairro))
           (QStringLiteral("NU_CEP"), SqlNumero(endereco.CEP))
           (QStringLiteral("NO_LOCALIDADE"), Sql::TextoOuNulo(endereco.Localidade))
           (QStringLiteral("NU_DDD"), SqlNumero(DDD))
           (QStringLiteral("NU_TELEFONE"), SqlNumero(Telefone));
    return colunas;
}

bool TEstabelecimento::AbrirPorChave(int tipo, qint64 numero)
{
    CodigoMensagem.clear();
    try {
        // Prepared: a processed-guides load looks up each employer of its file.
        Carregar(SqlSelect + SqlFrom + QStringLiteral("WHERE EMP.NU_TIPO_INSO_EMPRA = ? AND EMP.NU_INSCRICAO = ?"),
                 {Sql::Valor::Inteiro(tipo), Sql::Valor::Inteiro(numero)});
        return true;
    } catch (const EErro&) {
        CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

QString TEstabelecimento::InscricaoFormatada() const
{
    const qint64 numero = NumeroInscricao();
    TUtilitarios& u = Utilitarios();
    if (TipoInscricao == 1)
        return u.ZerosEsquerda(QString::number(numero), 14);
    if (TipoInscricao == 2)
        return u.ZerosEsquerda(QString::number(numero), 12);
    return QStringLiteral("0");
}

bool TEstabelecimento::ValidarTipoInscricao()
{
    CodigoMensagem.clear();
    if (TipoInscricao == 1 || TipoInscricao == 2)
        return true;
    CodigoMensagem = QStringLiteral("0129");
    return false;
}

bool TEstabelecimento::ValidarInscricao()
{
    CodigoMensagem.clear();
    const qint64 numero = NumeroInscricao();
    if (TipoInscricao == 1 && !Utilitarios().ValidarCNPJ(numero))
        CodigoMensagem = QStringLiteral("0021");
    else if (TipoInscricao == 2 && !Utilitarios().ValidarCEI(numero))
        CodigoMensagem = QStringLiteral("0018");
    return CodigoMensagem.isEmpty();
}

bool TEstabelecimento::ValidarRazaoSocial()
{
    CodigoMensagem.clear();
    const bool valido = TextoValido(RazaoSocial);
    RazaoSocial = RazaoSocial.trimmed();
    if (!valido)
        CodigoMensagem = QStringLiteral("0177");
    return valido;
}

bool TEstabelecimento::ValidarDDD()
{
    CodigoMensagem.clear();
    DDD = Utilitarios().ZerosEsquerda(QString::number(Utilitarios().StrParaInteiro(DDD.trimmed())), 4);
    const bool valido = Utilitarios().EhNumerico(DDD) && DDD.count(QLatin1Char('0')) < 3;
    if (!valido)
        CodigoMensagem = QStringLiteral("0024");
    return valido;
}

bool TEstabelecimento::ValidarTelefone()
{
    CodigoMensagem.clear();
    Telefone = Telefone.trimmed();
    bool valido = !Telefone.isEmpty() && Utilitarios().EhNumerico(Telefone);
    if (valido && Telefone.size() < 8)
        valido = Telefone.size() == 7 && !Telefone.startsWith(QLatin1Char('0'));
    if (valido && Telefone.size() >= 8)
        valido = Telefone.mid(2).toInt() != 0;  // not a number or too large reads as 0
    if (valido)
        valido = Telefone.toInt() >= 1000000;   // seven digits at least, within 32 bits
    if (!valido)
        CodigoMensagem = QStringLiteral("0128");
    return valido;
}

bool TEstabelecimento::ValidarEmail()
{
    CodigoMensagem.clear();
    QString endereco = Email;
    while (!endereco.isEmpty() && endereco.back().isSpace())
        endereco.chop(1);
    Email = endereco;
    if (endereco.isEmpty())
        return true;  // the e-mail is optional
    int arrobas = 0;
    int pontos = 0;
    bool caracteresValidos = true;
    for (const QChar c : endereco) {
        const QChar maiuscula = c.toUpper();
        if (c == QLatin1Char('@'))
            ++arrobas;
        else if (c == QLatin1Char('.'))
            ++pontos;
        else if (!(c == QLatin1Char('-') || c == QLatin1Char('_') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                   || (maiuscula >= QLatin1Char('A') && maiuscula <= QLatin1Char('Z'))))
            caracteresValidos = false;
    }
    const bool valido = arrobas == 1 && pontos >= 1 && caracteresValidos;
    if (!valido)
        CodigoMensagem = QStringLiteral("0065");
    return valido;
}
