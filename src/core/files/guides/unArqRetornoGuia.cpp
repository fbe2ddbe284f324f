#include "files/guides/unArqRetornoGuia.h"

#include <QDateTime>
#include <QDir>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "business/unApoioRegistro.h"
#include "files/guides/unGuiaEmpresa.h"
#include "files/guides/unGuiaTrabalhador.h"
#include "files/resend/unArqReenvioRejeitado.h"
#include "files/unProgresso.h"
#include "files/unProtocolo.h"
#include "indices/unIndices.h"
#include "indices/unTDiaUtil.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"
#include "registry/UnRescisao.h"
#include "registry/unEmpresa.h"
#include "registry/unEndereco.h"
#include "registry/unTResponsavel.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

namespace {

constexpr int Passos = 5;  // progress steps per line over the whole run
const QStringList TiposValidos{"00", "10", "40", "42", "44", "45", "46", "80", "90"};

int Tipo(const QString& linha)
{
    bool ok = false;
    const int tipo = linha.left(2).toInt(&ok);
    return ok && TiposValidos.contains(linha.left(2)) ? tipo : -1;
}

bool EhTrabalhador(int tipo)
{
    return tipo == 40 || tipo == 42 || tipo == 44 || tipo == 45 || tipo == 46;
}

QString SemBrancosFinais(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

}  // namespace

// Counters and raw sums (digits as they came, no decimals) of an employer or the file.
struct TArqRetornoGuia::TSomas {
    qint64 Q40 = 0, Q42 = 0, Q44 = 0, Q45 = 0, Q46 = 0;
    qint64 Deposito = 0, Jam = 0, Multa = 0, Contribuicao = 0, MultaContribuicao = 0, Remuneracao = 0, Saldo = 0;
};

TConexaoRetornoGuia::TConexaoRetornoGuia(TDBUtils* conexao)
    : m_referencias(conexao ? *conexao : *Sistema::Conexao)
{
}

TArqRetornoGuia::TArqRetornoGuia(int tipoGuia, TDBUtils* conexao)
    : TConexaoRetornoGuia(conexao)
    , TArqGuia(tipoGuia, &m_referencias)
    , m_protocolo(std::make_unique<TProtocolo>(&Conexao()))
    , m_empresa(std::make_unique<TSomas>())
    , m_arquivo(std::make_unique<TSomas>())
{
}

TArqRetornoGuia::~TArqRetornoGuia() = default;

void TArqRetornoGuia::DefinirConteudo(const QByteArray& conteudo)
{
    // Split at the run, under the limits of the kind, so that a refusal is
    // one of the run's findings.
    m_conteudo = conteudo;
    m_temConteudo = true;
    m_caminho.clear();
}

void TArqRetornoGuia::DefinirArquivo(const QString& caminho)
{
    m_conteudo.clear();
    m_temConteudo = false;
    m_caminho = caminho;
}

QString TArqRetornoGuia::ArquivoTeste()
{
    return Sistema::PastaDalk() + QStringLiteral("DALK20040604100403.grf");
}

bool TArqRetornoGuia::Cancelado() const
{
    return m_progresso && m_progresso->Cancelado();
}

void TArqRetornoGuia::Avancar()
{
    if (m_progresso)
        m_progresso->AvancarProgresso();
}

// ---- Findings --------------------------------------------------------------------------------

void TArqRetornoGuia::Indexar(int i)
{
    // Lines are indexed in order. A worker's record takes the company name
    // of the employer record its group follows, and a record of the group
    // after its 40 takes that 40's data.
    const int tipo = Tipo(Linhas[i]);
    const int anterior = i > 0 ? Tipo(Linhas[i - 1]) : -1;
    qint32 nome = -1;
    qint32 trabalhador = -1;
    if (tipo == 10) {
        nome = i;
    } else if (EhTrabalhador(tipo) && i > 0) {
        if (anterior == 10)
            nome = i - 1;
        else if (EhTrabalhador(anterior))
            nome = m_linhaNome[i - 1];
        if (tipo == 40)
            trabalhador = i;
        else if (EhTrabalhador(anterior))
            trabalhador = m_linhaTrabalhador[i - 1];
    }
    if (i < m_linhaNome.size()) {
        m_linhaNome[i] = nome;
        m_linhaTrabalhador[i] = trabalhador;
        m_indexadas = i + 1;
    }
    if (i == 0) {
        m_cabecalhoIndexado = true;
        m_entradaCabecalho = EntradaIndice(0);
    }
}

TRegRegistro TArqRetornoGuia::EntradaIndice(int i) const
{
    TRegRegistro r;
    const bool indexada = i >= 0 && (i < m_indexadas || (i == 0 && m_cabecalhoIndexado));
    if (!indexada || i >= Linhas.size())
        return r;
    const QString l = Linhas[i];
    r.TipoRegistro = l.left(2);
    const int tipo = Tipo(l);
    if (tipo == 0) {
        r.TipoInscricao = TArquivo::Campo(l, 61, 1);
        r.Inscricao = TArquivo::Campo(l, 62, 14);
        r.Nome = SemBrancosFinais(TArquivo::Campo(l, 76, 30));
    } else if (tipo == 10) {
        r.TipoInscricao = TArquivo::Campo(l, 3, 1);
        r.Inscricao = TArquivo::Campo(l, 4, 14);
        r.Nome = SemBrancosFinais(TArquivo::Campo(l, 54, 40));
    } else if (EhTrabalhador(tipo)) {
        r.TipoInscricao = TArquivo::Campo(l, 3, 1);
        r.Inscricao = TArquivo::Campo(l, 4, 14);
        const int nome = i < m_linhaNome.size() ? m_linhaNome[i] : -1;
        if (nome >= 0)
            r.Nome = SemBrancosFinais(TArquivo::Campo(Linhas[nome], 54, 40));
        const int trabalhador = i < m_linhaTrabalhador.size() ? m_linhaTrabalhador[i] : -1;
        if (trabalhador >= 0) {
            const QString t = trabalhador == i ? l : Linhas[trabalhador];
            r.PIS = TArquivo::Campo(t, 33, 11);
            r.Categoria = TArquivo::Campo(t, 52, 2);
            r.Admissao = TArquivo::Campo(t, 44, 8);
            r.NomeEmpregado = SemBrancosFinais(TArquivo::Campo(t, 54, 70));
            r.Nascimento = TArquivo::Campo(t, 145, 8);
            r.CodigoMovimentacao = TArquivo::Campo(t, 161, 2);
        }
    }
    return r;
}

void TArqRetornoGuia::Registrar(int mensagem, int indice, const QString& conteudo)
{
    const QString tipo = indice >= 0 && indice < Linhas.size() ? Linhas[indice].left(2) : QString();
    TNivel nivel = TNivel::Empresa;
    if (tipo == QLatin1String("00"))
        nivel = TNivel::Responsavel;
    else if (EhTrabalhador(Tipo(tipo)))
        nivel = TNivel::Trabalhador;
    Registrar(mensagem, indice, conteudo, nivel);
}

void TArqRetornoGuia::Registrar(int mensagem, int indice, const QString& conteudo, TNivel nivel)
{
    const TRegRegistro& cabecalho = m_entradaCabecalho;
    const TRegRegistro linha = EntradaIndice(indice);
    const bool empresa = nivel != TNivel::Responsavel;
    const bool trabalhador = nivel == TNivel::Trabalhador;
    const QString tipo = indice >= 0 && indice < Linhas.size() ? Linhas[indice].left(2) : QString();
    RegistrarInconsistencia(conteudo, tipo, indice + 1, mensagem, cabecalho.TipoInscricao, cabecalho.Inscricao,
                            cabecalho.Nome, empresa ? linha.TipoInscricao : QString(),
                            empresa ? linha.Inscricao : QString(), empresa ? linha.Nome : QString(),
                            trabalhador ? linha.PIS : QString(), trabalhador ? linha.Categoria : QString(),
                            trabalhador ? linha.Admissao : QString(), trabalhador ? linha.NomeEmpregado : QString());
}

bool TArqRetornoGuia::Inteiro(int posicao, int tamanho, const QString& rotulo, qint64* valor)
{
    const QString campo = Campo(posicao, tamanho);
    // Blanks are an empty field: 0, for the field's own rule to judge.
    const bool vazio = campo.size() == tamanho && CampoVazio(campo);
    if (!vazio && (!SoDigitosNaoVazio(campo) || campo.size() != tamanho)) {
        Registrar(11, LinhaAtual, rotulo + campo);
        return false;
    }
    if (valor && tamanho <= 18)
        *valor = vazio ? 0 : campo.toLongLong();
    return true;
}

bool TArqRetornoGuia::Data(int posicao, const QString& rotulo, bool anoPrimeiro, TDateTime* valor)
{
    const QString campo = Campo(posicao, 8);
    TDateTime data = DataNula;
    if (!campo.trimmed().isEmpty() && !Utilitarios().SomenteZeros(campo, campo.size())) {
        data = SoDigitosNaoVazio(campo) && campo.size() == 8 ? Utilitarios().TextoParaData(campo, anoPrimeiro) : DataInvalida;
        if (data == DataInvalida || data == DataNula) {
            Registrar(212, LinhaAtual, rotulo + campo);
            return false;
        }
    }
    if (valor)
        *valor = data;
    return true;
}

void TArqRetornoGuia::Brancos(int posicao, int tamanho, TNivel nivel)
{
    const QString campo = Campo(posicao, tamanho);
    if (!campo.trimmed().isEmpty())
        Registrar(9, LinhaAtual, campo, nivel);
}

void TArqRetornoGuia::Sequencia()
{
    const bool empresa = m_registro.Tipo == 10;
    Inteiro(empresa ? LayoutGuia::SequenciaEmpresa : LayoutGuia::SequenciaCurta, LayoutGuia::TamanhoSequencia,
            QStringLiteral("Número Sequêncial: "));
}

// ---- Processing -------------------------------------------------------------------------------

bool TArqRetornoGuia::Processar()
{
    TProgressoNulo progresso;
    return Processar(progresso);
}

bool TArqRetornoGuia::Processar(TProgresso& progresso)
{
    m_progresso = &progresso;
    Inicializar();
    CodigoMensagem.clear();
    AvisoRejeicao = false;
    GuiasGravadas = 0;
    EmpresasGravadas.clear();
    InscricoesGravadas.clear();
    m_inscricoesGravadas.clear();
    VinculosAtualizados.clear();
    m_linhaNome.clear();
    m_linhaTrabalhador.clear();
    m_indexadas = 0;
    m_cabecalhoIndexado = false;
    m_entradaCabecalho = TRegRegistro();
    m_pis.clear();
    *m_empresa = TSomas();
    *m_arquivo = TSomas();
    TipoArquivo = TiposArquivo::Guias;
    // The run's findings: kept however it ends, undone when cancelled.
    const TRodada rodada(*this, [&progresso] { return progresso.Cancelado(); });
    progresso.MarcarEtapa(1);

    if (Sistema::CanalArquivo == QLatin1String("N")) {
        NomeArquivo = ArquivoTeste();
        if (!CarregarArquivo(NomeArquivo)) {
            RegistrarInconsistencia(NomeArquivo, QString(), 0, 151);
            return false;
        }
    } else if (m_temConteudo && !CarregarConteudo(m_conteudo)) {
        return false;
    } else if (!m_caminho.isEmpty() && !CarregarArquivo(m_caminho)) {
        if (MensagemRecusa() == 0)
            RegistrarInconsistencia(m_caminho, QString(), 0, 151);
        return false;
    }
    if (Linhas.isEmpty()) {  // nothing came: the structure's finding, with nothing to name
        CodigoMensagem = QStringLiteral("0385");
        RegistrarInconsistencia(QString(), QString(), 0, 385);
        return false;
    }
    if (TArquivo::Campo(Linhas.first(), 91, Linhas.first().size()).trimmed().isEmpty())
        return ProcessarAviso();

    m_linhaNome.fill(-1, Linhas.size());
    m_linhaTrabalhador.fill(-1, Linhas.size());
    progresso.DefinirMaximo(Passos * static_cast<int>(Linhas.size()));
    SalvarCopia();

    bool resultado = false;
    bool validado = false;
    try {
        // One transaction for the whole run: the rules' look-ups would
        // otherwise each commit by themselves, a disk write apiece.
        TEscopoTransacao transacao(Conexao());
        validado = ValidarEstrutura() && ValidarIdentificacao() && ValidarRegistros();
        if (validado && GravarGuias()) {
            transacao.Confirmar();
            resultado = true;
        }
    } catch (const EAbortoSilencioso&) {
        throw;
    } catch (const EErro& erro) {
        Utilitarios().RegistrarErro(erro.Mensagem(), erro.NomeClasse());
        resultado = false;
    }
    if (!resultado) {
        VinculosAtualizados.clear();
        GuiasGravadas = 0;
        EmpresasGravadas.clear();
        InscricoesGravadas.clear();
        m_inscricoesGravadas.clear();
    }
    if (validado && !resultado)
        RegistrarInconsistencia(QString(), QString(), 0, 442);
    Fechar();
    m_progresso = nullptr;
    return resultado;
}

bool TArqRetornoGuia::ProcessarAviso()
{
    AvisoRejeicao = true;
    TArqReeenvioRejeitado aviso(TipoArquivo, &Conexao());
    aviso.RegistrarNaRodadaDe(*this);
    aviso.Linhas = Linhas;
    aviso.Processar(*m_progresso);
    // A notice that refused guides still leaves its code, so that the user is
    // told and offered the inconsistency listing.
    CodigoMensagem = aviso.CodigoMensagem.isEmpty() ? QStringLiteral("0385") : aviso.CodigoMensagem;
    ArquivoValido = false;
    m_progresso = nullptr;
    return false;
}

void TArqRetornoGuia::SalvarCopia()
{
    if (Sistema::GravaArquivo != QLatin1String("S"))
        return;
    const QString nome = Sistema::PastaDalk() + QStringLiteral("GUIA_PROCESSADO")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt");
    if (!SalvarLinhas(nome))
        Utilitarios().RegistrarErro(QStringLiteral("Não foi possível gravar a cópia ") + nome, QStringLiteral("TArqRetornoGuia"));
}

// ---- Structure --------------------------------------------------------------------------------

bool TArqRetornoGuia::ValidarEstrutura()
{
    const int total = static_cast<int>(Linhas.size());
    const auto tipo = [this](int i) { return Linhas[i].left(2); };
    if (total > 0 && tipo(0) == QLatin1String("00"))
        Indexar(0);
    if (total <= 3 || tipo(0) != QLatin1String("00") || tipo(1) != QLatin1String("10")
        || tipo(2) != QLatin1String("40") || tipo(total - 1) != QLatin1String("90")) {
        CodigoMensagem = QStringLiteral("0385");
        Registrar(385, -1, QString(), TNivel::Responsavel);
        CodigoMensagem = QStringLiteral("0385");
        return false;
    }
    for (int i = 0; i < total; ++i) {
        if (Cancelado())
            return false;
        if (Tipo(Linhas[i]) < 0) {
            Registrar(113, i, tipo(i), TNivel::Responsavel);
            return false;
        }
        Indexar(i);
        Avancar();
    }
    int cabecalhos = 0, trailers = 0;
    for (int i = 0; i < total; ++i) {
        if (Cancelado())
            return false;
        const int atual = Tipo(Linhas[i]);
        const int seguinte = i + 1 < total ? Tipo(Linhas[i + 1]) : -1;
        cabecalhos += atual == 0;
        trailers += atual == 90;
        if (cabecalhos > 1 || trailers > 1) {
            Registrar(135, i, tipo(i), TNivel::Responsavel);
            CodigoMensagem = QStringLiteral("0385");
            return false;
        }
        if (atual == 90 && i != total - 1) {
            Registrar(135, i, tipo(i), TNivel::Responsavel);
            return false;
        }
        if (seguinte < 0)
            continue;
        bool aceito = true;
        if (atual == 10)
            aceito = seguinte == 40;
        else if (atual == 40)
            aceito = seguinte == 42;
        else if (atual == 42 || atual == 44 || atual == 45 || atual == 46)
            aceito = seguinte == 10 || seguinte == 40 || seguinte == 44 || seguinte == 45 || seguinte == 46
                || seguinte == 80;
        else if (atual == 80)
            aceito = seguinte == 10 || seguinte == 90;
        if (!aceito) {
            Registrar(135, i + 1, tipo(i + 1), TNivel::Responsavel);
            return false;
        }
        Avancar();
    }
    return true;
}

// ---- Identification -----------------------------------------------------------------------------

bool TArqRetornoGuia::ValidarIdentificacao()
{
    TEstabelecimento& e = Responsavel();
    for (int i = 0; i < Linhas.size(); ++i) {
        if (Cancelado())
            return false;
        Avancar();
        const int tipo = Tipo(Linhas[i]);
        if (tipo != 0 && tipo != 10 && !EhTrabalhador(tipo))
            continue;
        LinhaAtual = i;
        m_registro.Linha = Linhas[i];
        m_registro.Tipo = tipo;
        const int posTipo = tipo == 0 ? 61 : 3;
        const int posNumero = tipo == 0 ? 62 : 4;
        qint64 tipoInscricao = 0;
        if (Inteiro(posTipo, 1, QStringLiteral("Tipo de Inscrição: "), &tipoInscricao)) {
            e.TipoInscricao = static_cast<quint8>(tipoInscricao);
            Regra(e.ValidarTipoInscricao(), e.CodigoMensagem, Campo(posTipo, 1));
        }
        if (Inteiro(posNumero, 14, QStringLiteral("Inscrição: "))) {
            e.Inscricao = Campo(posNumero, 14);
            Regra(e.ValidarInscricao(), e.CodigoMensagem, Campo(posNumero, 14));
        }
        if (EhTrabalhador(tipo)) {
            TTrabalhador& t = GuiaTrabalhador().Trabalhador();
            if (Inteiro(33, 11, QStringLiteral("PIS/PASEP: "))) {
                t.PIS = Campo(33, 11);
                Regra(t.ValidarPIS(), t.CodigoMensagem, Campo(33, 11));
            }
            TDateTime admissao = DataNula;
            if (Data(44, QStringLiteral("Data de Admissão: "), false, &admissao) && admissao != DataNula
                && admissao < Datas::Codificar(1900, 1, 2))
                Registrar(43, i, Campo(44, 8));
            Inteiro(52, 2, QStringLiteral("Categoria: "));
        }
    }
    return ArquivoValido;
}

// ---- Records ------------------------------------------------------------------------------------

bool TArqRetornoGuia::ValidarRegistros()
{
    m_progresso->MarcarEtapa(5);
    m_progresso->MarcarEtapa(2);
    m_empresaOrdem = -1;
    m_empresaCodigoBarras.clear();
    for (int i = 0; i < Linhas.size(); ++i) {
        if (Cancelado())
            return false;
        LinhaAtual = i;
        if (!LerRegistro(Linhas[i], i, m_registro)) {
            ArquivoValido = false;
            break;
        }
        RegistroValido = true;
        if (!ValidarSequencia())
            break;
        switch (m_registro.Tipo) {
        case 0: ValidarCabecalho(); break;
        case 10: ValidarEmpresa(); break;
        case 40: ValidarTrabalhador(); break;
        case 42: ValidarValores(); break;
        case 44:
        case 45:
        case 46: ValidarComplementos(); break;
        case 80: ValidarTotalEmpresa(); break;
        case 90: ValidarTotalArquivo(); break;
        default: break;
        }
        Avancar();
        Avancar();
    }
    m_progresso->MarcarEtapa(6);
    return ArquivoValido;
}

bool TArqRetornoGuia::ValidarSequencia()
{
    const int tipo = m_registro.Tipo;
    const TChaveTrabalhador chave{Campo(3, 1), Campo(4, 14), Campo(33, 11), Campo(52, 2), Campo(44, 8)};
    RegistroValido = true;
    if (tipo == 10) {
        const qint64 ordem = (Campo(3, 1) + Campo(4, 14)).toLongLong();
        if (ordem < m_empresaOrdem)
            Registrar(232, LinhaAtual, Campo(3, 1) + Campo(4, 14));
        if (RegistroValido && !m_empresaCodigoBarras.isEmpty() && Campo(217, 44) == m_empresaCodigoBarras)
            Registrar(386, LinhaAtual, Campo(217, 44));
        m_empresaOrdem = ordem;
        m_empresaTipo = Campo(3, 1);
        m_empresaInscricao = Campo(4, 14);
        m_empresaCodigoBarras = Campo(217, 44);
        m_pis.clear();
        m_trabalhador = TChaveTrabalhador();
    } else if (tipo == 40) {
        if (chave.Tipo != m_empresaTipo || chave.Inscricao != m_empresaInscricao)
            Registrar(349, LinhaAtual, chave.Tipo + chave.Inscricao);
        if (RegistroValido)
            ValidarOrdemTrabalhador();
        if (RegistroValido && m_pis.contains(chave.PIS))
            Registrar(359, LinhaAtual, chave.PIS);
        m_pis.insert(chave.PIS);
        m_trabalhador = chave;
    } else if (EhTrabalhador(tipo)) {
        if (!(chave == m_trabalhador))
            Registrar(349, LinhaAtual, chave.Tipo + chave.Inscricao + chave.PIS);
        else
            ValidarOrdemTrabalhador();
    }
    // A record that does not belong where it stands makes the rest meaningless.
    return RegistroValido;
}

void TArqRetornoGuia::ValidarOrdemTrabalhador()
{
    if (Campo(4, 14) != m_trabalhador.Inscricao || Campo(33, 11) != m_trabalhador.PIS)
        return;
    const TDateTime admissao = Utilitarios().TextoParaData(Campo(44, 8), false);
    const TDateTime anterior = Utilitarios().TextoParaData(m_trabalhador.Admissao, false);
    if (admissao < anterior || (admissao == anterior && Campo(52, 2).toInt() < m_trabalhador.Categoria.toInt()))
        Registrar(232, LinhaAtual, Campo(44, 8));
}

void TArqRetornoGuia::ValidarEndereco(TEndereco& endereco, int logradouro, int bairro, int cep, int localidade,
                                      int uf)
{
    Regra(endereco.ValidarLogradouro(), endereco.CodigoMensagem, Campo(logradouro, 50));
    Regra(endereco.ValidarBairro(), endereco.CodigoMensagem, Campo(bairro, 20));
    if (Inteiro(cep, 8, QStringLiteral("CEP: ")))
        Regra(endereco.ValidarCEP(), endereco.CodigoMensagem, Campo(cep, 8));
    Regra(endereco.ValidarLocalidade(), endereco.CodigoMensagem, Campo(localidade, 20));
    Regra(endereco.ValidarUF(), endereco.CodigoMensagem, Campo(uf, 2));
}

void TArqRetornoGuia::ValidarCabecalho()
{
    LerResponsavel(m_registro);
    TResponsavel& r = Responsavel();
    const QString controle = Campo(341, 30);
    if (!SoDigitosNaoVazio(controle) || controle.size() != 30 || Utilitarios().SomenteZeros(controle, 30))
        Registrar(451, LinhaAtual, controle);
    qint64 valor = 0;
    if (Inteiro(54, 1, QStringLiteral("Tipo Remessa: "), &valor) && valor != 1)
        Registrar(131, LinhaAtual, Campo(54, 1));
    if (Inteiro(55, 2, QStringLiteral("Código de Serviço: "), &valor) && valor != 2)
        Registrar(246, LinhaAtual, Campo(55, 2));
    if (Campo(57, 4).toUpper() != QLatin1String("FGTS"))
        Registrar(247, LinhaAtual, Campo(57, 4));
    Regra(r.ValidarRazaoSocial(), r.CodigoMensagem, Campo(76, 30));
    if (Inteiro(226, 12, QStringLiteral("Telefone: ")))
        Regra(r.ValidarTelefone(), r.CodigoMensagem, Campo(230, 8));
    Regra(r.ValidarDDD(), r.CodigoMensagem, Campo(226, 4));
    Regra(r.ValidarContato(), r.CodigoMensagem, Campo(106, 20));
    Regra(r.ValidarEmail(), r.CodigoMensagem, Campo(238, 60));
    ValidarEndereco(r.ObterEndereco(), 126, 176, 196, 204, 224);

    const QString campoData = Campo(305, 8);
    const QString conteudoData = QStringLiteral("Data Recolhimento: ") + campoData;
    const TDateTime recolhimento = Utilitarios().TextoParaData(campoData, false);
    if (recolhimento == DataNula) {
        Registrar(62, LinhaAtual, conteudoData);
    } else if (recolhimento == DataInvalida || !SoDigitosNaoVazio(campoData)) {
        Registrar(63, LinhaAtual, conteudoData);
    } else {
        bool naJanela = false;
        try {
            naJanela = DentroJanelaPagamento(recolhimento);
        } catch (const EErro&) {
            naJanela = false;  // logged by the access layer
        }
        if (naJanela && !TDiaUtil(&Conexao(), true).Listado(recolhimento))
            Registrar(397, LinhaAtual, conteudoData);
    }
    Brancos(3, 51, TNivel::Responsavel);
    Sequencia();
}

void TArqRetornoGuia::ValidarEmpresa()
{
    *m_empresa = TSomas();
    CarregarEmpresa(m_registro);
    TEmpresa& e = GuiaEmpresa().Empresa();
    Regra(e.ValidarRazaoSocial(), e.CodigoMensagem, SemBrancosFinais(Campo(54, 40)));
    if (Inteiro(194, 12, QStringLiteral("Telefone: ")))
        Regra(e.ValidarTelefone(), e.CodigoMensagem, Campo(198, 8));
    if (Inteiro(210, 7, QStringLiteral("CNAE: ")))
        Regra(e.ValidarCNAE(), e.CodigoMensagem, Campo(210, 7));
    if (Inteiro(206, 1, QStringLiteral("Simples: ")))
        Regra(e.ValidarSimples(), e.CodigoMensagem, Campo(206, 1));
    Inteiro(261, 3, QStringLiteral("Banco: "));
    Inteiro(264, 5, QStringLiteral("Agência: "));
    if (Inteiro(207, 3, QStringLiteral("FPAS: ")))
        Regra(e.ValidarFPAS(), e.CodigoMensagem, Campo(207, 3));
    Regra(e.ValidarDDD(), e.CodigoMensagem, Campo(194, 4));
    ValidarEndereco(e.ObterEndereco(), 94, 144, 164, 172, 192);
    for (const auto& [posicao, rotulo] : {std::pair{269, QStringLiteral("Data Recolhimento: ")},
                                          std::pair{277, QStringLiteral("Data Processamento: ")}}) {
        TDateTime data = DataNula;
        if (Data(posicao, rotulo, true, &data) && data == DataNula)
            Registrar(212, LinhaAtual, rotulo + Campo(posicao, 8));
    }
    if (!Utilitarios().SomenteZeros(Campo(18, 36), 36) || Campo(18, 36).size() != 36)
        Registrar(13, LinhaAtual, Campo(18, 36));
    Brancos(285, 210, TNivel::Empresa);
    Sequencia();
}

void TArqRetornoGuia::ValidarTrabalhador()
{
    ++m_empresa->Q40;
    CarregarTrabalhador(m_registro);
    TTrabalhador& t = GuiaTrabalhador().Trabalhador();
    TVinculo& v = GuiaTrabalhador().Vinculo();
    v.DefinirEmpresa(&EmpresaCadastrada(v.TipoInscricao, v.Inscricao));
    TRescisao& r = GuiaTrabalhador().Rescisao();
    if (Inteiro(18, 1, QStringLiteral("Tipo Inscrição Tomador: ")))
        Regra(v.ValidarTipoTomador(), v.CodigoMensagem, Campo(18, 1));
    if (Inteiro(19, 14, QStringLiteral("Inscrição Tomador: ")))
        Regra(v.ValidarInscricaoTomador(), v.CodigoMensagem, Campo(19, 14));
    Regra(v.ValidarCategoria(true), v.CodigoMensagem, Campo(52, 2));
    Regra(t.ValidarNome(), t.CodigoMensagem, SemBrancosFinais(Campo(54, 70)));
    if (Inteiro(231, 11, QStringLiteral("CPF: ")))
        Regra(t.ValidarCPF(), t.CodigoMensagem, Campo(231, 11));
    if (Inteiro(125, 7, QStringLiteral("Número CTPS: ")))
        Regra(t.ValidarCTPS(v.Categoria, true), t.CodigoMensagem, Campo(125, 7));
    if (Inteiro(132, 5, QStringLiteral("Serie CTPS: ")))
        Regra(t.ValidarSerieCTPS(v.Categoria, true), t.CodigoMensagem, Campo(132, 5));
    if (Inteiro(178, 1, QStringLiteral("Sexo: ")))
        Regra(t.ValidarSexo(), t.CodigoMensagem, Campo(178, 1));
    if (Inteiro(179, 2, QStringLiteral("Grau Instrução: ")))
        Regra(t.ValidarGrauInstrucao(), t.CodigoMensagem, Campo(179, 2));
    if (Data(145, QStringLiteral("Data Nascimento: "), false))
        Regra(t.ValidarNascimento(), t.CodigoMensagem, Campo(145, 8));
    Regra(v.ValidarCBO(), v.CodigoMensagem, Campo(172, 6));
    if (Inteiro(181, 2, QStringLiteral("Horas Trabalhadas: ")))
        Regra(v.ValidarHoras(), v.CodigoMensagem, Campo(181, 2));
    Regra(v.ValidarReposicao(), v.CodigoMensagem, Campo(194, 1));
    Regra(v.ValidarSaque(), v.CodigoMensagem, Campo(183, 3));
    if (Inteiro(242, 3, QStringLiteral("Banco: ")))
        Regra(v.ValidarBanco(), v.CodigoMensagem, Campo(242, 3));
    if (Inteiro(245, 4, QStringLiteral("Agência: ")))
        Regra(v.ValidarAgencia(), v.CodigoMensagem, Campo(245, 4));
    if (Inteiro(249, 13, QStringLiteral("Conta Corrente: ")))
        Regra(v.ValidarConta(), v.CodigoMensagem, Campo(249, 13));
    if (Data(137, QStringLiteral("Data Opção: "), false))
        Regra(v.ValidarOpcao(), v.CodigoMensagem, Campo(137, 8));
    Regra(v.ValidarMovimentacao(), v.CodigoMensagem, Campo(161, 2));
    Data(153, QStringLiteral("Data Movimento: "), false);
    qint64 aviso = 0;
    if (Inteiro(171, 1, QStringLiteral("Aviso: "), &aviso)
        && Regra(v.ValidarAviso(), v.CodigoMensagem, Campo(171, 1))
        && Data(186, QStringLiteral("Data Aviso: "), false))
        Regra(v.ValidarInicioAviso(), v.CodigoMensagem, Campo(186, 8));
    if (Data(163, QStringLiteral("Data Dissídio: "), false))
        Regra(r.ValidarDataDissidio(), r.CodigoMensagem, Campo(163, 8));
    if (Inteiro(195, 15, QStringLiteral("Valor Dissídio: ")))
        Regra(r.ValidarValorDissidio(), r.CodigoMensagem, Campo(195, 15));
    Data(262, QStringLiteral("Data Recolhimento Mês Anterior: "), false);
    if (Inteiro(270, 15, QStringLiteral("Valor Remuneração do Mês Anterior: ")))
        Regra(r.ValidarRemuneracaoAnterior(), r.CodigoMensagem, Campo(270, 15));
    if (Inteiro(293, 15, QStringLiteral("Valor Remuneração do Mês Rescisório: ")))
        Regra(r.ValidarRemuneracaoRescisao(), r.CodigoMensagem, Campo(293, 15));
    Data(308, QStringLiteral("Data Devida Aviso Prévio Indenizado: "), false);
    if (Inteiro(316, 15, QStringLiteral("Valor Aviso Indenizado: ")))
        Regra(r.ValidarAvisoPrevio(), r.CodigoMensagem, Campo(316, 15));
    Regra(r.ValidarTipoPensao(), r.CodigoMensagem, Campo(210, 1));
    ValidarPensao();
    Brancos(465, 30, TNivel::Trabalhador);
    Sequencia();
    v.DefinirEmpresa(nullptr);
    m_empresa->Remuneracao += Campo(270, 15).toLongLong() + Campo(293, 15).toLongLong() + Campo(316, 15).toLongLong();
    m_empresa->Saldo += Campo(339, 15).toLongLong();
}

void TArqRetornoGuia::ValidarPensao()
{
    TRescisao& r = GuiaTrabalhador().Rescisao();
    const QString tipo = Campo(210, 1);
    const QString percentual = Campo(211, 5);
    const QString valor = Campo(216, 15);
    qint64 lidoPercentual = 0, lidoValor = 0;
    const bool percentualOk = SoDigitosNaoVazio(percentual) && percentual.size() == 5;
    const bool valorOk = SoDigitosNaoVazio(valor) && valor.size() == 15;
    if (percentualOk)
        lidoPercentual = percentual.toLongLong();
    if (valorOk)
        lidoValor = valor.toLongLong();
    if (Inteiro(211, 5, QStringLiteral("Valor Percentual da Pensão: "))) {
        if ((tipo == QLatin1String("P") || tipo == QLatin1String("N")) && lidoValor > 0)
            Registrar(334, LinhaAtual, valor);
        else
            Regra(r.ValidarPercentualPensao(), r.CodigoMensagem, percentual);
    }
    if (Inteiro(216, 15, QStringLiteral("Valor da Pensão: "))) {
        if ((tipo == QLatin1String("V") || tipo == QLatin1String("N")) && lidoPercentual > 0)
            Registrar(335, LinhaAtual, percentual);
        else
            Regra(r.ValidarValorPensao(), r.CodigoMensagem, valor);
    }
}

void TArqRetornoGuia::ValidarValores()
{
    ++m_empresa->Q42;
    CarregarValores(m_registro);
    TVinculo& v = GuiaTrabalhador().Vinculo();
    if (Inteiro(18, 1, QStringLiteral("Tipo Inscrição Tomador: ")))
        Regra(v.ValidarTipoTomador(), v.CodigoMensagem, Campo(18, 1));
    if (Inteiro(19, 14, QStringLiteral("Inscrição Tomador: ")))
        Regra(v.ValidarInscricaoTomador(), v.CodigoMensagem, Campo(19, 14));
    static const QStringList rotulos{
        "Depósito FGTS Mês Anterior: ", "JAM Calculado Mês Anterior: ", "Multa Mês Anterior: ",
        "Contribuição Social Mês Anterior: ", "Multa Contribuição Social Mês Anterior: ",
        "Depósito FGTS Mês Rescisão: ", "JAM Calculado Mês Rescisão: ", "Multa Mês Rescisão: ",
        "Contribuição Social Mês Rescisão: ", "Multa Contribuição Social Mês Rescisão: ",
        "Depósito FGTS Aviso Prévio: ", "JAM Calculado Aviso Prévio: ", "Multa Aviso Prévio: ",
        "Contribuição Social Aviso Prévio: ", "Multa Contribuição Social Aviso Prévio: ",
        "Depósito FGTS Multa Rescisória: ", "JAM Calculado Multa Rescisória: ", "Multa Multa Rescisória: ",
        "Contribuição Social Multa Rescisória: ", "Multa Contribuição Social Multa Rescisória: "};
    const bool antes = RegistroValido;
    RegistroValido = true;
    TSomas somas;
    qint64* destinos[] = {&somas.Deposito, &somas.Jam, &somas.Multa, &somas.Contribuicao, &somas.MultaContribuicao};
    for (int k = 0; k < rotulos.size(); ++k) {
        qint64 valor = 0;
        if (Inteiro(54 + 13 * k, 13, rotulos[k], &valor))
            *destinos[k % 5] += valor;
    }
    Brancos(314, 181, TNivel::Trabalhador);
    Sequencia();
    if (RegistroValido) {
        m_empresa->Deposito += somas.Deposito;
        m_empresa->Jam += somas.Jam;
        m_empresa->Multa += somas.Multa;
        m_empresa->Contribuicao += somas.Contribuicao;
        m_empresa->MultaContribuicao += somas.MultaContribuicao;
    }
    RegistroValido = antes && RegistroValido;
}

void TArqRetornoGuia::ValidarComplementos()
{
    if (m_registro.Tipo == 44)
        ++m_empresa->Q44;
    else if (m_registro.Tipo == 45)
        ++m_empresa->Q45;
    else
        ++m_empresa->Q46;
    for (int k = 0; k < 21; ++k) {
        Inteiro(54 + 21 * k, 6, QStringLiteral("Competência: "));
        Inteiro(60 + 21 * k, 15, QStringLiteral("Valor da Competência: "));
    }
    Sequencia();
}

void TArqRetornoGuia::ValidarTotalEmpresa()
{
    struct TCampoTotal {
        int Posicao, Tamanho;
        const char* Rotulo;
    };
    static const TCampoTotal campos[] = {
        {18, 36, "Agência: "}, {54, 15, "Depósito FGTS: "}, {69, 15, "JAM Calculado: "}, {84, 15, "Multa: "},
        {99, 15, "Contribução Social: "}, {114, 15, "Multa Contribução Social: "}, {129, 15, "Remuneração: "},
        {144, 15, "Saldo Rescisório: "}, {159, 6, "Quantidade de Registro tipo 40: "},
        {165, 6, "Quantidade de Registro tipo 42: "}, {171, 6, "Quantidade de Registro tipo 44: "},
        {177, 6, "Quantidade de Registro tipo 45: "}, {183, 6, "Quantidade de Registro tipo 46: "},
        {189, 6, "Quantidade de Registro tipo 50: "}, {195, 6, "Quantidade de Registro tipo 51: "}};
    qint64 lido[15] = {};
    bool legivel[15] = {};
    for (int k = 0; k < 15; ++k)
        legivel[k] = Inteiro(campos[k].Posicao, campos[k].Tamanho, QString::fromUtf8(campos[k].Rotulo), &lido[k]);
    const TSomas& e = *m_empresa;
    TSomas& a = *m_arquivo;
    a.Q40 += e.Q40; a.Q42 += e.Q42; a.Q44 += e.Q44; a.Q45 += e.Q45; a.Q46 += e.Q46;
    a.Deposito += e.Deposito; a.Jam += e.Jam; a.Multa += e.Multa; a.Contribuicao += e.Contribuicao;
    a.MultaContribuicao += e.MultaContribuicao; a.Remuneracao += e.Remuneracao;
    const qint64 esperado[] = {0, e.Deposito, e.Jam, e.Multa, e.Contribuicao, e.MultaContribuicao, e.Remuneracao,
                               e.Saldo, e.Q40, e.Q42, e.Q44, e.Q45, e.Q46, 0, 0};
    for (int k = 1; k < 15; ++k)
        if (legivel[k] && lido[k] != esperado[k])
            Registrar(314 + k, LinhaAtual, Campo(campos[k].Posicao, campos[k].Tamanho));
    Brancos(201, 294, TNivel::Empresa);
    Sequencia();
}

void TArqRetornoGuia::ValidarTotalArquivo()
{
    if (Campo(3, 51) != QString(51, QLatin1Char('9')))
        Registrar(9, LinhaAtual, Campo(3, 51), TNivel::Responsavel);
    struct TCampoTotal {
        int Posicao, Tamanho, Mensagem;
        const char* Rotulo;
    };
    static const TCampoTotal campos[] = {
        {54, 17, 320, "Total Remuneração: "}, {71, 16, 315, "Total Depósito FGTS: "},
        {87, 15, 316, "Total JAM Calculado: "}, {102, 15, 317, "Total Multa: "},
        {117, 15, 318, "Total Contribução Social: "}, {132, 15, 319, "Total Multa Contribução Social: "},
        {147, 6, 322, "Quantidade de Registro tipo 40: "}, {153, 6, 323, "Quantidade de Registro tipo 42: "},
        {159, 6, 324, "Quantidade de Registro tipo 44: "}, {165, 6, 325, "Quantidade de Registro tipo 45: "},
        {171, 6, 326, "Quantidade de Registro tipo 46: "}, {177, 6, 327, "Quantidade de Registro tipo 50: "},
        {183, 6, 328, "Quantidade de Registro tipo 51: "}};
    const TSomas& a = *m_arquivo;
    const qint64 esperado[] = {a.Remuneracao, a.Deposito, a.Jam, a.Multa, a.Contribuicao, a.MultaContribuicao,
                               a.Q40, a.Q42, a.Q44, a.Q45, a.Q46, 0, 0};
    for (int k = 0; k < 13; ++k) {
        qint64 lido = 0;
        if (Inteiro(campos[k].Posicao, campos[k].Tamanho, QString::fromUtf8(campos[k].Rotulo), &lido)
            && lido != esperado[k])
            Registrar(campos[k].Mensagem, LinhaAtual, Campo(campos[k].Posicao, campos[k].Tamanho));
    }
    Brancos(189, 306, TNivel::Responsavel);
    Sequencia();
}

// ---- Storage ------------------------------------------------------------------------------------

bool TArqRetornoGuia::GravarGuias()
{
    m_progresso->MarcarEtapa(3);
    try {
        TEscopoTransacao transacao(Conexao());
        CarregarAguardando();
        for (int i = 0; i < Linhas.size(); ++i) {
            if (Cancelado())
                return false;
            TRegistroGuia registro;
            if (!LerRegistro(Linhas[i], i, registro))
                return false;
            m_registro = registro;
            if (registro.Tipo == 0) {
                LerResponsavel(registro);
            } else if (registro.Tipo == 10) {
                CarregarEmpresa(registro);
                TGuiaEmpresa& guia = GuiaEmpresa();
                if (!guia.GravarQuitacao() || !m_protocolo->GravarDataProcessamento(guia.CO_BARRAS, guia.DT_PROCESSAMENTO)
                    || !m_protocolo->ValidarPorCodigoBarras(guia.CO_BARRAS))
                    return false;
                ++GuiasGravadas;
                const QString inscricao = registro.Campo(3, 1) + registro.Campo(4, 14);
                if (!m_inscricoesGravadas.contains(inscricao)) {
                    m_inscricoesGravadas.insert(inscricao);
                    EmpresasGravadas << guia.Empresa().RazaoSocial.trimmed();
                    InscricoesGravadas << qMakePair(static_cast<int>(guia.Empresa().TipoInscricao),
                                                    guia.Empresa().Inscricao.trimmed().toLongLong());
                }
            } else if (registro.Tipo == 40) {
                CarregarTrabalhador(registro);
                if (!AtualizarVinculo())
                    return false;
            } else if (registro.Tipo == 42) {
                CarregarValores(registro);
                // Added or replaced: one prepared statement for every detail of the file.
                const TGuiaTrabalhador& detalhe = GuiaTrabalhador();
                Conexao().ExecPrepared(detalhe.ComandoGravarGuiaPreparado(), detalhe.ValoresGravados());
            }
            Avancar();
        }
        // The links move with the guides: one commit, or nothing at all.
        transacao.Confirmar();
    } catch (const EErro& erro) {
        Utilitarios().RegistrarErro(erro.Mensagem(), erro.NomeClasse());
        VinculosAtualizados.clear();
        GuiasGravadas = 0;
        EmpresasGravadas.clear();
        InscricoesGravadas.clear();
        m_inscricoesGravadas.clear();
        return false;
    }
    m_progresso->MarcarEtapa(7);
    return true;
}

TEmpresa& TArqRetornoGuia::EmpresaCadastrada(int tipo, qint64 inscricao)
{
    // A failed read is tried again by the next link, as a fresh one would be.
    if (!m_empresaCadastrada || tipo != m_tipoCadastrada || inscricao != m_inscricaoCadastrada
        || m_empresaCadastrada->CodigoMensagem == CodigoErroBanco) {
        m_empresaCadastrada = std::make_unique<TEmpresa>(&Conexao());
        m_empresaCadastrada->AbrirPorChave(tipo, inscricao);
        m_tipoCadastrada = tipo;
        m_inscricaoCadastrada = inscricao;
    }
    return *m_empresaCadastrada;
}

namespace {

QString ChaveAguardando(int tipo, qint64 inscricao, qint64 pis, TDateTime admissao, int categoria)
{
    return QString::number(tipo) + QLatin1Char('|') + QString::number(inscricao) + QLatin1Char('|')
        + TGuiaTrabalhador::ChaveTexto(pis, admissao, categoria);
}

}  // namespace

void TArqRetornoGuia::CarregarAguardando()
{
    // One read for the whole file: it carries thousands of links.
    m_aguardando.clear();
    auto dados = Conexao().OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
                       "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"));
    m_aguardando.reserve(dados->RecordCount());
    for (dados->First(); !dados->Eof(); dados->Next())
        m_aguardando.insert(ChaveAguardando(dados->Field(0).AsInteger(), dados->Field(1).AsInt64(),
                                            dados->Field(2).AsInt64(), dados->Field(4).AsDateTime(),
                                            dados->Field(3).AsInteger()));
}

bool TArqRetornoGuia::AtualizarVinculo()
{
    const TChaveVinculo chave = GuiaTrabalhador().Vinculo().Chave();
    if (!m_aguardando.remove(
            ChaveAguardando(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Admissao, chave.Categoria)))
        return true;
    // A database error raises and undoes the whole storage.
    Conexao().ExecPrepared(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE ")
                               + TChaveVinculo::CondicaoPreparada(),
                           chave.Valores());
    VinculosAtualizados << chave;
    return true;
}

QStringList TArqRetornoGuia::EmpresasComoNaArvore() const
{
    QHash<QString, int> vezes;
    for (const QString& nome : EmpresasGravadas)
        ++vezes[nome];
    QStringList nomes;
    for (qsizetype i = 0; i < EmpresasGravadas.size(); ++i) {
        const QString& nome = EmpresasGravadas.at(i);
        const auto [tipo, inscricao] = InscricoesGravadas.value(i);
        nomes << (vezes.value(nome) > 1 ? nome + QStringLiteral("  (") + Registro::InscricaoLegivel(tipo, inscricao)
                                              + QLatin1Char(')')
                                        : nome);
    }
    return nomes;
}

// ---- The job ------------------------------------------------------------------------------------

TTrabalhoRetornoGuia::TTrabalhoRetornoGuia(const QByteArray& conteudo)
    : m_arquivo(TArqGuia::GuiaProcessada)
{
    m_arquivo.DefinirConteudo(conteudo);
}

std::unique_ptr<TTrabalhoRetornoGuia> TTrabalhoRetornoGuia::DoArquivo(const QString& caminho)
{
    auto trabalho = std::make_unique<TTrabalhoRetornoGuia>(QByteArray());
    trabalho->m_arquivo.DefinirArquivo(caminho);
    return trabalho;
}

bool TTrabalhoRetornoGuia::Executar(TProgresso& progresso)
{
    return m_arquivo.Processar(progresso);
}
