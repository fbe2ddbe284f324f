#include "files/keys/unArqOcorrenciaChaveIdentificacao.h"

#include <QDateTime>
#include <QFile>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "files/unProgresso.h"
#include "persistence/unTransacao.h"
#include "registry/unEstabelecimento.h"
#include "registry/unHomologacao.h"
#include "registry/unTrabalhador.h"

namespace {

constexpr int Passos = 4;  // progress units per line over the whole run
const QString Cabecalho = QStringLiteral("00");
const QString Empresa = QStringLiteral("10");
const QString Trabalhador = QStringLiteral("40");

constexpr int MensagemTipo = 113;
constexpr int MensagemTamanho = 410;
constexpr int MensagemEstrutura = 385;
constexpr int MensagemAnterior1900 = 43;
const QString ErroData = QStringLiteral("0212");

QString Tipo(const QString& linha)
{
    return linha.left(2);
}

QString SemBrancosFinais(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

QString C(const QString& linha, int posicao, int tamanho)
{
    return TArquivo::Campo(linha, posicao, tamanho);
}

// "yyyymmdd" of the file as the index keeps dates: "ddmmyyyy".
QString DiaPrimeiro(const QString& anoPrimeiro)
{
    if (anoPrimeiro.size() != 8)
        return anoPrimeiro;
    return anoPrimeiro.mid(6, 2) + anoPrimeiro.mid(4, 2) + anoPrimeiro.left(4);
}

TDateTime DataAnoPrimeiro(const QString& campo)
{
    return Utilitarios().TextoParaData(campo, true);
}

// The two parts of a message description, joined and trimmed.
QString Descricao(const QString& linha, int inicio, int primeira, int segunda)
{
    return (C(linha, inicio, primeira) + C(linha, inicio + primeira, segunda)).trimmed();
}

}  // namespace

TArqChaveIdentificacao::TArqChaveIdentificacao(TDBUtils* conexao)
    : TArquivo(conexao ? conexao : Sistema::Conexao)
    , m_estabelecimento(std::make_unique<TEstabelecimento>(&Conexao()))
    , m_trabalhador(std::make_unique<TTrabalhador>(&Conexao()))
    , m_responsavel(std::make_unique<TResponsavelHmlgo>(&Conexao()))
    , m_empresa(std::make_unique<TEmpresaHmlgo>(&Conexao()))
    , m_empregado(std::make_unique<TEmpregadoHmlgo>(&Conexao()))
{
    Inicializar();
}

TArqChaveIdentificacao::~TArqChaveIdentificacao() = default;

void TArqChaveIdentificacao::Inicializar()
{
    TipoArquivo = TiposArquivo::ChaveIdentificacao;
    Limpar();
}

void TArqChaveIdentificacao::Limpar()
{
    CodigoMensagem.clear();
    IndiceLinhas.clear();
    IdentificacaoArquivo.clear();
    IdentificadorGravado = 0;
    EmpresasGravadas = 0;
    TrabalhadoresGravados = 0;
    m_valido = true;
}

QString TArqChaveIdentificacao::ArquivoTeste()
{
    return Sistema::PastaDalk() + QStringLiteral("OCORRENCIA_CHAVE_IDENTIFICACAO.txt");
}

void TArqChaveIdentificacao::DefinirConteudo(const QByteArray& conteudo, const QDate& geracao)
{
    m_conteudo = conteudo;
    m_geracao = geracao;
}

bool TArqChaveIdentificacao::Executar(TProgresso& progresso)
{
    Limpar();
    m_progresso = &progresso;
    struct TFim {
        TProgresso*& p;
        ~TFim() { p = nullptr; }
    } fim{m_progresso};
    // The run's findings: kept however it ends, undone when cancelled.
    const TRodada rodada(*this, [&progresso] { return progresso.Cancelado(); });
    progresso.MarcarEtapa(1);
    if (!CarregarConteudo())
        return false;
    progresso.DefinirMaximo(Passos * static_cast<int>(Linhas.size()));
    if (Sistema::GravaArquivo == QLatin1String("S")
        && !SalvarLinhas(Sistema::PastaDalk() + QStringLiteral("TESTE_OCORRENCIA_CHAVE.txt")))
        Utilitarios().RegistrarErro(QStringLiteral("Não foi possível gravar a cópia do arquivo de ocorrências"),
                                    QStringLiteral("TArqChaveIdentificacao"));
    try {
        // One transaction for the run: the look-ups of the rules and the rows stored.
        TEscopoTransacao transacao(Conexao());
        if (!ValidarIdentificacao() || !ValidarRegistros() || !Gravar())
            return false;
        transacao.Confirmar();
        progresso.MarcarEtapa(7);
        return true;
    } catch (const EAbortoSilencioso&) {
        throw;
    } catch (const EErro& erro) {
        Utilitarios().RegistrarErro(erro.Mensagem(), erro.NomeClasse());
        if (CodigoMensagem.isEmpty())
            CodigoMensagem = CodigoErroBanco;
        return false;
    }
}

bool TArqChaveIdentificacao::CarregarConteudo()
{
    if (Sistema::CanalArquivo != QLatin1String("N"))
        return TArquivo::CarregarConteudo(m_conteudo);
    NomeArquivo = ArquivoTeste();
    if (!AbrirLeitura()) {
        Registrar(151, 0, NomeArquivo);
        CodigoMensagem = QStringLiteral("0151");
        return false;
    }
    Fechar();
    return true;
}

// ---- Recording -------------------------------------------------------------------------------

void TArqChaveIdentificacao::Registrar(int mensagem, int linha, const QString& conteudo)
{
    static const TRegRegistro vazio;
    const TRegRegistro& cabecalho =
        !IndiceLinhas.isEmpty() && IndiceLinhas[0].TipoRegistro == Cabecalho ? IndiceLinhas[0] : vazio;
    const bool daLinha = linha >= 1 && linha <= IndiceLinhas.size();
    const TRegRegistro& registro = daLinha ? IndiceLinhas[linha - 1] : vazio;
    QString tipoRegistro = registro.TipoRegistro;
    if (tipoRegistro.isEmpty() && linha >= 1 && linha <= Linhas.size())
        tipoRegistro = Tipo(Linhas[linha - 1]);
    RegistrarDoIndice(conteudo, tipoRegistro, linha, mensagem, cabecalho, registro,
                      tipoRegistro == Trabalhador);
    m_valido = false;
    CodigoMensagem = QString::number(mensagem).rightJustified(4, QLatin1Char('0'));
}

bool TArqChaveIdentificacao::LerNumero(const QString& campo, const QString& rotulo)
{
    TUtilitarios& u = Utilitarios();
    u.LerInteiro(campo);
    if (u.ErroCampoCodigo.isEmpty() && !campo.isEmpty())
        return true;
    Registrar(u.ErroCampoCodigo.isEmpty() ? QStringLiteral("0011") : u.ErroCampoCodigo, rotulo + campo);
    return false;
}

// ---- Identification --------------------------------------------------------------------------

TRegRegistro TArqChaveIdentificacao::EntradaIndice(const QString& l) const
{
    TRegRegistro r;
    r.TipoRegistro = Tipo(l);
    if (r.TipoRegistro == Cabecalho) {
        r.TipoInscricao = C(l, 3, 1);
        r.Inscricao = C(l, 4, 14);
        r.Nome = C(l, 18, 30);
    } else {
        r.TipoInscricao = C(l, 18, 1);
        r.Inscricao = C(l, 19, 14);
        if (r.TipoRegistro == Empresa)
            r.Nome = C(l, 33, 40);
    }
    if (r.TipoRegistro == Trabalhador) {
        r.PIS = C(l, 33, 11);
        r.Admissao = DiaPrimeiro(C(l, 44, 8));
        r.Categoria = C(l, 52, 2);
        r.NomeEmpregado = C(l, 54, 70);
        r.CodigoMovimentacao = C(l, 105, 2);
    }
    return r;
}

bool TArqChaveIdentificacao::ValidarIdentificacao()
{
    const int total = static_cast<int>(Linhas.size());
    IndiceLinhas.reserve(total);
    for (int i = 0; i < total; ++i) {
        const QString tipo = Tipo(Linhas[i]);
        if (tipo != Cabecalho && tipo != Empresa && tipo != Trabalhador) {
            // The header's identification labels the finding when line 1 is a header.
            Registrar(MensagemTipo, i + 1, tipo);
            return false;
        }
        IndiceLinhas << EntradaIndice(Linhas[i]);
        m_progresso->AvancarProgresso();
    }
    // The levels must nest: one header first, every worker under an employer.
    // Anything else could not be stored as the three levels.
    if (total == 0) {
        Registrar(MensagemEstrutura, 0);
        return false;
    }
    bool empresa = false;
    for (int i = 0; i < total; ++i) {
        const QString tipo = IndiceLinhas[i].TipoRegistro;
        if ((i == 0) != (tipo == Cabecalho) || (tipo == Trabalhador && !empresa)) {
            Registrar(MensagemEstrutura, i + 1, tipo);
            return false;
        }
        empresa = empresa || tipo == Empresa;
    }
    for (int i = 0; i < total; ++i) {
        if (m_progresso->Cancelado())
            return false;
        if (SemBrancosFinais(Linhas[i]).size() != TamanhoLinha) {
            Registrar(MensagemTamanho, i + 1, QString::number(SemBrancosFinais(Linhas[i]).size()));
            return false;
        }
        ValidarIdentificacaoLinha(i);
        m_progresso->AvancarProgresso();
    }
    return m_valido;
}

void TArqChaveIdentificacao::ValidarIdentificacaoLinha(int indice)
{
    const TRegRegistro& r = IndiceLinhas[indice];
    LinhaAtual = indice + 1;
    TEstabelecimento& e = *m_estabelecimento;
    if (LerNumero(r.TipoInscricao, QStringLiteral("Tipo de Inscrição: "))) {
        e.TipoInscricao = static_cast<quint8>(r.TipoInscricao.toInt());
        Regra(e.ValidarTipoInscricao(), e.CodigoMensagem, r.TipoInscricao);
    }
    if (LerNumero(r.Inscricao, QStringLiteral("Inscrição: "))) {
        e.Inscricao = r.Inscricao;
        Regra(e.ValidarInscricao(), e.CodigoMensagem, r.Inscricao);
    }
    if (r.TipoRegistro != Trabalhador)
        return;
    if (LerNumero(r.PIS, QStringLiteral("PIS/PASEP: "))) {
        m_trabalhador->PIS = r.PIS;
        Regra(m_trabalhador->ValidarPIS(), m_trabalhador->CodigoMensagem, r.PIS);
    }
    // The admission is written year first.
    const QString admissao = C(Linhas[indice], 44, 8);
    const TDateTime data = DataAnoPrimeiro(admissao);
    if (!SoDigitosNaoVazio(admissao) || admissao.size() != 8 || data == DataInvalida)
        Registrar(ErroData, QStringLiteral("Data de Admissão: ") + admissao);
    else if (Registro::DataAnterior1900(data))
        Registrar(MensagemAnterior1900, LinhaAtual, admissao);
    LerNumero(r.Categoria, QStringLiteral("Categoria: "));
}

// ---- Records ---------------------------------------------------------------------------------

bool TArqChaveIdentificacao::ValidarRegistros()
{
    m_progresso->MarcarEtapa(5);
    m_progresso->MarcarEtapa(2);
    for (int i = 0; i < Linhas.size(); ++i) {
        if (m_progresso->Cancelado())
            return false;
        ValidarRegistro(i);
        m_progresso->AvancarProgresso();
    }
    m_progresso->MarcarEtapa(6);
    return m_valido;
}

void TArqChaveIdentificacao::ValidarRegistro(int indice)
{
    const QString& l = Linhas[indice];
    LinhaAtual = indice + 1;
    const QString tipo = Tipo(l);
    if (tipo == Cabecalho) {
        m_estabelecimento->RazaoSocial = C(l, 18, 30);
        Regra(m_estabelecimento->ValidarRazaoSocial(), m_estabelecimento->CodigoMensagem, C(l, 18, 30));
        // 20 digits do not fit 64 bits: the identification is checked and kept as text.
        const QString identificacao = C(l, 48, 20);
        if (!SoDigitosNaoVazio(identificacao))
            Registrar(QStringLiteral("0011"), QStringLiteral("Identificação do Arquivo: ") + identificacao);
        else
            IdentificacaoArquivo = identificacao;
        LerNumero(C(l, 68, 1), QStringLiteral("Código do Aplicativo: "));
        LerNumero(C(l, 151, 4), QStringLiteral("Código da Mensagem: "));
    } else if (tipo == Empresa) {
        m_estabelecimento->RazaoSocial = C(l, 33, 30);
        Regra(m_estabelecimento->ValidarRazaoSocial(), m_estabelecimento->CodigoMensagem, C(l, 33, 30));
        LerNumero(C(l, 73, 14), QStringLiteral("Código do Estabelecimento: "));
        LerNumero(C(l, 87, 17), QStringLiteral("Identificador RUVO: "));
        LerNumero(C(l, 151, 4), QStringLiteral("Código da Mensagem: "));
    } else {
        m_trabalhador->Nome = C(l, 54, 40).trimmed();
        Regra(m_trabalhador->ValidarNome(), m_trabalhador->CodigoMensagem, C(l, 54, 40));
        LerNumero(C(l, 153, 4), QStringLiteral("Código da Mensagem: "));
        const QString movimento = C(l, 107, 8);
        if (Registro::DataAnterior1900(DataAnoPrimeiro(movimento)))
            Registrar(MensagemAnterior1900, LinhaAtual, movimento);
    }
    LerNumero(C(l, 496, 5), QStringLiteral("Número Sequêncial: "));
}

// ---- Storing ---------------------------------------------------------------------------------

bool TArqChaveIdentificacao::Gravar()
{
    m_progresso->MarcarEtapa(6);
    m_progresso->MarcarEtapa(3);
    // Earlier loads stay: a file's own identification is not the generated
    // key of the stored rows, so nothing of another load is touched.
    TResponsavelHmlgo& resp = *m_responsavel;
    TEmpresaHmlgo& emp = *m_empresa;
    TEmpregadoHmlgo& trab = *m_empregado;
    const auto falha = [this](const QString& codigo) {
        CodigoMensagem = codigo.isEmpty() ? CodigoErroBanco : codigo;
        return false;
    };
    for (int i = 0; i < Linhas.size(); ++i) {
        if (m_progresso->Cancelado())
            return false;
        const QString& l = Linhas[i];
        const QString tipo = Tipo(l);
        if (tipo == Cabecalho) {
            resp.Limpar();
            if (!resp.NovoIdentificador())
                return falha(resp.CodigoMensagem);
            resp.NU_TIPO_INSCRICAO_RESPONSA = C(l, 3, 1).toInt();
            resp.NU_INSCRICAO_RESPONSAVEL = C(l, 4, 14).toLongLong();
            resp.NO_RAZAO_SOCIAL = C(l, 18, 30).trimmed();
            resp.TS_RETORNO_ARQUIVO = m_geracao.isValid() ? Datas::DeQDate(m_geracao) : DataNula;
            resp.IC_ESTADO_HMLGO = C(l, 150, 1).trimmed();
            resp.CO_MENSAGEM = C(l, 151, 4).trimmed();
            resp.DE_MENSAGEM = Descricao(l, 155, 250, 91);
            if (!resp.Incluir())
                return falha(resp.CodigoMensagem);
            IdentificadorGravado = resp.NU_IDENTIFICADOR_ARQUIVO;
        } else if (tipo == Empresa) {
            emp.Limpar();
            emp.NU_IDENTIFICADOR_ARQUIVO = resp.NU_IDENTIFICADOR_ARQUIVO;
            emp.NU_IDENTIFICADOR_GUIA = C(l, 87, 17);
            emp.NU_ESTABELECIMENTO = C(l, 73, 14);
            emp.NU_LINHA_ARQUIVO_EMPRESA = C(l, 496, 5).toInt();
            emp.NU_TIPO_INSCRICAO_EMPRESA = C(l, 18, 1).toInt();
            emp.NU_INSCRICAO_EMPRESA = C(l, 19, 14).toLongLong();
            emp.NO_RAZAO_SOCIAL = C(l, 33, 30).trimmed();
            emp.CO_MENSAGEM = C(l, 151, 4).trimmed();
            emp.DE_MENSAGEM = Descricao(l, 155, 250, 91);
            if (!emp.Incluir())
                return falha(emp.CodigoMensagem);
            ++EmpresasGravadas;
        } else {
            trab.Limpar();
            trab.NU_IDENTIFICADOR_ARQUIVO = emp.NU_IDENTIFICADOR_ARQUIVO;
            trab.NU_IDENTIFICADOR_GUIA = emp.NU_IDENTIFICADOR_GUIA;
            trab.NU_ESTABELECIMENTO = emp.NU_ESTABELECIMENTO;
            trab.NU_LINHA_ARQUIVO_EMPRESA = emp.NU_LINHA_ARQUIVO_EMPRESA;
            trab.NU_PIS = C(l, 33, 11).toLongLong();
            trab.DT_ADMISSAO = DataAnoPrimeiro(C(l, 44, 8));
            trab.NU_CATEGORIA = C(l, 52, 2).toInt();
            trab.NO_EMPREGADO = C(l, 54, 40).trimmed();
            trab.NU_EMPREGADO = C(l, 94, 11);
            trab.CO_MOVIMENTACAO = C(l, 105, 2).trimmed();
            trab.DT_MOVIMENTACAO = DataAnoPrimeiro(C(l, 107, 8));
            trab.CO_SAQUE = C(l, 115, 2).trimmed();
            trab.CO_HOMOLOGACAO_TIRVA = C(l, 119, 23).trimmed();
            trab.DT_VALIDADE_GUIA = DataAnoPrimeiro(C(l, 142, 8));
            trab.SG_BASE_DADOS = C(l, 151, 2).trimmed();
            trab.CO_MENSAGEM = C(l, 153, 4).trimmed();
            trab.DE_MENSAGEM = Descricao(l, 157, 250, 89);
            trab.NU_LINHA_ARQUIVO_EMPREGADO = C(l, 496, 5).toInt();
            if (!trab.Incluir())
                return falha(trab.CodigoMensagem);
            ++TrabalhadoresGravados;
        }
        m_progresso->AvancarProgresso();
    }
    return true;
}

// ---- Job -------------------------------------------------------------------------------------

TTrabalhoChaveIdentificacao::TTrabalhoChaveIdentificacao(const QByteArray& conteudo, const QDate& geracao)
{
    m_arquivo.DefinirConteudo(conteudo, geracao);
}

bool TTrabalhoChaveIdentificacao::Executar(TProgresso& progresso)
{
    return m_arquivo.Executar(progresso);
}
