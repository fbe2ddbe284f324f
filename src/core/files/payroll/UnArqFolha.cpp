#include "files/payroll/UnArqFolha.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>

#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unApoioRegistro.h"
#include "indices/unIndices.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unConexaoReferencias.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/UnRescisao.h"
#include "registry/UnTComplementoSaldo.h"
#include "registry/unAlteracaoCadastral.h"
#include "registry/unEmpresa.h"
#include "registry/unTContaSaldoTrabalhador.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

namespace {

// ---- Record layouts ---------------------------------------------------------------

constexpr TPosicao TipoRegistro{1, 2};
constexpr TPosicao FimRegistro{360, 1};
constexpr int TamanhoRegistro = 360;

namespace Cabecalho {  // 00
constexpr TPosicao Brancos1{3, 51};
constexpr TPosicao TipoRemessa{54, 1};
constexpr TPosicao TipoInscricao{55, 1};
constexpr TPosicao Inscricao{56, 14};
constexpr TPosicao Nome{70, 30};
constexpr TPosicao Contato{100, 20};
constexpr TPosicao Logradouro{120, 50};
constexpr TPosicao Bairro{170, 20};
constexpr TPosicao CEP{190, 8};
constexpr TPosicao Localidade{198, 20};
constexpr TPosicao UF{218, 2};
constexpr TPosicao Telefone{220, 12};
constexpr TPosicao Email{232, 60};
constexpr TPosicao DataRecolhimento{292, 8};
constexpr TPosicao Brancos2{300, 60};
}  // namespace Cabecalho

namespace Empresa {  // 10
constexpr TPosicao TipoInscricao{3, 1};
constexpr TPosicao Inscricao{4, 14};
constexpr TPosicao Zeros{18, 36};
constexpr TPosicao Nome{54, 40};
constexpr TPosicao Logradouro{94, 50};
constexpr TPosicao Bairro{144, 20};
constexpr TPosicao CEP{164, 8};
constexpr TPosicao Localidade{172, 20};
constexpr TPosicao UF{192, 2};
constexpr TPosicao Telefone{194, 12};
constexpr TPosicao CNAE{206, 7};
constexpr TPosicao Simples{213, 1};
constexpr TPosicao FPAS{214, 3};
constexpr TPosicao Brancos{217, 143};
}  // namespace Empresa

namespace Vinculo {  // 40
constexpr TPosicao TipoInscricao{3, 1};
constexpr TPosicao Inscricao{4, 14};
constexpr TPosicao TipoTomador{18, 1};
constexpr TPosicao InscricaoTomador{19, 14};
constexpr TPosicao PIS{33, 11};
constexpr TPosicao Admissao{44, 8};
constexpr TPosicao Categoria{52, 2};
constexpr TPosicao Nome{54, 70};
constexpr TPosicao CTPS{124, 7};
constexpr TPosicao SerieCTPS{131, 5};
constexpr TPosicao Sexo{136, 1};
constexpr TPosicao GrauInstrucao{137, 2};
constexpr TPosicao Nascimento{139, 8};
constexpr TPosicao Horas{147, 2};
constexpr TPosicao CBO{149, 6};
constexpr TPosicao Opcao{155, 8};
constexpr TPosicao Movimentacao{163, 2};
constexpr TPosicao DataMovimentacao{165, 8};
constexpr TPosicao Saque{173, 3};
constexpr TPosicao Aviso{176, 1};
constexpr TPosicao InicioAviso{177, 8};
constexpr TPosicao Reposicao{185, 1};
constexpr TPosicao DataDissidio{186, 8};
constexpr TPosicao ValorDissidio{194, 15};
constexpr TPosicao RemuneracaoAnterior{209, 15};
constexpr TPosicao RemuneracaoRescisao{224, 15};
constexpr TPosicao ValorAviso{239, 15};
constexpr TPosicao TipoPensao{254, 1};
constexpr TPosicao PercentualPensao{255, 5};
constexpr TPosicao ValorPensao{260, 15};
constexpr TPosicao CPF{275, 11};
constexpr TPosicao Banco{286, 3};
constexpr TPosicao Agencia{289, 4};
constexpr TPosicao Conta{293, 13};
constexpr TPosicao Saldo{306, 15};
constexpr TPosicao Brancos{321, 39};
}  // namespace Vinculo

namespace Complemento {  // 43, 44, 45
constexpr TPosicao TipoInscricao{3, 1};
constexpr TPosicao Inscricao{4, 14};
constexpr TPosicao TipoZero{18, 1};
constexpr TPosicao Zeros{19, 14};
constexpr TPosicao PIS{33, 11};
constexpr TPosicao Admissao{44, 8};
constexpr TPosicao Categoria{52, 2};
constexpr TPosicao Pares{54, 294};
constexpr TPosicao Brancos{348, 12};
constexpr int QuantidadePares = 14;
constexpr TPosicao Competencia(int par) { return {54 + 21 * (par - 1), 6}; }
constexpr TPosicao Valor(int par) { return {60 + 21 * (par - 1), 15}; }
}  // namespace Complemento

namespace Trailer {  // 90
constexpr TPosicao Noves{3, 51};
constexpr TPosicao Brancos1{54, 255};
constexpr TPosicao Brancos2{309, 51};
}  // namespace Trailer

enum Tipo { Tipo00 = 0, Tipo10 = 10, Tipo40 = 40, Tipo43 = 43, Tipo44 = 44, Tipo45 = 45, Tipo90 = 90 };

bool TipoConhecido(int tipo)
{
    switch (tipo) {
    case Tipo00: case Tipo10: case Tipo40: case Tipo43: case Tipo44: case Tipo45: case Tipo90:
        return true;
    default:
        return false;
    }
}

bool TipoTrabalhador(int tipo)
{
    return tipo == Tipo40 || tipo == Tipo43 || tipo == Tipo44 || tipo == Tipo45;
}

// ---- Field helpers -------------------------------------------------------------------

QString CampoDe(const QString& linha, TPosicao posicao)
{
    return TArquivo::Campo(linha, posicao.Inicio, posicao.Tamanho);
}

QString SemBrancosFinais(QString texto)
{
    while (!texto.isEmpty() && texto.back() == QLatin1Char(' '))
        texto.chop(1);
    return texto;
}

bool SoDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Positions 1-2 as a number, -1 when they are not one.
int NumeroTipo(const QString& linha)
{
    const QString tipo = CampoDe(linha, TipoRegistro);
    return tipo.size() == 2 && SoDigitos(tipo) ? tipo.toInt() : -1;
}

// A whole number read without recording anything (the checks read it again
// and record); 0 when the text is not one.
qint64 Inteiro(const QString& texto)
{
    bool ok = false;
    const qint64 valor = SoDigitos(texto) && !texto.isEmpty() ? texto.toLongLong(&ok) : 0;
    return ok ? valor : 0;
}

TDateTime Data(const QString& texto)
{
    return Utilitarios().TextoParaData(texto, false);
}


double Valor15(const QString& campo)
{
    return Utilitarios().LerValor15(campo);
}

// A run of digits, however long, is zero exactly when every digit is zero; a
// text that is not digits reads as zero, as the field readers do. No number
// is built, so a field of hundreds of digits cannot overflow.
bool LeComoZero(const QString& campo)
{
    if (!SoDigitos(campo))
        return true;
    for (const QChar c : campo)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

qint64 Dia(TDateTime data)
{
    return static_cast<qint64>(std::floor(data));
}

QString DataComBarras(TDateTime data)
{
    if (!Registro::DataInformada(data))
        return QString();
    return Datas::ParaQDate(data).toString(QStringLiteral("dd/MM/yyyy"));
}

// The key of a registered link, hashed by whole days of admission.
struct TChaveCadastrada {
    int Tipo = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    qint64 Admissao = 0;
    bool operator==(const TChaveCadastrada&) const = default;
};

size_t qHash(const TChaveCadastrada& chave, size_t semente = 0)
{
    return qHashMulti(semente, chave.Tipo, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao);
}

TChaveCadastrada ChaveDe(const TChaveVinculo& chave)
{
    return {chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, Dia(chave.Admissao)};
}

struct TEmpresaCadastrada {
    int Tipo = 0;
    qint64 Inscricao = 0;
    bool operator==(const TEmpresaCadastrada&) const = default;
};

size_t qHash(const TEmpresaCadastrada& empresa, size_t semente = 0)
{
    return qHashMulti(semente, empresa.Tipo, empresa.Inscricao);
}

}  // namespace

// What the register holds before the import: read once when storing starts,
// grown by what the run stores.
struct TArqFolha::TCadastro {
    QSet<TEmpresaCadastrada> Empresas;
    QSet<TChaveCadastrada> Vinculos;
    // Links that have rows in the tables a re-imported link is cleared of.
    QSet<TChaveCadastrada> ComConsignados;
    QSet<TChaveCadastrada> ComReposicao;
    QSet<TChaveCadastrada> ComAlteracoes;
    QSet<TChaveCadastrada> ComComplementos;
    QSet<TChaveCadastrada> ComContas;
    QSet<qint64> PIS;             // workers with a row
    QSet<qint64> PISDoArquivo;    // workers stored by this run
};

// ---- Construction -------------------------------------------------------------------------

TArqFolha::TArqFolha()
{
    TipoArquivo = TiposArquivo::Folha;
}

TArqFolha::~TArqFolha() = default;

void TArqFolha::Inicializar()
{
    CodigoMensagem.clear();
    m_linha.clear();
    m_tipo = -1;
    LinhaAtual = 0;
    m_temUltimaEmpresa = false;
    m_tipoUltimaEmpresa.clear();
    m_inscricaoUltimaEmpresa.clear();
    m_tipoUltimoVinculo = 0;
    m_inscricaoUltimoVinculo = 0;
    m_pisUltimoVinculo = 0;
    m_categoriaUltimoVinculo = 0;
    m_admissaoUltimoVinculo = DataNula;
    CompetenciasVinculo.clear();
    m_admissoes.clear();
}

void TArqFolha::Limpar() {}

void TArqFolha::CriarObjetos()
{
    m_conexao = std::make_unique<TConexaoReferencias>(*Sistema::Conexao);
    TDBUtils* conexao = m_conexao.get();
    m_identificacao = std::make_unique<TEstabelecimento>(conexao);
    m_responsavel = std::make_unique<TResponsavel>(conexao);
    m_empresa = std::make_unique<TEmpresa>(conexao);
    m_trabalhador = std::make_unique<TTrabalhador>(conexao);
    m_rescisao = std::make_unique<TRescisao>(conexao);
    m_complemento = std::make_unique<TComplementoSaldo>(conexao);
    m_alteracao = std::make_unique<TAlteracaoCadastral>(conexao);
    m_conta = std::make_unique<TContaSaldoTrabalhador>(conexao);
    m_cadastro = std::make_unique<TCadastro>();
    // The record's link reads the file's employer and termination data.
    TVinculo& vinculo = m_trabalhador->Vinculo();
    vinculo.DefinirEmpresa(m_empresa.get());
    vinculo.DefinirRescisao(m_rescisao.get());
}

void TArqFolha::LiberarObjetos()
{
    m_cadastro.reset();
    m_conta.reset();
    m_alteracao.reset();
    m_complemento.reset();
    m_trabalhador.reset();
    m_rescisao.reset();
    m_empresa.reset();
    m_responsavel.reset();
    m_identificacao.reset();
    m_conexao.reset();
}

// ---- Run frame -----------------------------------------------------------------------------

void TArqFolha::Avancar(bool crescer)
{
    Gauge().AvancarProgresso(crescer);
}

void TArqFolha::RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                        const QString& tipoInscricaoResponsavel,
                                        const QString& inscricaoResponsavel, const QString& nomeResponsavel,
                                        const QString& tipoInscricaoEmpresa, const QString& inscricaoEmpresa,
                                        const QString& nomeEmpresa, const QString& pis, const QString& categoria,
                                        const QString& admissao, const QString& nomeEmpregado)
{
    RegistroValido = false;
    ArquivoValido = false;
    TArquivo::RegistrarInconsistencia(conteudo, registro, linha, mensagem, tipoInscricaoResponsavel,
                                      inscricaoResponsavel, nomeResponsavel, tipoInscricaoEmpresa, inscricaoEmpresa,
                                      nomeEmpresa, pis, categoria, admissao, nomeEmpregado);
}

bool TArqFolha::Processar()
{
    TipoArquivo = TiposArquivo::Folha;
    ArquivoValido = true;
    RegistroValido = true;
    CodigoMensagem.clear();
    Contagem = TContagemFolha();
    Linhas.clear();
    m_linhaEmpresa.clear();
    m_linhaTrabalhador.clear();
    m_indexadas = 0;
    m_cabecalhoIndexado = false;
    m_entradaCabecalho = TRegRegistro();
    CriarObjetos();
    bool sucesso = false;
    try {
        // The run's findings: kept however it ends (a run aborted for a
        // missing message keeps those before it), undone when cancelled.
        TRodada rodada(*this, [this] { return Cancelado(); });
        Inicializar();
        sucesso = ExecutarPassos();
    } catch (...) {
        LiberarObjetos();
        Fechar();
        throw;
    }
    LiberarObjetos();
    Fechar();
    return sucesso;
}

bool TArqFolha::ExecutarPassos()
{
    if (!AbrirLeitura()) {
        Registrar(151, 0, NomeArquivo);
        return false;
    }
    // Trailing lines without the end mark (blank lines, a cut last line) are no records.
    while (!Linhas.isEmpty() && CampoDe(Linhas.last(), FimRegistro) != QLatin1String("*"))
        Linhas.removeLast();
    m_linhaEmpresa.fill(-1, Linhas.size());
    m_linhaTrabalhador.fill(-1, Linhas.size());
    Gauge().DefinirMaximo(5 * static_cast<int>(Linhas.size()) + EntradasArvore);

    bool valido = false;
    {
        // The checks only read; one read transaction spares a commit per look-up.
        TEscopoTransacao leitura(*m_conexao);
        valido = ValidarEstrutura() && ValidarIdentificacao() && ValidarRegistros();
        leitura.Confirmar();
    }
    return valido && GravarRegistros();
}

// ---- Reading ---------------------------------------------------------------------------------

QString TArqFolha::Conteudo(TPosicao posicao, const QString& rotulo) const
{
    return ConteudoCampo(Campo(posicao), rotulo);
}

QString TArqFolha::Campo(TPosicao posicao) const
{
    return CampoDe(m_linha, posicao);
}

QString TArqFolha::Texto(TPosicao posicao) const
{
    return SemBrancosFinais(Campo(posicao));
}

void TArqFolha::IndexarLinha(int indice, int tipo)
{
    // Lines are indexed in order: each takes the employer and the worker in force.
    const qint32 empresaAnterior = indice > 0 ? m_linhaEmpresa[indice - 1] : -1;
    const qint32 trabalhadorAnterior = indice > 0 ? m_linhaTrabalhador[indice - 1] : -1;
    m_linhaEmpresa[indice] = tipo == Tipo10 ? indice : empresaAnterior;
    m_linhaTrabalhador[indice] = tipo == Tipo40 ? indice : trabalhadorAnterior;
    m_indexadas = indice + 1;
    if (indice == 0) {
        m_cabecalhoIndexado = true;
        m_entradaCabecalho = EntradaIndice(0);
    }
}

TRegRegistro TArqFolha::EntradaIndice(int indice) const
{
    TRegRegistro entrada;
    const bool indexada = indice >= 0 && (indice < m_indexadas || (indice == 0 && m_cabecalhoIndexado));
    if (!indexada || indice >= Linhas.size())
        return entrada;
    const QString linha = Linhas[indice];
    const int tipo = NumeroTipo(linha);
    entrada.TipoRegistro = CampoDe(linha, TipoRegistro);
    switch (tipo) {
    case Tipo00:
        entrada.TipoInscricao = CampoDe(linha, Cabecalho::TipoInscricao);
        entrada.Inscricao = CampoDe(linha, Cabecalho::Inscricao);
        entrada.Nome = SemBrancosFinais(CampoDe(linha, Cabecalho::Nome));
        break;
    case Tipo10:
        entrada.TipoInscricao = CampoDe(linha, Empresa::TipoInscricao);
        entrada.Inscricao = CampoDe(linha, Empresa::Inscricao);
        entrada.Nome = SemBrancosFinais(CampoDe(linha, Empresa::Nome));
        break;
    case Tipo40:
    case Tipo43:
    case Tipo44:
    case Tipo45: {
        // The company name of the last 10; the worker's own data of the last 40.
        entrada.TipoInscricao = CampoDe(linha, Vinculo::TipoInscricao);
        entrada.Inscricao = CampoDe(linha, Vinculo::Inscricao);
        entrada.PIS = CampoDe(linha, Vinculo::PIS);
        entrada.Categoria = CampoDe(linha, Vinculo::Categoria);
        entrada.Admissao = CampoDe(linha, Vinculo::Admissao);
        const int linhaTrabalhador = indice < m_linhaTrabalhador.size() ? m_linhaTrabalhador[indice] : -1;
        if (tipo == Tipo40) {
            entrada.NomeEmpregado = SemBrancosFinais(CampoDe(linha, Vinculo::Nome));
            entrada.Nascimento = CampoDe(linha, Vinculo::Nascimento);
            entrada.CodigoMovimentacao = CampoDe(linha, Vinculo::Movimentacao);
        } else if (linhaTrabalhador >= 0) {
            const QString trabalhador = Linhas[linhaTrabalhador];
            entrada.NomeEmpregado = SemBrancosFinais(CampoDe(trabalhador, Vinculo::Nome));
            entrada.Nascimento = CampoDe(trabalhador, Vinculo::Nascimento);
            entrada.CodigoMovimentacao = CampoDe(trabalhador, Vinculo::Movimentacao);
        }
        const int linhaEmpresa = indice < m_linhaEmpresa.size() ? m_linhaEmpresa[indice] : -1;
        if (linhaEmpresa >= 0)
            entrada.Nome = SemBrancosFinais(CampoDe(Linhas[linhaEmpresa], Empresa::Nome));
        break;
    }
    default:
        break;  // a 90 carries only its type
    }
    return entrada;
}

TArrRegRegistro TArqFolha::IndiceLinhas() const
{
    TArrRegRegistro indice;
    indice.reserve(Linhas.size());
    for (int i = 0; i < Linhas.size(); ++i)
        indice << EntradaIndice(i);
    return indice;
}

void TArqFolha::ColetarAdmissoes()
{
    m_admissoes.clear();
    for (int i = 0; i < m_indexadas; ++i) {
        const QString linha = Linhas[i];
        if (CampoDe(linha, TipoRegistro) == QLatin1String("40"))
            m_admissoes.append({Inteiro(CampoDe(linha, Vinculo::PIS)), Data(CampoDe(linha, Vinculo::Admissao))});
    }
    // In file order within a PIS.
    std::stable_sort(m_admissoes.begin(), m_admissoes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

QList<TDateTime> TArqFolha::AdmissoesDoPIS(qint64 pis) const
{
    const auto menor = [](const QPair<qint64, TDateTime>& par, qint64 valor) { return par.first < valor; };
    QList<TDateTime> admissoes;
    for (auto it = std::lower_bound(m_admissoes.cbegin(), m_admissoes.cend(), pis, menor);
         it != m_admissoes.cend() && it->first == pis; ++it)
        admissoes << it->second;
    return admissoes;
}

void TArqFolha::LerRegistro(const QString& linha, int numeroLinha)
{
    m_linha = linha;
    LinhaAtual = numeroLinha;
    m_tipo = NumeroTipo(linha);
    switch (m_tipo) {
    case Tipo00:
        LerCabecalho();
        break;
    case Tipo10:
        LerEmpresa();
        break;
    case Tipo40:
        LerVinculo();
        break;
    case Tipo43:
    case Tipo44:
    case Tipo45:
        LerComplemento();
        break;
    case Tipo90:
        if (!Utilitarios().SomenteNoves(Campo(Trailer::Noves), Trailer::Noves.Tamanho))
            Registrar(10, LinhaAtual, Campo(Trailer::Noves));
        break;
    default:
        break;
    }
}

void TArqFolha::LerCabecalho()
{
    TResponsavel& r = *m_responsavel;
    r.Inicializar();
    r.TipoInscricao = static_cast<quint8>(Inteiro(Campo(Cabecalho::TipoInscricao)));
    r.Inscricao = Campo(Cabecalho::Inscricao);
    r.RazaoSocial = Texto(Cabecalho::Nome);
    r.NomeContato = Texto(Cabecalho::Contato);
    TEndereco& endereco = r.ObterEndereco();
    endereco.Logradouro = Texto(Cabecalho::Logradouro);
    endereco.Bairro = Texto(Cabecalho::Bairro);
    endereco.CEP = Campo(Cabecalho::CEP);
    endereco.Localidade = Texto(Cabecalho::Localidade);
    endereco.UF = Texto(Cabecalho::UF);
    const QString telefone = Campo(Cabecalho::Telefone);
    r.DDD = telefone.left(4);
    r.Telefone = telefone.mid(4, 8);
    r.Email = Texto(Cabecalho::Email);
    r.DataPagamento = Data(Campo(Cabecalho::DataRecolhimento));
    r.Estado = QStringLiteral("R");
}

void TArqFolha::LerEmpresa()
{
    TEmpresa& e = *m_empresa;
    e.Inicializar();
    e.TipoInscricao = static_cast<quint8>(Inteiro(Campo(Empresa::TipoInscricao)));
    e.Inscricao = Campo(Empresa::Inscricao);
    e.RazaoSocial = Texto(Empresa::Nome);
    TEndereco& endereco = e.ObterEndereco();
    endereco.Logradouro = Texto(Empresa::Logradouro);
    endereco.Bairro = Texto(Empresa::Bairro);
    endereco.CEP = Campo(Empresa::CEP);
    endereco.Localidade = Texto(Empresa::Localidade);
    endereco.UF = Texto(Empresa::UF);
    const QString telefone = Campo(Empresa::Telefone);
    e.DDD = telefone.left(4);
    e.Telefone = telefone.mid(4, 8);
    e.CNAE = Campo(Empresa::CNAE);
    e.Simples = static_cast<qint16>(Inteiro(Campo(Empresa::Simples)));
    e.FPAS = Campo(Empresa::FPAS);
    e.Estado = QStringLiteral("E");
}

void TArqFolha::LerVinculo()
{
    TTrabalhador& t = *m_trabalhador;
    t.PIS = Campo(Vinculo::PIS);
    t.GrauInstrucao = Campo(Vinculo::GrauInstrucao);
    t.Nome = Texto(Vinculo::Nome);
    t.CTPS = Campo(Vinculo::CTPS);
    t.SerieCTPS = Campo(Vinculo::SerieCTPS);
    t.Sexo = static_cast<int>(Inteiro(Campo(Vinculo::Sexo)));
    t.DataNascimento = Data(Campo(Vinculo::Nascimento));
    t.CPF = CodigoDoCampo(Campo(Vinculo::CPF));
    t.DDDCelular.clear();
    t.TelCelular.clear();

    TVinculo& v = t.Vinculo();
    v.Limpar();
    const QString categoria = Campo(Vinculo::Categoria);
    v.DefinirChave(static_cast<int>(Inteiro(Campo(Vinculo::TipoInscricao))), Inteiro(Campo(Vinculo::Inscricao)),
                   Inteiro(Campo(Vinculo::PIS)),
                   SoDigitos(categoria) && !categoria.isEmpty() ? categoria.toInt() : -1,
                   Data(Campo(Vinculo::Admissao)));
    v.EstadoMovimento = 0;
    v.TipoTomador = static_cast<int>(Inteiro(Campo(Vinculo::TipoTomador)));
    v.InscricaoTomador = Inteiro(Campo(Vinculo::InscricaoTomador));
    v.HorasSemanais = static_cast<int>(Inteiro(Campo(Vinculo::Horas)));
    v.AvisoPrevio = static_cast<int>(Inteiro(Campo(Vinculo::Aviso)));
    v.ReposicaoVagas = Texto(Vinculo::Reposicao);
    v.CBO = Texto(Vinculo::CBO).toUpper();
    v.CodigoMovimentacao = Texto(Vinculo::Movimentacao).toUpper().trimmed();
    v.CodigoSaque = Texto(Vinculo::Saque).trimmed();
    v.DataOpcao = Data(Campo(Vinculo::Opcao));
    v.DataMovimentacao = Data(Campo(Vinculo::DataMovimentacao));
    v.InicioAviso = Data(Campo(Vinculo::InicioAviso));
    v.Banco = CodigoDoCampo(Campo(Vinculo::Banco));
    v.Agencia = CodigoDoCampo(Campo(Vinculo::Agencia));
    v.Conta = CodigoDoCampo(Campo(Vinculo::Conta));
    v.Consignado = QStringLiteral("N");

    TRescisao& r = *m_rescisao;
    r.Limpar();
    r.DefinirChave(v.Chave());
    r.CodigoMovimentacao = v.CodigoMovimentacao;
    r.DataMovimentacao = v.DataMovimentacao;
    r.TipoAvisoPrevio = v.AvisoPrevio;
    r.DataDissidio = Data(Campo(Vinculo::DataDissidio));
    r.ValorDissidio = Valor15(Campo(Vinculo::ValorDissidio));
    r.RemuneracaoAnterior = Valor15(Campo(Vinculo::RemuneracaoAnterior));
    r.RemuneracaoRescisao = Valor15(Campo(Vinculo::RemuneracaoRescisao));
    r.AvisoPrevio = Valor15(Campo(Vinculo::ValorAviso));
    r.SaldoRescisorio = Valor15(Campo(Vinculo::Saldo));
    r.OrigemSaldo = r.SaldoRescisorio > 0 ? QStringLiteral("E") : QStringLiteral("N");
    r.TipoPensao = Texto(Vinculo::TipoPensao).toUpper();
    // The percentage has two implied decimals: "03000" is 30,00%.
    if (r.TipoPensao == QLatin1String("P"))
        r.ValorPensao = static_cast<double>(Inteiro(Campo(Vinculo::PercentualPensao))) / 100.0;
    else if (r.TipoPensao == QLatin1String("V"))
        r.ValorPensao = Valor15(Campo(Vinculo::ValorPensao));
    else
        r.ValorPensao = 0;
}

void TArqFolha::LerComplemento()
{
    TComplementoSaldo& c = *m_complemento;
    const TVinculo& v = m_trabalhador->Vinculo();
    c.Limpar();
    c.DefinirChave(static_cast<int>(Inteiro(Campo(Complemento::TipoInscricao))),
                   Inteiro(Campo(Complemento::Inscricao)), Inteiro(Campo(Complemento::PIS)),
                   static_cast<int>(Inteiro(Campo(Complemento::Categoria))), Data(Campo(Complemento::Admissao)));
    c.NumeroComplemento = QString::number(m_tipo - 42);  // 43 -> 1, 44 -> 2, 45 -> 3
    // The link's data come from the 40 the record belongs to.
    c.DataOpcao = v.DataOpcao;
    c.DataMovimentacao = v.DataMovimentacao;
    c.CodigoMovimentacao = v.CodigoMovimentacao;
    c.DataDissidio = m_rescisao->DataDissidio;
}

// ---- Recording -------------------------------------------------------------------------------

void TArqFolha::Registrar(int mensagem, int linha, const QString& conteudo)
{
    static const TRegRegistro vazio;
    const TRegRegistro& cabecalho = m_entradaCabecalho.TipoRegistro == QLatin1String("00") ? m_entradaCabecalho : vazio;
    const bool daLinha = linha >= 1 && linha <= Linhas.size();
    const TRegRegistro registro = daLinha ? EntradaIndice(linha - 1) : vazio;
    QString tipoRegistro = registro.TipoRegistro;
    if (tipoRegistro.isEmpty() && linha >= 1 && linha <= Linhas.size())
        tipoRegistro = CampoDe(Linhas[linha - 1], TipoRegistro);
    const bool trabalhador = TipoTrabalhador(daLinha ? NumeroTipo(Linhas[linha - 1]) : -1);
    RegistrarDoIndice(conteudo, tipoRegistro, linha, mensagem, cabecalho, registro, trabalhador);
}

bool TArqFolha::LerInteiro(TPosicao posicao, const QString& rotulo, qint64* valor)
{
    const QString campo = Campo(posicao);
    // Plain digits within 64 bits read without error: the common case skips the primitive.
    if (SoDigitos(campo) && campo.size() <= 18) {
        if (valor)
            *valor = Inteiro(campo);
        return true;
    }
    TUtilitarios& u = Utilitarios();
    const qint64 lido = u.LerInteiro(campo);
    if (!u.ErroCampoCodigo.isEmpty()) {
        Registrar(u.ErroCampoCodigo, rotulo + campo);
        return false;
    }
    if (valor)
        *valor = lido;
    return true;
}

bool TArqFolha::LerDecimal(TPosicao posicao, const QString& rotulo)
{
    const QString campo = Campo(posicao);
    if (SoDigitos(campo))
        return true;  // what the primitive accepts without error
    TUtilitarios& u = Utilitarios();
    u.LerDecimal(campo);
    if (u.ErroCampoCodigo.isEmpty())
        return true;
    Registrar(u.ErroCampoCodigo, rotulo + campo);
    return false;
}

bool TArqFolha::LerData(TPosicao posicao, const QString& rotulo)
{
    const QString campo = Campo(posicao);
    // Eight digits of zeros or of a real date read without error.
    if (campo.size() == 8 && SoDigitos(campo) && Data(campo) != DataInvalida)
        return true;
    TUtilitarios& u = Utilitarios();
    u.LerData(campo, false);
    if (u.ErroCampoCodigo.isEmpty())
        return true;
    Registrar(u.ErroCampoCodigo, rotulo + campo);
    return false;
}

void TArqFolha::ExigirBrancos(TPosicao posicao)
{
    const QString campo = Campo(posicao);
    if (!Utilitarios().EmBranco(campo))
        Registrar(9, LinhaAtual, campo);
}

void TArqFolha::ExigirZeros(TPosicao posicao)
{
    const QString campo = Campo(posicao);
    if (!Utilitarios().SomenteZeros(campo, posicao.Tamanho))
        Registrar(13, LinhaAtual, campo);
}

void TArqFolha::ExigirFimRegistro()
{
    const QString fim = Campo(FimRegistro);
    if (fim != QLatin1String("*"))
        Registrar(211, LinhaAtual, fim);
}

// ---- Structure ------------------------------------------------------------------------------------

bool TArqFolha::ValidarEstrutura()
{
    Gauge().MarcarEtapa(1);
    CodigoMensagem.clear();
    const int total = static_cast<int>(Linhas.size());
    auto comeca = [this](int indice, const char* tipo) {
        return CampoDe(Linhas[indice], TipoRegistro) == QLatin1String(tipo);
    };
    if (total <= 3 || !comeca(0, "00") || !comeca(1, "10") || !comeca(2, "40") || !comeca(total - 1, "90")) {
        if (total > 0 && comeca(0, "00"))
            IndexarLinha(0, Tipo00);
        Registrar(385, 0);
        CodigoMensagem = QStringLiteral("0385");
        return false;
    }

    for (int i = 0; i < total; ++i) {
        if (Cancelado())
            return false;
        const int tipo = NumeroTipo(Linhas[i]);
        if (!TipoConhecido(tipo)) {
            Registrar(113, i + 1, CampoDe(Linhas[i], TipoRegistro));
            return false;
        }
        IndexarLinha(i, tipo);
        Avancar();
    }

    int cabecalhos = 0;
    int trailers = 0;
    for (int i = 0; i < total; ++i) {
        if (Cancelado())
            return false;
        const int tipo = NumeroTipo(Linhas[i]);
        const int seguinte = i + 1 < total ? NumeroTipo(Linhas[i + 1]) : -1;
        const bool ultima = i == total - 1;
        if (tipo == Tipo00)
            ++cabecalhos;
        if (tipo == Tipo90)
            ++trailers;
        if (cabecalhos > 1 || trailers > 1) {
            Registrar(135, i + 1);
            CodigoMensagem = QStringLiteral("0385");
            return false;
        }
        if (tipo == Tipo90 && !ultima) {
            Registrar(135, i + 1);
            return false;
        }
        if (tipo == Tipo10 && seguinte != Tipo40) {
            Registrar(135, i + 2);
            return false;
        }
        const bool podeSeguir = seguinte == Tipo10 || TipoTrabalhador(seguinte) || seguinte == Tipo90;
        if (TipoTrabalhador(tipo) && !ultima && !podeSeguir) {
            Registrar(135, i + 2);
            return false;
        }
        Avancar();
    }
    return CodigoMensagem.isEmpty();
}

// ---- Identification -------------------------------------------------------------------------------

bool TArqFolha::ValidarIdentificacao()
{
    for (int i = 0; i < Linhas.size(); ++i) {
        if (Cancelado())
            return false;
        const int tipo = NumeroTipo(Linhas[i]);
        if (tipo != Tipo90) {
            ValidarIdentificacaoLinha(i);
            Avancar();
        }
    }
    // The record pass repeats these rules; it runs on identified lines only.
    return ArquivoValido;
}

void TArqFolha::ValidarIdentificacaoLinha(int indice)
{
    TUtilitarios& u = Utilitarios();
    const TRegRegistro entrada = EntradaIndice(indice);
    m_linha = Linhas[indice];
    LinhaAtual = indice + 1;
    auto lerRegistrando = [&](const QString& campo, const QString& rotulo, bool decimal) {
        if (decimal)
            u.LerDecimal(campo);
        else
            u.LerInteiro(campo);
        if (u.ErroCampoCodigo.isEmpty())
            return true;
        Registrar(u.ErroCampoCodigo, rotulo + campo);
        return false;
    };

    TEstabelecimento& e = *m_identificacao;
    e.TipoInscricao = 0;
    if (lerRegistrando(entrada.TipoInscricao, QStringLiteral("Tipo de Inscrição: "), false)) {
        e.TipoInscricao = static_cast<quint8>(Inteiro(entrada.TipoInscricao));
        Regra(e.ValidarTipoInscricao(), e.CodigoMensagem,
              ConteudoCampo(entrada.TipoInscricao, QStringLiteral("Tipo de Inscrição: ")));
    }
    if (lerRegistrando(entrada.Inscricao, QStringLiteral("Inscrição: "), true)) {
        e.Inscricao = entrada.Inscricao;
        Regra(e.ValidarInscricao(), e.CodigoMensagem, ConteudoCampo(entrada.Inscricao, QStringLiteral("Inscrição: ")));
    }
    if (!TipoTrabalhador(NumeroTipo(m_linha)))
        return;
    if (lerRegistrando(entrada.PIS, QStringLiteral("PIS/PASEP: "), true)) {
        m_trabalhador->PIS = entrada.PIS;
        Regra(m_trabalhador->ValidarPIS(), m_trabalhador->CodigoMensagem,
              ConteudoCampo(entrada.PIS, QStringLiteral("PIS/PASEP: ")));
    }
    u.LerData(entrada.Admissao, false);
    if (!u.ErroCampoCodigo.isEmpty())
        Registrar(u.ErroCampoCodigo, QStringLiteral("Data de Admissão: ") + entrada.Admissao);
    else if (Registro::DataAnterior1900(Data(entrada.Admissao)))
        Registrar(43, LinhaAtual, entrada.Admissao);
    lerRegistrando(entrada.Categoria, QStringLiteral("Categoria: "), false);
}

// ---- Records ----------------------------------------------------------------------------------------

bool TArqFolha::ValidarRegistros()
{
    Gauge().MarcarEtapa(5);
    Gauge().MarcarEtapa(2);
    // The admission dates of every link of a PIS, for the birth-date check.
    ColetarAdmissoes();
    for (int i = 0; i < Linhas.size(); ++i) {
        if (Cancelado())
            return false;
        RegistroValido = true;
        LerRegistro(Linhas[i], i + 1);
        if (!ValidarSequencia(i + 1))
            return false;
        switch (m_tipo) {
        case Tipo00:
            ValidarCabecalho();
            break;
        case Tipo10:
            ValidarEmpresa();
            break;
        case Tipo40:
            ValidarVinculo();
            CompetenciasVinculo.clear();
            break;
        case Tipo43:
        case Tipo44:
        case Tipo45:
            ValidarComplemento();
            break;
        case Tipo90:
            ValidarTrailer();
            break;
        default:
            break;
        }
        Avancar();
    }
    Gauge().MarcarEtapa(6);
    return ArquivoValido;
}

bool TArqFolha::ValidarSequencia(int numeroLinha)
{
    LinhaAtual = numeroLinha;
    switch (m_tipo) {
    case Tipo10: {
        const QString tipo = Campo(Empresa::TipoInscricao);
        const QString inscricao = Campo(Empresa::Inscricao);
        // The first employer has nothing to follow.
        if (m_temUltimaEmpresa) {
            const qint64 atual = Inteiro(tipo + inscricao);
            const qint64 anterior = Inteiro(m_tipoUltimaEmpresa + m_inscricaoUltimaEmpresa);
            if (atual < anterior) {
                Registrar(232, numeroLinha);
                return false;
            }
            if (tipo == m_tipoUltimaEmpresa && Inteiro(inscricao) == Inteiro(m_inscricaoUltimaEmpresa)) {
                Registrar(386, numeroLinha);
                return false;
            }
        }
        m_temUltimaEmpresa = true;
        m_tipoUltimaEmpresa = tipo;
        m_inscricaoUltimaEmpresa = inscricao;
        return true;
    }
    case Tipo40: {
        if (!m_temUltimaEmpresa || Campo(Vinculo::TipoInscricao) != m_tipoUltimaEmpresa
            || Campo(Vinculo::Inscricao) != m_inscricaoUltimaEmpresa) {
            Registrar(349, numeroLinha);
            return false;
        }
        const TChaveVinculo chave = m_trabalhador->Vinculo().Chave();
        if (chave.Inscricao == m_inscricaoUltimoVinculo) {
            const bool mesmoPIS = chave.PIS == m_pisUltimoVinculo;
            const bool mesmaAdmissao = Dia(chave.Admissao) == Dia(m_admissaoUltimoVinculo);
            const bool foraDeOrdem = chave.PIS < m_pisUltimoVinculo
                                     || (mesmoPIS && Dia(chave.Admissao) < Dia(m_admissaoUltimoVinculo))
                                     || (mesmoPIS && mesmaAdmissao && chave.Categoria < m_categoriaUltimoVinculo);
            if (foraDeOrdem) {
                Registrar(232, numeroLinha);
                return false;
            }
            if (chave.TipoInscricao == m_tipoUltimoVinculo && mesmoPIS && mesmaAdmissao
                && chave.Categoria == m_categoriaUltimoVinculo) {
                Registrar(359, numeroLinha);
                return false;
            }
        }
        m_tipoUltimoVinculo = chave.TipoInscricao;
        m_inscricaoUltimoVinculo = chave.Inscricao;
        m_pisUltimoVinculo = chave.PIS;
        m_categoriaUltimoVinculo = chave.Categoria;
        m_admissaoUltimoVinculo = chave.Admissao;
        return true;
    }
    case Tipo43:
    case Tipo44:
    case Tipo45: {
        const TChaveVinculo chave = m_complemento->Chave();
        if (chave.TipoInscricao != m_tipoUltimoVinculo || chave.Inscricao != m_inscricaoUltimoVinculo
            || chave.PIS != m_pisUltimoVinculo || chave.Categoria != m_categoriaUltimoVinculo
            || Dia(chave.Admissao) != Dia(m_admissaoUltimoVinculo)) {
            Registrar(349, numeroLinha);
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

void TArqFolha::ValidarCabecalho()
{
    TResponsavel& r = *m_responsavel;
    TEndereco& endereco = r.ObterEndereco();
    qint64 remessa = 0;
    if (LerInteiro(Cabecalho::TipoRemessa, QStringLiteral("Tipo Remessa: "), &remessa) && remessa != 2)
        Registrar(131, LinhaAtual, Campo(Cabecalho::TipoRemessa));
    Regra(r.ValidarTipoInscricao(), r.CodigoMensagem,
          Conteudo(Cabecalho::TipoInscricao, QStringLiteral("Tipo de Inscrição: ")));
    Regra(r.ValidarInscricao(), r.CodigoMensagem, Conteudo(Cabecalho::Inscricao, QStringLiteral("Inscrição: ")));
    Regra(r.ValidarRazaoSocial(), r.CodigoMensagem, Conteudo(Cabecalho::Nome, QStringLiteral("Razão Social: ")));
    const QString telefone = Campo(Cabecalho::Telefone);
    if (LerDecimal(Cabecalho::Telefone, QStringLiteral("Telefone: ")))
        Regra(r.ValidarTelefone(), r.CodigoMensagem, ConteudoCampo(telefone.mid(4, 8), QStringLiteral("Telefone: ")));
    Regra(r.ValidarDDD(), r.CodigoMensagem, ConteudoCampo(telefone.left(4), QStringLiteral("DDD: ")));
    Regra(r.ValidarContato(), r.CodigoMensagem, Conteudo(Cabecalho::Contato, QStringLiteral("Contato: ")));
    Regra(r.ValidarEmail(), r.CodigoMensagem, Conteudo(Cabecalho::Email, QStringLiteral("E-mail: ")));
    Regra(endereco.ValidarLogradouro(), endereco.CodigoMensagem,
          Conteudo(Cabecalho::Logradouro, QStringLiteral("Logradouro: ")));
    Regra(endereco.ValidarBairro(), endereco.CodigoMensagem, Conteudo(Cabecalho::Bairro, QStringLiteral("Bairro: ")));
    if (LerInteiro(Cabecalho::CEP, QStringLiteral("CEP: ")))
        Regra(endereco.ValidarCEP(), endereco.CodigoMensagem, Conteudo(Cabecalho::CEP, QStringLiteral("CEP: ")));
    Regra(endereco.ValidarLocalidade(), endereco.CodigoMensagem,
          Conteudo(Cabecalho::Localidade, QStringLiteral("Localidade: ")));
    Regra(endereco.ValidarUF(), endereco.CodigoMensagem, Conteudo(Cabecalho::UF, QStringLiteral("UF: ")));

    const QString campoData = Campo(Cabecalho::DataRecolhimento);
    const QString conteudoData = QStringLiteral("Data Recolhimento: ") + campoData;
    const TDateTime recolhimento = Utilitarios().TextoParaData(campoData, false);
    if (recolhimento == DataNula) {
        Registrar(62, LinhaAtual, conteudoData);
    } else if (recolhimento == DataInvalida) {
        Registrar(63, LinhaAtual, conteudoData);
    } else {
        std::optional<TJanelaPagamento> janela;
        bool lida = true;
        try {
            janela = JanelaPagamento();
        } catch (const EErro&) {
            lida = false;  // logged by the access layer; no edition can be read
        }
        // Without any index edition there is no window to be outside of: the
        // user is told to load the index package rather than shown a window.
        if (lida && !janela)
            Registrar(MensagemSemIndices, LinhaAtual, conteudoData);
        else if (!janela || !janela->Contem(recolhimento))
            Registrar(201, LinhaAtual, conteudoData);
        else if (!TDiaUtil(m_conexao.get(), true).Listado(recolhimento))
            Registrar(397, LinhaAtual, conteudoData);
    }
    ExigirBrancos(Cabecalho::Brancos1);
    ExigirBrancos(Cabecalho::Brancos2);
    ExigirFimRegistro();
}

void TArqFolha::ValidarEmpresa()
{
    TEmpresa& e = *m_empresa;
    TEndereco& endereco = e.ObterEndereco();
    Regra(e.ValidarTipoInscricao(), e.CodigoMensagem,
          Conteudo(Empresa::TipoInscricao, QStringLiteral("Tipo de Inscrição: ")));
    Regra(e.ValidarInscricao(), e.CodigoMensagem, Conteudo(Empresa::Inscricao, QStringLiteral("Inscrição: ")));
    Regra(e.ValidarRazaoSocial(), e.CodigoMensagem, Conteudo(Empresa::Nome, QStringLiteral("Razão Social: ")));
    const QString telefone = Campo(Empresa::Telefone);
    if (LerDecimal(Empresa::Telefone, QStringLiteral("Telefone: ")))
        Regra(e.ValidarTelefone(), e.CodigoMensagem, ConteudoCampo(telefone.mid(4, 8), QStringLiteral("Telefone: ")));
    if (LerInteiro(Empresa::CNAE, QStringLiteral("CNAE: ")))
        Regra(e.ValidarCNAE(), e.CodigoMensagem, Conteudo(Empresa::CNAE, QStringLiteral("CNAE: ")));
    if (LerInteiro(Empresa::Simples, QStringLiteral("Simples: ")))
        Regra(e.ValidarSimples(), e.CodigoMensagem, Conteudo(Empresa::Simples, QStringLiteral("Simples: ")));
    if (LerInteiro(Empresa::FPAS, QStringLiteral("FPAS: ")))
        Regra(e.ValidarFPAS(), e.CodigoMensagem, Conteudo(Empresa::FPAS, QStringLiteral("FPAS: ")));
    Regra(e.ValidarDDD(), e.CodigoMensagem, ConteudoCampo(telefone.left(4), QStringLiteral("DDD: ")));
    Regra(endereco.ValidarLogradouro(), endereco.CodigoMensagem,
          Conteudo(Empresa::Logradouro, QStringLiteral("Logradouro: ")));
    Regra(endereco.ValidarBairro(), endereco.CodigoMensagem, Conteudo(Empresa::Bairro, QStringLiteral("Bairro: ")));
    if (LerInteiro(Empresa::CEP, QStringLiteral("CEP: ")))
        Regra(endereco.ValidarCEP(), endereco.CodigoMensagem, Conteudo(Empresa::CEP, QStringLiteral("CEP: ")));
    Regra(endereco.ValidarLocalidade(), endereco.CodigoMensagem,
          Conteudo(Empresa::Localidade, QStringLiteral("Localidade: ")));
    Regra(endereco.ValidarUF(), endereco.CodigoMensagem, Conteudo(Empresa::UF, QStringLiteral("UF: ")));
    ExigirBrancos(Empresa::Brancos);
    ExigirZeros(Empresa::Zeros);
    ExigirFimRegistro();
}

void TArqFolha::ValidarVinculo()
{
    TVinculo& v = m_trabalhador->Vinculo();
    TEstabelecimento& e = *m_identificacao;
    e.TipoInscricao = static_cast<quint8>(v.TipoInscricao);
    e.Inscricao = Campo(Vinculo::Inscricao);
    Regra(e.ValidarTipoInscricao(), e.CodigoMensagem,
          Conteudo(Vinculo::TipoInscricao, QStringLiteral("Tipo de Inscrição: ")));
    Regra(e.ValidarInscricao(), e.CodigoMensagem, Conteudo(Vinculo::Inscricao, QStringLiteral("Inscrição: ")));

    if (LerInteiro(Vinculo::TipoTomador, QStringLiteral("Tipo Inscrição Tomador: ")))
        Regra(v.ValidarTipoTomador(), v.CodigoMensagem,
              Conteudo(Vinculo::TipoTomador, QStringLiteral("Tipo Inscrição Tomador: ")));
    if (LerDecimal(Vinculo::InscricaoTomador, QStringLiteral("Inscrição Tomador: ")))
        Regra(v.ValidarInscricaoTomador(), v.CodigoMensagem,
              Conteudo(Vinculo::InscricaoTomador, QStringLiteral("Inscrição Tomador: ")));

    const QList<TDateTime> outras = AdmissoesDoPIS(v.PIS);
    if (!v.ValidarAdmissao(true, &outras)) {
        const bool nascimento = v.CodigoMensagem == QLatin1String("0443");
        Registrar(v.CodigoMensagem, nascimento ? Conteudo(Vinculo::Nascimento, QStringLiteral("Data Nascimento: "))
                                               : Conteudo(Vinculo::Admissao, QStringLiteral("Data Admissão: ")));
    }
    Regra(v.ValidarCategoria(true), v.CodigoMensagem, Conteudo(Vinculo::Categoria, QStringLiteral("Categoria: ")));
    ValidarVinculoTrabalhador();

    Regra(v.ValidarCBO(), v.CodigoMensagem, Conteudo(Vinculo::CBO, QStringLiteral("CBO: ")));
    if (LerInteiro(Vinculo::Horas, QStringLiteral("Horas Trabalhadas: ")))
        Regra(v.ValidarHoras(), v.CodigoMensagem, Conteudo(Vinculo::Horas, QStringLiteral("Horas Trabalhadas: ")));
    Regra(v.ValidarReposicao(), v.CodigoMensagem, Conteudo(Vinculo::Reposicao, QStringLiteral("Reposição de Vagas: ")));
    Regra(v.ValidarSaque(), v.CodigoMensagem, Conteudo(Vinculo::Saque, QStringLiteral("Código de Saque: ")));

    // Bank, agency and account: each only when the one before was unreadable or passed.
    bool segue = true;
    if (LerInteiro(Vinculo::Banco, QStringLiteral("Banco: ")))
        segue = Regra(v.ValidarBanco(), v.CodigoMensagem, Conteudo(Vinculo::Banco, QStringLiteral("Banco: ")));
    if (segue && LerInteiro(Vinculo::Agencia, QStringLiteral("Agência: ")))
        segue = Regra(v.ValidarAgencia(), v.CodigoMensagem, Conteudo(Vinculo::Agencia, QStringLiteral("Agência: ")));
    if (segue && LerDecimal(Vinculo::Conta, QStringLiteral("Conta Corrente: ")))
        Regra(v.ValidarConta(), v.CodigoMensagem, Conteudo(Vinculo::Conta, QStringLiteral("Conta Corrente: ")));

    if (LerData(Vinculo::Opcao, QStringLiteral("Data Opção: ")))
        Regra(v.ValidarOpcao(), v.CodigoMensagem, Conteudo(Vinculo::Opcao, QStringLiteral("Data Opção: ")));
    Regra(v.ValidarMovimentacao(), v.CodigoMensagem,
          Conteudo(Vinculo::Movimentacao, QStringLiteral("Código de Movimentação: ")));
    // The stored complements of the link are replaced by the file's, which
    // their own competence rule checks against the termination month.
    if (LerData(Vinculo::DataMovimentacao, QStringLiteral("Data Movimento: ")))
        Regra(v.ValidarDataMovimentacao(false, false), v.CodigoMensagem,
              Conteudo(Vinculo::DataMovimentacao, QStringLiteral("Data Movimento: ")));

    qint64 aviso = 0;
    if (LerInteiro(Vinculo::Aviso, QStringLiteral("Aviso: "), &aviso)
        && Regra(v.ValidarAviso(), v.CodigoMensagem, Conteudo(Vinculo::Aviso, QStringLiteral("Aviso: ")))
        && LerData(Vinculo::InicioAviso, QStringLiteral("Data Aviso: ")))
        Regra(v.ValidarInicioAviso(), v.CodigoMensagem, Conteudo(Vinculo::InicioAviso, QStringLiteral("Data Aviso: ")));

    ValidarVinculoRescisao();
    ExigirBrancos(Vinculo::Brancos);
    ExigirFimRegistro();
}

void TArqFolha::ValidarVinculoTrabalhador()
{
    TTrabalhador& t = *m_trabalhador;
    const int categoria = t.Vinculo().Categoria;
    Regra(t.ValidarNome(), t.CodigoMensagem, Conteudo(Vinculo::Nome, QStringLiteral("Nome: ")));
    if (LerDecimal(Vinculo::CPF, QStringLiteral("CPF: ")))
        Regra(t.ValidarCPF(), t.CodigoMensagem, Conteudo(Vinculo::CPF, QStringLiteral("CPF: ")));
    if (LerInteiro(Vinculo::CTPS, QStringLiteral("Número CTPS: ")))
        Regra(t.ValidarCTPS(categoria, true), t.CodigoMensagem,
              Conteudo(Vinculo::CTPS, QStringLiteral("Número CTPS: ")));
    if (LerInteiro(Vinculo::SerieCTPS, QStringLiteral("Serie CTPS: ")))
        Regra(t.ValidarSerieCTPS(categoria, true), t.CodigoMensagem,
              Conteudo(Vinculo::SerieCTPS, QStringLiteral("Serie CTPS: ")));
    if (LerInteiro(Vinculo::Sexo, QStringLiteral("Sexo: ")))
        Regra(t.ValidarSexo(), t.CodigoMensagem, Conteudo(Vinculo::Sexo, QStringLiteral("Sexo: ")));
    if (LerInteiro(Vinculo::GrauInstrucao, QStringLiteral("Grau Instrução: ")))
        Regra(t.ValidarGrauInstrucao(), t.CodigoMensagem,
              Conteudo(Vinculo::GrauInstrucao, QStringLiteral("Grau Instrução: ")));
    if (LerData(Vinculo::Nascimento, QStringLiteral("Data Nascimento: ")))
        Regra(t.ValidarNascimento(), t.CodigoMensagem,
              Conteudo(Vinculo::Nascimento, QStringLiteral("Data Nascimento: ")));
}

void TArqFolha::ValidarVinculoRescisao()
{
    TVinculo& v = m_trabalhador->Vinculo();
    TRescisao& r = *m_rescisao;
    if (LerData(Vinculo::DataDissidio, QStringLiteral("Data Dissídio: "))
        && Regra(r.ValidarDataDissidio(), r.CodigoMensagem,
                 Conteudo(Vinculo::DataDissidio, QStringLiteral("Data Dissídio: ")))
        && LerDecimal(Vinculo::ValorDissidio, QStringLiteral("Valor Dissídio: ")))
        Regra(r.ValidarValorDissidio(), r.CodigoMensagem,
              Conteudo(Vinculo::ValorDissidio, QStringLiteral("Valor Dissídio: ")));

    if (LerDecimal(Vinculo::RemuneracaoAnterior, QStringLiteral("Valor Remuneração do Mês Anterior a Rescisão: "))) {
        if (!v.ValidarReforma())
            Registrar(v.CodigoMensagem,
                      QStringLiteral("Informações Rescisão - Reforma Trabalhista: ") + v.DetalheMensagem);
        Regra(r.ValidarRemuneracaoAnterior(), r.CodigoMensagem,
              Conteudo(Vinculo::RemuneracaoAnterior, QStringLiteral("Valor Remuneração do Mês Anterior a Rescisão: ")));
    }
    if (LerDecimal(Vinculo::RemuneracaoRescisao, QStringLiteral("Valor Remuneração do Mês da Rescisão: ")))
        Regra(r.ValidarRemuneracaoRescisao(), r.CodigoMensagem,
              Conteudo(Vinculo::RemuneracaoRescisao, QStringLiteral("Valor Remuneração do Mês da Rescisão: ")));
    if (LerDecimal(Vinculo::ValorAviso, QStringLiteral("Valor Aviso Indenizado: "))) {
        Regra(r.ValidarAvisoPrevio(), r.CodigoMensagem,
              Conteudo(Vinculo::ValorAviso, QStringLiteral("Valor Aviso Indenizado: ")));
        Regra(r.ValidarSomaValores(true), r.CodigoMensagem,
              Conteudo(Vinculo::Movimentacao, QStringLiteral("Código de Movimentação: ")));
    }
    Regra(r.ValidarTipoPensao(), r.CodigoMensagem, Conteudo(Vinculo::TipoPensao, QStringLiteral("Tipo Pensão: ")));
    ValidarPensao();
    LerDecimal(Vinculo::Saldo, QStringLiteral("Valor de Saldo Informado pela Empresa: "));
}

void TArqFolha::ValidarPensao()
{
    TRescisao& r = *m_rescisao;
    const QString tipo = r.TipoPensao;
    const bool percentual = tipo == QLatin1String("P");
    const bool valor = tipo == QLatin1String("V");
    const bool nenhuma = tipo == QLatin1String("N");
    const QString campoPercentual = Campo(Vinculo::PercentualPensao);
    const QString campoValor = Campo(Vinculo::ValorPensao);
    const double percentualLido = static_cast<double>(Inteiro(campoPercentual)) / 100.0;
    const double valorLido = Valor15(campoValor);

    if (LerDecimal(Vinculo::PercentualPensao, QStringLiteral("Valor Percentual da Pensão: "))) {
        if ((percentual || nenhuma) && valorLido > 0) {
            Registrar(334, LinhaAtual, campoValor);
        } else {
            r.ValorPensao = percentual ? percentualLido : 0;
            Regra(r.ValidarPercentualPensao(), r.CodigoMensagem, campoPercentual);
        }
    }
    if (LerDecimal(Vinculo::ValorPensao, QStringLiteral("Valor da Pensão: "))) {
        if ((valor || nenhuma) && percentualLido > 0) {
            Registrar(335, LinhaAtual, campoPercentual);
        } else {
            r.ValorPensao = valor ? valorLido : 0;
            Regra(r.ValidarValorPensao(), r.CodigoMensagem, campoValor);
        }
    }
    // What is stored: the percentage for "P", the value for "V", nothing otherwise.
    r.ValorPensao = percentual ? percentualLido : valor ? valorLido : 0;
}

void TArqFolha::ValidarComplemento()
{
    TComplementoSaldo& c = *m_complemento;
    if (!c.ValidarPermissao()) {
        Registrar(c.CodigoMensagem, QString());
        return;
    }
    if (Campo(Complemento::TipoZero) != QLatin1String("0"))
        Registrar(13, LinhaAtual, Campo(Complemento::TipoZero));
    ExigirZeros(Complemento::Zeros);
    if (LeComoZero(Campo(Complemento::Pares)))
        Registrar(360, LinhaAtual, DataComBarras(c.DataDissidio));
    ValidarComplementoPares();
    ExigirBrancos(Complemento::Brancos);
    ExigirFimRegistro();
}

void TArqFolha::ValidarComplementoPares()
{
    TComplementoSaldo& c = *m_complemento;
    auto competencia = [this](int par) { return Inteiro(Campo(Complemento::Competencia(par))); };
    auto valor = [this](int par) { return Valor15(Campo(Complemento::Valor(par))); };
    // Pairs are filled from the first one on, without gaps.
    for (int par = 1; par < Complemento::QuantidadePares; ++par) {
        if (competencia(par + 1) > 0 && valor(par + 1) > 0 && competencia(par) == 0 && valor(par) == 0)
            Registrar(361, LinhaAtual,
                      Campo(Complemento::Competencia(par + 1)) + Campo(Complemento::Valor(par + 1)));
    }
    for (int par = 1; par <= Complemento::QuantidadePares; ++par) {
        const QString campoCompetencia = Campo(Complemento::Competencia(par));
        c.Ano = campoCompetencia.left(4);
        c.Mes = campoCompetencia.mid(4, 2);
        c.Remuneracao = valor(par);
        const QString chave = CampoDe(m_linha, TipoRegistro) + c.Ano + c.Mes;
        if (campoCompetencia != QLatin1String("000000")) {
            if (CompetenciasVinculo.contains(chave))
                Registrar(292, LinhaAtual, c.Ano + c.Mes);
            else
                CompetenciasVinculo.insert(chave);
        }
        const QString mesAno = c.Mes + c.Ano;
        Regra(c.ValidarCompetencia(true), c.CodigoMensagem, mesAno);
        if (LerDecimal(Complemento::Valor(par), QStringLiteral("Valor da Competência: ")))
            Regra(c.ValidarRemuneracao(), c.CodigoMensagem, mesAno);
    }
}

void TArqFolha::ValidarTrailer()
{
    ExigirBrancos(Trailer::Brancos1);
    ExigirBrancos(Trailer::Brancos2);
    ExigirFimRegistro();
}

// ---- Storage ------------------------------------------------------------------------------------------

void TArqFolha::CarregarCadastro()
{
    TCadastro& cadastro = *m_cadastro;
    cadastro = TCadastro();
    TDBUtils& banco = *m_conexao;
    auto empresas = banco.OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"));
    for (empresas->First(); !empresas->Eof(); empresas->Next())
        cadastro.Empresas.insert({empresas->Field(0).AsInteger(), empresas->Field(1).AsInt64()});
    auto vinculos = banco.OpenQuery(QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO VINC JOIN SFGTBG02_EMPRESA EMP "
        "ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
        "WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A')"));
    cadastro.Vinculos.reserve(vinculos->RecordCount());
    for (vinculos->First(); !vinculos->Eof(); vinculos->Next()) {
        cadastro.Vinculos.insert({vinculos->Field(0).AsInteger(), vinculos->Field(1).AsInt64(),
                                  vinculos->Field(2).AsInt64(), vinculos->Field(3).AsInteger(),
                                  Dia(Registro::Data(vinculos->Field(4)))});
    }
    auto chaves = [&banco](const char* tabela, QSet<TChaveCadastrada>& conjunto) {
        auto dados = banco.OpenQuery(QStringLiteral("SELECT DISTINCT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                                    "NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM ")
                                     + QLatin1String(tabela));
        for (dados->First(); !dados->Eof(); dados->Next()) {
            conjunto.insert({dados->Field(0).AsInteger(), dados->Field(1).AsInt64(), dados->Field(2).AsInt64(),
                             dados->Field(3).AsInteger(), Dia(Registro::Data(dados->Field(4)))});
        }
    };
    chaves("SFGTBG22_EMPREGADO_CNSGTRA", cadastro.ComConsignados);
    chaves("SFGTBG30_REPOSICAO_VAGA", cadastro.ComReposicao);
    chaves("SFGTBG05_ALTERACAO_CADASTRAL", cadastro.ComAlteracoes);
    chaves("SFGTBG07_COMPLEMENTO_SALDO", cadastro.ComComplementos);
    chaves("SFGTBG10_CONTA_EMPREGADO_FGTS", cadastro.ComContas);
    auto trabalhadores = banco.OpenQuery(QStringLiteral("SELECT NU_PIS FROM SFGTBG03_EMPREGADO"));
    cadastro.PIS.reserve(trabalhadores->RecordCount());
    for (trabalhadores->First(); !trabalhadores->Eof(); trabalhadores->Next())
        cadastro.PIS.insert(trabalhadores->Field(0).AsInt64());
}

bool TArqFolha::GravarRegistros()
{
    Gauge().MarcarEtapa(3);
    int linhaFalha = -1;
    bool cancelado = false;
    try {
        TEscopoTransacao transacao(*m_conexao);
        CarregarCadastro();
        for (int i = 0; i < Linhas.size(); ++i) {
            if (Cancelado()) {
                cancelado = true;
                break;
            }
            NovaEntrada = false;
            CodigoMensagem.clear();
            LerRegistro(Linhas[i], i + 1);
            if (!GravarLinha()) {
                linhaFalha = i + 1;
                break;
            }
            Avancar(NovaEntrada);
        }
        if (!cancelado && linhaFalha < 0) {
            // Every complement's deposit again, with the index tables now loaded,
            // and each link's sum of them for the fine.
            if (!m_complemento->RecalcularTodos() && m_complemento->CodigoMensagem == CodigoErroBanco) {
                CodigoMensagem = CodigoErroBanco;
                linhaFalha = 0;
            } else {
                m_complemento->AtualizarSomas();
                transacao.Confirmar();
            }
        }
    } catch (const EAbortoSilencioso&) {
        throw;
    } catch (const EErro&) {
        // Logged by the access layer; the transaction is undone.
        if (linhaFalha < 0)
            linhaFalha = LinhaAtual;
        CodigoMensagem = CodigoErroBanco;
    }
    if (cancelado)
        return false;
    if (linhaFalha >= 0) {
        if (CodigoMensagem == QLatin1String("0372"))
            Registrar(372, linhaFalha, m_complemento->Mes + m_complemento->Ano);
        else
            Registrar(250, linhaFalha);
        return false;
    }
    Contagem.Trabalhadores = static_cast<int>(m_cadastro->PISDoArquivo.size());
    Gauge().MarcarEtapa(7);
    return true;
}

bool TArqFolha::GravarLinha()
{
    switch (m_tipo) {
    case Tipo00:
        return GravarCabecalho();
    case Tipo10:
        return GravarEmpresa();
    case Tipo40:
        return GravarVinculo();
    case Tipo43:
    case Tipo44:
    case Tipo45:
        return GravarComplemento();
    default:
        return true;
    }
}

bool TArqFolha::GravarCabecalho()
{
    TResponsavel& r = *m_responsavel;
    if (!r.GravarResponsavel()) {
        CodigoMensagem = r.CodigoMensagem;
        return false;
    }
    if (EntradasArvore == 0)
        NovaEntrada = true;
    if (!r.GravarAbertura()) {
        CodigoMensagem = r.CodigoMensagem;
        return false;
    }
    return true;
}

bool TArqFolha::GravarEmpresa()
{
    TEmpresa& e = *m_empresa;
    const TEmpresaCadastrada chave{e.TipoInscricao, Inteiro(e.Inscricao)};
    bool gravou = false;
    if (m_cadastro->Empresas.contains(chave)) {
        gravou = e.AlterarEmpresa();
        // The header's own registration: the responsible party employs too.
        const TRegRegistro& cabecalho = m_entradaCabecalho;
        if (gravou && e.TipoInscricao == Inteiro(cabecalho.TipoInscricao)
            && e.InscricaoFormatada() == cabecalho.Inscricao)
            gravou = e.AssumirResponsavel();
    } else {
        gravou = e.IncluirEmpresa();
        NovaEntrada = true;
    }
    if (!gravou) {
        CodigoMensagem = e.CodigoMensagem;
        return false;
    }
    ++Contagem.Empresas;
    return true;
}

bool TArqFolha::GravarVinculo()
{
    TVinculo& v = m_trabalhador->Vinculo();
    const TChaveCadastrada chave = ChaveDe(v.Chave());
    if (m_cadastro->Vinculos.contains(chave)) {
        GravarVinculoCadastrado();
    } else {
        GravarVinculoNovo();
        m_cadastro->Vinculos.insert(chave);
        NovaEntrada = true;
    }
    m_cadastro->PIS.insert(v.PIS);
    m_cadastro->PISDoArquivo.insert(v.PIS);
    ++Contagem.Vinculos;
    return true;
}

// A link the register does not hold: the worker (inserted, or updated when
// the PIS has a row already), the link and its termination information, the
// statements of the worker's own save without the look-ups the hashed
// register already answers. A database error raises.
void TArqFolha::GravarVinculoNovo()
{
    TTrabalhador& t = *m_trabalhador;
    TVinculo& v = t.Vinculo();
    t.GravarSomenteTrabalhador(m_cadastro->PIS.contains(v.PIS), v.Categoria != 5);
    // The link's row, by a statement prepared once for every new link of the file.
    const Sql::TColunas colunas = v.ColunasChave().Acrescentar(v.Colunas());
    m_conexao->ExecPrepared(colunas.InsercaoPreparada(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), colunas.Valores());
    v.GravarRescisao(true);
}

// A registered link takes the file's data and leaves any movement (state 0):
// the worker's update of its link, then what was loaded for it from the bank
// and its complements go, and a typed balance is refreshed from the accounts
// left. The whole import is one transaction, so the steps need no savepoint
// of their own; a table in which the link has no row is not asked to delete
// one. A database error raises.
void TArqFolha::GravarVinculoCadastrado()
{
    TTrabalhador& t = *m_trabalhador;
    TVinculo& v = t.Vinculo();
    TDBUtils& banco = *m_conexao;
    const TChaveVinculo chave = v.Chave();
    const TChaveCadastrada cadastrada = ChaveDe(chave);
    const TCadastro& cadastro = *m_cadastro;
    t.GravarSomenteTrabalhador(true, v.Categoria != 5);
    const Sql::TColunas colunas = v.Colunas();
    banco.ExecPrepared(colunas.AlteracaoPreparada(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
                                                  TChaveVinculo::CondicaoPreparada()),
                       colunas.Valores() << chave.Valores());
    if (cadastro.ComConsignados.contains(cadastrada))
        v.GravarConsignados();
    if (cadastro.ComReposicao.contains(cadastrada))
        v.GravarReposicao();
    v.GravarRescisao(false);
    auto exigir = [](bool ok) {
        if (!ok)
            throw EBancoDados(CodigoErroBanco);
    };
    if (cadastro.ComAlteracoes.contains(cadastrada))
        exigir(m_alteracao->Excluir(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria,
                                    chave.Admissao));
    if (cadastro.ComComplementos.contains(cadastrada)) {
        m_complemento->DefinirChave(chave);
        m_complemento->Excluir(false);
    }
    const bool tinhaContas = cadastro.ComContas.contains(cadastrada);
    if (tinhaContas)
        exigir(m_conta->Excluir(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao));
    if (m_rescisao->OrigemSaldo != QLatin1String("N"))
        return;
    if (tinhaContas) {
        v.AtualizarSaldoRescisorio();
        return;
    }
    // Without accounts the refresh can only give a balance of 0 of origin 'N',
    // which the update above has just written, and no interest on it.
    banco.ExecPrepared(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 0 WHERE ")
                           + TChaveVinculo::CondicaoPreparada(),
                       chave.Valores());
}

bool TArqFolha::GravarComplemento()
{
    TComplementoSaldo& c = *m_complemento;
    for (int par = 1; par <= Complemento::QuantidadePares; ++par) {
        const QString competencia = Campo(Complemento::Competencia(par));
        if (Inteiro(competencia) <= 0)
            continue;
        c.Ano = competencia.left(4);
        c.Mes = competencia.mid(4, 2);
        c.Remuneracao = Valor15(Campo(Complemento::Valor(par)));
        if (!c.Incluir()) {
            CodigoMensagem = c.CodigoMensagem;
            return false;
        }
        ++Contagem.Complementos;
    }
    return true;
}

bool NomeArquivoFolhaValido(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    return !caminho.isEmpty() && arquivo.isFile() && arquivo.fileName().toUpper() == QLatin1String("RUVO.RE");
}

// ---- Job ------------------------------------------------------------------------------------------

TTrabalhoFolha::TTrabalhoFolha(const QString& nomeArquivo, int entradasArvore)
{
    m_arquivo.NomeArquivo = nomeArquivo;
    m_arquivo.EntradasArvore = entradasArvore;
}

bool TTrabalhoFolha::Executar(TProgresso& progresso)
{
    return m_arquivo.ProcessarCom(progresso);
}

QString TTrabalhoFolha::CodigoMensagem() const
{
    return m_arquivo.CodigoMensagem;
}
