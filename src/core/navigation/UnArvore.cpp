#include "navigation/UnArvore.h"

#include <QCollator>
#include <QHash>
#include <QPair>
#include <QLocale>
#include <QtMath>
#include <algorithm>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/unNegocioVinculo.h"
#include "persistence/unSqlLiteral.h"

TChaveVinculo EntradaArvore::Chave() const
{
    TChaveVinculo chave;
    chave.TipoInscricao = TipoInscricao;
    chave.Inscricao = Inscricao;
    chave.PIS = PIS;
    chave.Categoria = Categoria;
    chave.Admissao = DataAdmissao;
    return chave;
}

namespace {

const QString SoResponsavel = QStringLiteral("R");
const QString Ambos = QStringLiteral("A");
const QString Empregador = QStringLiteral("E");
const QString Vinculo = QStringLiteral("F");
const QString Alteracao = QStringLiteral("C");

// Rows of one link with several accounts follow each other: after the name,
// the link key orders the rows before the account situation does.
const QString ConsultaPrincipal = QStringLiteral(
    "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, "
    "COALESCE(VINC.NU_PIS, 0) AS PIS, TRIM(TRAB.NO_EMPREGADO) AS NO_EMPREGADO, "
    "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, EMP.IC_ESTADO_EMPRESA, VINC.NU_CATEGORIA, "
    "VINC.DT_ADMISSAO_VINCULO, VINC.IC_VALIDACAO_VINCULO, CONEMP.NO_EMPREGADO AS NO_EMPREGADO_ALT_CAD, "
    "CONEMP.NU_SITUACAO_CONTA_EMPRESA, CONEMP.NU_SITUACAO_CONTA_EMPREGADO, "
    "COALESCE((SELECT FIRST 1 ALT.IC_CONFIRMACAO FROM SFGTBG05_ALTERACAO_CADASTRAL ALT "
    "WHERE ALT.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND ALT.NU_INSCRICAO = VINC.NU_INSCRICAO "
    "AND ALT.NU_PIS = VINC.NU_PIS AND ALT.NU_CATEGORIA = VINC.NU_CATEGORIA "
    "AND ALT.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO AND ALT.IC_CONFIRMACAO = 'N' "
    "AND ALT.NU_TIPO_ALTERACAO = 406 AND ALT.NU_EMPREGADO_TIRVA_ALT_CDSTL = CONEMP.NU_EMPREGADO_TIRVA), 'S') "
    "AS IC_CONFIRMACAO, VINC.IC_ESTADO_MOVIMENTO AS ESTADO_VINCULO "
    "FROM SFGTBG02_EMPRESA EMP "
    "LEFT OUTER JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
    "AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO "
    "LEFT OUTER JOIN SFGTBG03_EMPREGADO TRAB ON VINC.NU_PIS = TRAB.NU_PIS "
    "LEFT JOIN SFGTBG10_CONTA_EMPREGADO_FGTS CONEMP ON CONEMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
    "AND CONEMP.NU_INSCRICAO = VINC.NU_INSCRICAO AND CONEMP.NU_PIS = VINC.NU_PIS "
    "AND CONEMP.NU_CATEGORIA = VINC.NU_CATEGORIA AND CONEMP.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
    "ORDER BY 3, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, 5, VINC.NU_PIS, VINC.NU_CATEGORIA, "
    "VINC.DT_ADMISSAO_VINCULO, CONEMP.NU_SITUACAO_CONTA_EMPREGADO");

struct TChaveLinha {
    int Tipo = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataNula;

    bool operator==(const TChaveLinha&) const = default;
};

bool MesmoDia(TDateTime a, TDateTime b)
{
    return qFloor(a) == qFloor(b);
}

qint16 Inteiro(const TResultSet& dados, const char* coluna)
{
    return static_cast<qint16>(dados.FieldByName(QLatin1String(coluna)).AsInteger());
}

bool EhEmpregador(const QString& estado)
{
    return estado == Empregador || estado == Ambos;
}

// An employer's participation state from the movement states (0 to 3) of
// its links, given as a set of bits: none, 0; some link taking part, 1;
// otherwise, no link outside the movement, 2; else 0.
int SituacaoPelosEstados(unsigned estados)
{
    if (estados == 0)
        return 0;
    if (estados & (1u << 1))
        return 1;
    return (estados & 1u) ? 0 : 2;
}

unsigned BitEstado(const TCampo& estado)
{
    if (estado.IsNull())
        return 0;
    const int valor = estado.AsInteger();
    return valor >= 0 && valor <= 3 ? 1u << valor : 0;
}

using TChaveEmpresa = QPair<int, qint64>;

}  // namespace

int CompararTextoArvore(const QString& a, const QString& b)
{
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

int IconeArvore::DaEmpresa(int situacao)
{
    switch (situacao) {
    case 1: return EmpresaParticipando;
    case 2: return EmpresaEncerrada;
    default: return Empresa;
    }
}

int IconeArvore::DoVinculo(int estado)
{
    switch (estado) {
    case 1: return VinculoParticipando;
    case 2: return VinculoFechado;
    case 3: return VinculoGuiaProcessada;
    default: return Vinculo;
    }
}

TArvore::TArvore(TDBUtils* conexao) : TNegocio(conexao), m_conexaoPropria(conexao)
{
    TArvore::Inicializar();
}

void TArvore::Inicializar()
{
    CodigoMensagem.clear();
}

void TArvore::Limpar() {}

TDBUtils& TArvore::Banco() const
{
    TDBUtils* banco = m_conexaoPropria ? m_conexaoPropria : Sistema::Conexao;
    if (!banco)
        throw EBancoDados(QStringLiteral("Sem conexão com o banco de dados."));
    return *banco;
}

// ---- Entries and nodes -------------------------------------------------------

int TArvore::Indice(int no) const
{
    if (no <= 0)
        return -1;
    for (int i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas[i].No == no)
            return i;
    }
    return -1;
}

const EntradaArvore* TArvore::Entrada(int indice) const
{
    return indice >= 0 && indice < m_entradas.size() ? &m_entradas[indice] : nullptr;
}

const EntradaArvore* TArvore::EntradaDoNo(int no) const
{
    return Entrada(Indice(no));
}

int TArvore::NoRaiz() const
{
    for (const EntradaArvore& entrada : m_entradas) {
        if (entrada.Pai == 0)
            return entrada.No;
    }
    return 0;
}

int TArvore::NoEmpresaDe(int no) const
{
    const EntradaArvore* entrada = EntradaDoNo(no);
    while (entrada && entrada->Pai != 0) {
        const EntradaArvore* pai = EntradaDoNo(entrada->Pai);
        if (pai && pai->Pai == 0)
            return entrada->No;
        entrada = pai;
    }
    return 0;
}

QList<int> TArvore::Filhos(int no) const
{
    QList<const EntradaArvore*> filhos;
    for (const EntradaArvore& entrada : m_entradas) {
        if (entrada.Pai == no && entrada.No != no)
            filhos.append(&entrada);
    }
    std::stable_sort(filhos.begin(), filhos.end(), [](const EntradaArvore* a, const EntradaArvore* b) {
        const int ordem = CompararTextoArvore(a->Texto, b->Texto);
        return ordem != 0 ? ordem < 0 : a->No < b->No;
    });
    QList<int> nos;
    for (const EntradaArvore* filho : filhos)
        nos.append(filho->No);
    return nos;
}

int TArvore::FimEmpresa(int indiceEmpresa) const
{
    int fim = indiceEmpresa + 1;
    while (fim < m_entradas.size() && m_entradas[fim].EhTrabalhador())
        ++fim;
    return fim;
}

void TArvore::AtualizarCopia()
{
    m_copiaAtual = (m_atual >= 0 && m_atual < m_entradas.size()) ? m_entradas[m_atual] : EntradaArvore();
}

void TArvore::Esvaziar()
{
    m_entradas.clear();
    m_atual = -1;
    AtualizarCopia();
    if (m_ouvinte.Esvaziada)
        m_ouvinte.Esvaziada();
}

int TArvore::Adicionar(EntradaArvore entrada, int posicao)
{
    entrada.No = m_proximoNo++;
    m_entradas.insert(posicao, entrada);
    if (m_atual >= posicao)
        ++m_atual;
    if (m_ouvinte.NoIncluido)
        m_ouvinte.NoIncluido(entrada);
    return entrada.No;
}

void TArvore::RemoverIndice(int indice)
{
    const int no = m_entradas[indice].No;
    m_entradas.removeAt(indice);
    if (m_atual == indice) {
        m_atual = -1;
        AtualizarCopia();
    } else if (m_atual > indice) {
        --m_atual;
    }
    if (m_ouvinte.NoExcluido)
        m_ouvinte.NoExcluido(no);
}

void TArvore::Renomear(EntradaArvore& entrada, const QString& texto)
{
    entrada.Texto = texto;
    if (m_ouvinte.NoRenomeado)
        m_ouvinte.NoRenomeado(entrada.No, texto);
}

void TArvore::MudarIcone(EntradaArvore& entrada, int icone)
{
    if (entrada.Icone == icone)
        return;
    entrada.Icone = icone;
    if (m_ouvinte.IconeAlterado)
        m_ouvinte.IconeAlterado(entrada.No, icone);
}

// ---- Building ----------------------------------------------------------------

QString TArvore::ConsultaMontagem()
{
    return ConsultaPrincipal;
}

bool TArvore::Montar(const TProgressoArvore& progresso)
{
    Esvaziar();
    try {
        TDBUtils& banco = Banco();
        // What the program holds of the open movement follows the database:
        // every path that changes the register (an import, a restore, another
        // desk) rebuilds the tree through here.
        if (&banco == Sistema::Conexao)
            Sistema::CarregarDataPagamento();
        auto empresas = banco.OpenQuery(QStringLiteral(
            "SELECT COUNT(NU_INSCRICAO) AS TOTAL_EMPRESA FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E','A')"));
        auto alteracoes = banco.OpenQuery(
            QStringLiteral("SELECT COUNT(NU_INSCRICAO) AS TOTAL_ALTCAD FROM SFGTBG05_ALTERACAO_CADASTRAL"));
        auto dados = banco.OpenQuery(ConsultaPrincipal);
        m_situacao = TSituacao::SemResponsavel;
        if (dados->IsEmpty())
            return false;
        m_entradas.reserve(1 + empresas->Field(0).AsInteger() + alteracoes->Field(0).AsInteger()
                           + dados->RecordCount());
        MontarLinhas(*dados, progresso);
        if (progresso)
            progresso(dados->RecordCount(), dados->RecordCount());
        m_situacao = TSituacao::Montada;
        return true;
    } catch (const ENegocio&) {
        // Rows, but none of them the responsible party.
        Esvaziar();
        return false;
    } catch (const EErro&) {
        // Logged with its statement by the access layer.
        m_situacao = TSituacao::FalhaBanco;
        Esvaziar();
        return false;
    }
}

void TArvore::MontarLinhas(TResultSet& dados, const TProgressoArvore& progresso)
{
    // The root: the responsible party only ("R") or, failing that, the one that is also an employer.
    int linhaRaiz = -1;
    for (const QString& estado : {SoResponsavel, Ambos}) {
        for (dados.First(); !dados.Eof() && linhaRaiz < 0; dados.Next()) {
            if (dados.FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed() == estado)
                linhaRaiz = dados.Posicao();
        }
        if (linhaRaiz >= 0)
            break;
    }
    if (linhaRaiz < 0)
        throw ENegocio(QStringLiteral("Não existe responsável cadastrado."));

    auto situacaoEmpresa = [&dados]() -> qint16 {
        const TCampo campo = dados.FieldByName(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA"));
        return campo.IsNull() ? qint16(-1) : static_cast<qint16>(campo.AsInteger());
    };

    // The participation state of every employer, read from the rows at hand
    // rather than with one query per employer.
    QHash<TChaveEmpresa, unsigned> estadosEmpresa;
    for (dados.First(); !dados.Eof(); dados.Next()) {
        const TChaveEmpresa empresa{Inteiro(dados, "NU_TIPO_INSO_EMPRA"),
                                    dados.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64()};
        estadosEmpresa[empresa] |= BitEstado(dados.FieldByName(QStringLiteral("ESTADO_VINCULO")));
    }

    dados.First();
    for (int i = 0; i < linhaRaiz; ++i)
        dados.Next();
    EntradaArvore raiz;
    raiz.TipoInscricao = Inteiro(dados, "NU_TIPO_INSO_EMPRA");
    raiz.Inscricao = dados.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64();
    raiz.SituacaoConta = situacaoEmpresa();
    raiz.Tipo = dados.FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    raiz.Texto = dados.FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
    raiz.Icone = IconeArvore::Responsavel;
    const int noRaiz = Adicionar(raiz, m_entradas.size());

    TChaveLinha anterior;
    int noEmpresa = 0;
    int noVinculo = 0;
    auto incluirVinculo = [&](const TChaveLinha& chave, bool novoVinculo) {
        EntradaArvore entrada;
        entrada.TipoInscricao = static_cast<qint16>(chave.Tipo);
        entrada.Inscricao = chave.Inscricao;
        entrada.PIS = chave.PIS;
        entrada.Categoria = static_cast<qint16>(chave.Categoria);
        entrada.DataAdmissao = chave.Admissao;
        entrada.Revalidar = dados.FieldByName(QStringLiteral("IC_VALIDACAO_VINCULO")).AsString().trimmed()
                            == QLatin1String("S");
        const TCampo contaEmpregado = dados.FieldByName(QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO"));
        entrada.SituacaoConta =
            contaEmpregado.IsNull() ? situacaoEmpresa() : static_cast<qint16>(contaEmpregado.AsInteger());
        if (novoVinculo) {
            entrada.Situacao = Inteiro(dados, "IC_ESTADO_MOVIMENTO");
            entrada.Tipo = Vinculo;
            entrada.Pai = noEmpresa;
            entrada.Texto = dados.FieldByName(QStringLiteral("NO_EMPREGADO")).AsString();
            entrada.Icone = IconeArvore::DoVinculo(entrada.Situacao);
            noVinculo = Adicionar(entrada, m_entradas.size());
        }
        if (dados.FieldByName(QStringLiteral("IC_CONFIRMACAO")).AsString().trimmed() == QLatin1String("N")) {
            entrada.Situacao = 0;
            entrada.Tipo = Alteracao;
            entrada.Pai = noVinculo;
            entrada.Texto = dados.FieldByName(QStringLiteral("NO_EMPREGADO_ALT_CAD")).AsString().trimmed();
            entrada.Icone = IconeArvore::AlteracaoPendente;
            Adicionar(entrada, m_entradas.size());
        }
    };

    const int total = dados.RecordCount();
    int passo = 0;
    for (dados.First(); !dados.Eof(); dados.Next()) {
        TChaveLinha chave;
        chave.Tipo = Inteiro(dados, "NU_TIPO_INSO_EMPRA");
        chave.Inscricao = dados.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64();
        chave.PIS = dados.FieldByName(QStringLiteral("PIS")).AsInt64();
        chave.Categoria = Inteiro(dados, "NU_CATEGORIA");
        const TCampo admissao = dados.FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO"));
        chave.Admissao = admissao.IsNull() ? DataNula : admissao.AsDateTime();
        const QString estado = dados.FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();

        // The same employer: the type and the number together name it.
        const bool mesmaEmpresa = noEmpresa != 0 && chave.Tipo == anterior.Tipo && chave.Inscricao == anterior.Inscricao;
        if (mesmaEmpresa) {
            incluirVinculo(chave, !(chave == anterior));
            anterior = chave;
        } else if (EhEmpregador(estado)) {
            EntradaArvore empresa;
            empresa.TipoInscricao = static_cast<qint16>(chave.Tipo);
            empresa.Inscricao = chave.Inscricao;
            empresa.Situacao =
                static_cast<qint16>(SituacaoPelosEstados(estadosEmpresa.value({chave.Tipo, chave.Inscricao})));
            empresa.SituacaoConta = situacaoEmpresa();
            empresa.Tipo = estado;
            empresa.Pai = noRaiz;
            empresa.Texto = dados.FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
            empresa.Icone = IconeArvore::DaEmpresa(empresa.Situacao);
            noEmpresa = Adicionar(empresa, m_entradas.size());
            noVinculo = 0;
            if (chave.PIS > 0)
                incluirVinculo(chave, true);
            anterior = chave;
        }
        if (progresso)
            progresso(++passo, total);
    }
}

// ---- Changes from the frames ---------------------------------------------------

int TArvore::IncluirNo(const EntradaArvore& valores, int icone, int pai, const QString& tipo,
                       const QString& nomeEmpresa, const QString& nomeTrabalhador)
{
    EntradaArvore entrada = valores;
    entrada.Icone = icone;
    entrada.Tipo = tipo;
    entrada.Pai = pai;
    if (pai == 0) {
        entrada.Texto = nomeEmpresa;
        return Adicionar(entrada, 0);  // the root leads the list
    }
    const EntradaArvore* mae = EntradaDoNo(pai);
    if (!mae)
        throw ENegocio(QStringLiteral("Nó não localizado na árvore."));
    if (mae->Pai == 0) {
        entrada.Texto = nomeEmpresa;
        return Adicionar(entrada, m_entradas.size());
    }
    // A link or change goes right after the other entries of its employer.
    const bool novoVinculo = tipo == Vinculo;
    entrada.Texto = nomeTrabalhador;
    const int no = Adicionar(entrada, FimEmpresa(Indice(NoEmpresaDe(pai))));
    if (novoVinculo) {
        for (EntradaArvore& outra : m_entradas) {
            if (outra.No != no && outra.Tipo == Vinculo && outra.PIS == entrada.PIS && outra.Texto != nomeTrabalhador)
                Renomear(outra, nomeTrabalhador);
        }
    }
    AtualizarCopia();
    return no;
}

void TArvore::RenomearNo(const QString& texto, const QString& tipo, int no)
{
    const int indice = Indice(no);
    if (indice < 0)
        return;
    Renomear(m_entradas[indice], texto);
    const EntradaArvore alvo = m_entradas[indice];
    const bool raiz = alvo.Pai == 0;
    const EntradaArvore* pai = EntradaDoNo(alvo.Pai);
    const bool empresa = pai && pai->Pai == 0;

    if (tipo == Ambos && (raiz || empresa)) {
        // The root and the employer node of the same registration show one name.
        for (EntradaArvore& gemea : m_entradas) {
            const bool outroLado = raiz ? (gemea.Pai == alvo.No && EhEmpregador(gemea.Tipo)) : gemea.Pai == 0;
            if (gemea.No != alvo.No && outroLado && gemea.TipoInscricao == alvo.TipoInscricao
                && gemea.Inscricao == alvo.Inscricao)
                Renomear(gemea, texto);
        }
    }
    if ((tipo == Ambos || tipo == Empregador) && empresa) {
        const int fim = FimEmpresa(indice);
        for (int i = indice + 1; i < fim; ++i) {
            m_entradas[i].TipoInscricao = alvo.TipoInscricao;
            m_entradas[i].Inscricao = alvo.Inscricao;
        }
    }
    if (tipo == Vinculo) {
        for (EntradaArvore& outra : m_entradas) {
            if (outra.No != alvo.No && outra.Tipo == Vinculo && outra.PIS == alvo.PIS)
                Renomear(outra, texto);
        }
    }
    AtualizarCopia();
}

void TArvore::ExcluirNo(int no)
{
    const EntradaArvore* entrada = EntradaDoNo(no);
    if (!entrada)
        return;
    const bool vinculo = entrada->Tipo == Vinculo;
    const int empresa = entrada->Pai;
    // Children first, so the view never holds an item whose parent is gone.
    std::function<void(int)> excluir = [&](int alvo) {
        for (int filho : Filhos(alvo))
            excluir(filho);
        RemoverIndice(Indice(alvo));
    };
    excluir(no);
    if (vinculo)
        AtualizarIconeEmpresa(empresa);
    AtualizarCopia();
}

void TArvore::Reordenar()
{
    if (m_ouvinte.Reordenada)
        m_ouvinte.Reordenada();
}

// ---- Lookups -------------------------------------------------------------------

bool TArvore::LocalizarNo(int no)
{
    const int indice = Indice(no);
    if (indice < 0)
        return false;
    m_atual = indice;
    AtualizarCopia();
    return true;
}

int TArvore::NoDoMesmoRegistro(const EntradaArvore& anterior)
{
    if (anterior.Pai != 0) {
        if (anterior.EhTrabalhador()
            && LocalizarVinculo(anterior.TipoInscricao, anterior.Inscricao, anterior.PIS, anterior.Categoria,
                                anterior.DataAdmissao, QStringLiteral("F")))
            return Atual().No;
        if (LocalizarEmpresa(anterior.Inscricao))
            return Atual().No;
    }
    return NoRaiz();
}

bool TArvore::LocalizarEmpresa(qint64 inscricao)
{
    for (int i = 1; i < m_entradas.size(); ++i) {
        const EntradaArvore& e = m_entradas[i];
        if (EhEmpregador(e.Tipo) && e.Inscricao == inscricao && e.PIS == 0) {
            m_atual = i;
            AtualizarCopia();
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarTrabalhador(int tipo, qint64 inscricao)
{
    for (int i = 0; i < m_entradas.size(); ++i) {
        const EntradaArvore& e = m_entradas[i];
        if (e.EhTrabalhador() && e.TipoInscricao == tipo && e.Inscricao == inscricao) {
            m_atual = i;
            AtualizarCopia();
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                               const QString& tipoEntrada)
{
    for (int i = 0; i < m_entradas.size(); ++i) {
        const EntradaArvore& e = m_entradas[i];
        if (e.Tipo == tipoEntrada && e.TipoInscricao == tipo && e.Inscricao == inscricao && e.PIS == pis
            && e.Categoria == categoria && MesmoDia(e.DataAdmissao, admissao)) {
            m_atual = i;
            AtualizarCopia();
            return true;
        }
    }
    return false;
}

void TArvore::PrimeiraEntrada()
{
    if (m_entradas.isEmpty())
        throw ENegocio(QStringLiteral("Árvore vazia."));
    m_atual = 0;
    AtualizarCopia();
}

bool TArvore::ProximaEntrada()
{
    if (m_entradas.isEmpty())
        throw ENegocio(QStringLiteral("Árvore vazia."));
    if (m_atual + 1 >= m_entradas.size())
        return false;
    ++m_atual;
    AtualizarCopia();
    return true;
}

// ---- Counts and states -----------------------------------------------------------

int TArvore::ContarTrabalhadores(int noEmpresa) const
{
    const int indice = Indice(noEmpresa);
    return indice < 0 ? 0 : FimEmpresa(indice) - indice - 1;
}

int TArvore::ContarEstados(const QSet<int>& estados, bool pararNaPrimeira) const
{
    int total = 0;
    for (const EntradaArvore& e : m_entradas) {
        if (!e.EhTrabalhador())
            continue;
        const int estado = e.Tipo == Alteracao ? 0 : e.Situacao;
        if (estados.contains(estado)) {
            ++total;
            if (pararNaPrimeira)
                return total;
        }
    }
    return total;
}

int TArvore::ContarEstadosEmpresa(int noEmpresa, const QSet<int>& estados) const
{
    const int indice = Indice(noEmpresa);
    if (indice < 0)
        return 0;
    int total = 0;
    const int fim = FimEmpresa(indice);
    for (int i = indice + 1; i < fim; ++i) {
        const EntradaArvore& e = m_entradas[i];
        if (estados.contains(e.Tipo == Alteracao ? 0 : e.Situacao))
            ++total;
    }
    return total;
}

int TArvore::ContarParticipantes() const
{
    return static_cast<int>(std::count_if(m_entradas.cbegin(), m_entradas.cend(),
                                          [](const EntradaArvore& e) { return e.Situacao == 1; }));
}

int TArvore::EstadoEmpresa(int tipo, qint64 inscricao)
{
    auto dados = Banco().OpenQuery(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                                  "WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 AND "
                                                  "IC_ESTADO_MOVIMENTO IN (0, 1, 2, 3)")
                                       .arg(Sql::Inteiro(tipo), Sql::Inteiro(inscricao)));
    unsigned estados = 0;
    for (dados->First(); !dados->Eof(); dados->Next())
        estados |= BitEstado(dados->Field(0));
    return SituacaoPelosEstados(estados);
}

void TArvore::AtualizarIconeEmpresa(int noEmpresa)
{
    const int indice = Indice(noEmpresa);
    if (indice < 0)
        return;
    // Only the links count, as in EstadoEmpresa: a pending change has no
    // movement state and must not reopen an employer whose links are closed.
    const int fim = FimEmpresa(indice);
    int vinculos = 0;
    bool participando = false;
    bool algumAberto = false;
    for (int i = indice + 1; i < fim; ++i) {
        if (m_entradas[i].Tipo != Vinculo)
            continue;
        ++vinculos;
        participando = participando || m_entradas[i].Situacao == 1;
        algumAberto = algumAberto || m_entradas[i].Situacao == 0;
    }
    const int situacao = participando ? 1 : (vinculos > 0 && !algumAberto) ? 2 : 0;
    EntradaArvore& empresa = m_entradas[indice];
    empresa.Situacao = static_cast<qint16>(situacao);
    MudarIcone(empresa, IconeArvore::DaEmpresa(situacao));
    AtualizarCopia();
}

QString TArvore::NomeEmpresa()
{
    if (m_copiaAtual.Inscricao == 0)
        return QString();
    auto dados = Banco().OpenQuery(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE "
                                                  "NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                       .arg(Sql::Inteiro(m_copiaAtual.TipoInscricao),
                                            Sql::Inteiro(m_copiaAtual.Inscricao)));
    return dados->IsEmpty() ? QString() : dados->Field(0).AsString().toUpper().trimmed();
}

QString TArvore::NomeTrabalhador()
{
    if (m_copiaAtual.PIS == 0)
        return QString();
    auto dados = Banco().OpenQuery(
        QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(Sql::Inteiro(m_copiaAtual.PIS)));
    return dados->IsEmpty() ? QString() : dados->Field(0).AsString().toUpper().trimmed();
}

void TArvore::ExcluirAbertura()
{
    Banco().ExecSQL(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    Sistema::DataPagamentoRecolhimento = DataNula;
}

// ---- State changes -----------------------------------------------------------------

void TArvore::DefinirSituacao(int no, int situacao)
{
    const int indice = Indice(no);
    if (indice < 0)
        return;
    EntradaArvore& entrada = m_entradas[indice];
    entrada.Situacao = static_cast<qint16>(situacao);
    if (entrada.Tipo == Vinculo)
        MudarIcone(entrada, IconeArvore::DoVinculo(situacao));
    else if (no == NoEmpresaDe(no))
        MudarIcone(entrada, IconeArvore::DaEmpresa(situacao));
    AtualizarCopia();
}

void TArvore::DefinirIcone(int no, int icone)
{
    const int indice = Indice(no);
    if (indice < 0)
        return;
    MudarIcone(m_entradas[indice], icone);
    AtualizarCopia();
}

void TArvore::DefinirSituacaoConta(int no, int situacaoConta)
{
    const int indice = Indice(no);
    if (indice < 0)
        return;
    m_entradas[indice].SituacaoConta = static_cast<qint16>(situacaoConta);
    AtualizarCopia();
}

void TArvore::DefinirResponsavel(int tipo, qint64 inscricao, const QString& estado)
{
    if (m_entradas.isEmpty())
        return;
    m_entradas[0].TipoInscricao = static_cast<qint16>(tipo);
    m_entradas[0].Inscricao = inscricao;
    m_entradas[0].Tipo = estado;
    AtualizarCopia();
}

void TArvore::DefinirEstadoResponsavel(const QString& estado)
{
    if (m_entradas.isEmpty())
        return;
    m_entradas[0].Tipo = estado;
    AtualizarCopia();
}

TArvore& Arvore()
{
    static TArvore arvore;
    return arvore;
}
