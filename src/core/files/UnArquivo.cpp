#include "files/UnArquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "base/unArquivoEntrada.h"
#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unWindows1252.h"

namespace {

// Widths of the text columns of SFGTBG18_INCONSISTENCIA_ARQUIVO.
constexpr int LarguraRegistro = 10;
constexpr int LarguraConteudo = 70;
constexpr int LarguraInscricao = 20;
constexpr int LarguraNome = 70;
constexpr int LarguraPis = 20;
constexpr int LarguraCategoria = 10;

// A finding's text as its column can hold it: cut to the width, and every
// control character or character the code page lacks (the bytes
// Windows-1252 leaves undefined among them) shown as "?". A finding must
// never be refused by the database over the very content it reports.
QString Gravavel(const QString& texto, int largura)
{
    QString limpo = texto.left(largura);
    for (QChar& c : limpo) {
        const char16_t codigo = c.unicode();
        const bool controle = codigo < 0x20 || (codigo >= 0x7F && codigo <= 0x9F);
        if (controle || (Windows1252::Byte(c) == '?' && c != QLatin1Char('?')))
            c = QLatin1Char('?');
    }
    return limpo;
}

}  // namespace

TArquivo::TArquivo() : m_inconsistencia(std::make_unique<TInconsistencia>()) {}

TArquivo::TArquivo(TDBUtils* conexao) : TNegocio(conexao), m_inconsistencia(std::make_unique<TInconsistencia>()) {}

TArquivo::~TArquivo()
{
    Fechar();
}

bool TArquivo::ValidarCaminho(bool recusarAberto) const
{
    if (NomeArquivo.trimmed().isEmpty())
        return false;
    if (!QFileInfo(NomeArquivo).absoluteDir().exists())
        return false;
    return !(recusarAberto && Aberto);
}

TLimiteArquivo TArquivo::Limite(int tipoArquivo)
{
    // Lines as their sequence numbers count them; each of the longest record
    // of the kind and a CR LF.
    auto limite = [](qsizetype linhas, int registro) {
        return TLimiteArquivo{static_cast<qint64>(linhas) * (registro + 2), linhas};
    };
    switch (tipoArquivo) {
    case TiposArquivo::Folha:
        return limite(1000000, 360);  // no sequence number: a ceiling far above any payroll
    case TiposArquivo::CargaSaldo:
        return limite(999999, 160);  // six-digit sequence
    case TiposArquivo::Rescisorio:
        return limite(999999, 533);
    case TiposArquivo::ChaveIdentificacao:
        return limite(99999, 500);  // five-digit line number
    case TiposArquivo::Guias:
        return limite(999999, 533);  // six-digit sequence (the notice: 500 characters)
    default:
        return limite(1000000, 533);
    }
}

bool TArquivo::Recusar(int mensagem, const QString& conteudo)
{
    Linhas.clear();
    m_recusado = true;
    m_mensagemRecusa = mensagem;
    // A file read without a database (a plain look at its lines) only refuses.
    if (ComandoSql || Sistema::ConexaoAuxiliar || Sistema::Conexao)
        RegistrarInconsistencia(conteudo, QString(), 0, mensagem);
    return false;
}

bool TArquivo::RecusarGrande(qint64 tamanho, qint64 maximo)
{
    return Recusar(MensagemArquivoGrande, QStringLiteral("%1 bytes (máximo %2)").arg(tamanho).arg(maximo));
}

bool TArquivo::AbrirLeitura()
{
    m_recusado = false;
    if (!ValidarCaminho(true))
        return false;
    const TLimiteArquivo limite = Limite(TipoArquivo);
    const Entrada::TResultado aberto = Entrada::Abrir(m_arquivo, NomeArquivo, limite.Bytes);
    if (aberto.Recusa == Entrada::TRecusa::NaoRegular)
        return Recusar(MensagemArquivoNaoComum, NomeArquivo);
    if (aberto.Recusa == Entrada::TRecusa::Grande)
        return RecusarGrande(aberto.Tamanho, limite.Bytes);
    if (!aberto.Ok())
        return false;
    Modo = QLatin1Char('L');
    Aberto = true;
    Linhas.clear();
    try {
        if (!CarregarLinhas() && m_recusado) {
            Fechar();  // refused for its size: a finding is recorded
            return false;
        }
    } catch (const EAbortoSilencioso&) {
        throw;
    } catch (const EErro&) {
        Linhas.clear();  // the open stands; the reader finds no lines
    }
    return true;
}

bool TArquivo::CarregarLinhas()
{
    if (!Aberto)
        throw ENegocio(QStringLiteral("Arquivo não aberto para Leitura."));
    if (Modo != QLatin1Char('L'))
        throw ENegocio(QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));
    return CarregarAberto(m_arquivo);
}

bool TArquivo::CarregarAberto(QFile& arquivo)
{
    m_recusado = false;
    const TLimiteArquivo limite = Limite(TipoArquivo);
    // The file may have grown since it was opened.
    if (arquivo.size() > limite.Bytes)
        return RecusarGrande(arquivo.size(), limite.Bytes);
    // Read where the lines are asked for, not held: a file of the largest
    // size its kind admits is walked in a few megabytes.
    bool excedeu = false;
    Linhas = TLinhas::DeArquivo(arquivo, limite.Linhas, &excedeu);
    if (excedeu)
        return Recusar(MensagemArquivoLinhas, QStringLiteral("mais de %1 linhas").arg(limite.Linhas));
    return true;
}

bool TArquivo::CarregarConteudo(const QByteArray& conteudo)
{
    m_recusado = false;
    const TLimiteArquivo limite = Limite(TipoArquivo);
    if (conteudo.size() > limite.Bytes)
        return RecusarGrande(conteudo.size(), limite.Bytes);
    bool excedeu = false;
    Linhas = TLinhas::DeBytes(conteudo, limite.Linhas, &excedeu);
    if (excedeu)
        return Recusar(MensagemArquivoLinhas, QStringLiteral("mais de %1 linhas").arg(limite.Linhas));
    return true;
}

bool TArquivo::CarregarArquivo(const QString& caminho)
{
    Linhas.clear();
    m_recusado = false;
    const TLimiteArquivo limite = Limite(TipoArquivo);
    QFile arquivo;
    const Entrada::TResultado aberto = Entrada::Abrir(arquivo, caminho, limite.Bytes);
    switch (aberto.Recusa) {
    case Entrada::TRecusa::Nenhuma:
        break;
    case Entrada::TRecusa::NaoRegular:
        return Recusar(MensagemArquivoNaoComum, caminho);
    case Entrada::TRecusa::Grande:
        return RecusarGrande(aberto.Tamanho, limite.Bytes);
    default:
        return false;
    }
    try {
        return CarregarAberto(arquivo);
    } catch (const EAbortoSilencioso&) {
        throw;
    } catch (const EErro&) {
        Linhas.clear();
        return false;
    }
}

void TArquivo::Fechar()
{
    if (!Aberto)
        return;
    m_arquivo.close();
    Aberto = false;
}

bool TArquivo::ExcluirInconsistencias()
{
    return m_inconsistencia->ExcluirTipo(TipoArquivo);
}

TArquivo::TRodada::TRodada(TArquivo& arquivo, std::function<bool()> cancelado)
    : m_arquivo(arquivo), m_cancelado(std::move(cancelado))
{
    if (m_arquivo.m_gravacaoEmUso && !m_arquivo.m_gravacao) {
        m_daOutra = true;
        return;
    }
    m_arquivo.m_gravacao.reset();
    m_arquivo.m_gravacaoEmUso = nullptr;
    TDBUtils* conexao = m_arquivo.ComandoSql ? m_arquivo.ComandoSql : Sistema::ConexaoAuxiliar;
    // A connection already inside a transaction is some caller's: the
    // findings then go one by one, as they always could.
    if (conexao && !conexao->InTransaction()) {
        try {
            m_arquivo.m_gravacao = std::make_unique<TGravacaoInconsistencias>(*conexao, m_arquivo.TipoArquivo);
            m_arquivo.m_gravacaoEmUso = m_arquivo.m_gravacao.get();
            return;
        } catch (const EErro&) {
            // Logged by the access layer; the run records as it can.
        }
    }
    m_arquivo.ExcluirInconsistencias();
}

TArquivo::TRodada::~TRodada()
{
    if (m_daOutra)
        return;
    std::unique_ptr<TGravacaoInconsistencias> gravacao = std::move(m_arquivo.m_gravacao);
    m_arquivo.m_gravacaoEmUso = nullptr;
    if (!gravacao)
        return;
    bool cancelado = false;
    try {
        cancelado = m_cancelado && m_cancelado();
    } catch (...) {
    }
    if (cancelado)
        gravacao->Desfazer();
    else
        gravacao->Concluir();
}

int TArquivo::InconsistenciasRegistradas() const
{
    return m_gravacaoEmUso ? m_gravacaoEmUso->Registradas() + m_gravacaoEmUso->Excedentes() : 0;
}

void TArquivo::RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                       const QString& tipoInscricaoResponsavel,
                                       const QString& inscricaoResponsavel, const QString& nomeResponsavel,
                                       const QString& tipoInscricaoEmpresa, const QString& inscricaoEmpresa,
                                       const QString& nomeEmpresa, const QString& pis, const QString& categoria,
                                       const QString& admissao, const QString& nomeEmpregado)
{
    TInconsistencia& registroInc = *m_inconsistencia;
    registroInc.Limpar();
    registroInc.TipoArquivo = TipoArquivo;
    registroInc.Mensagem = mensagem;
    registroInc.Conteudo = Gravavel(conteudo, LarguraConteudo);
    registroInc.Registro = Gravavel(registro, LarguraRegistro);
    registroInc.LinhaErro = linha;
    registroInc.TipoInscricaoResponsavel = Gravavel(tipoInscricaoResponsavel, LarguraInscricao);
    registroInc.InscricaoResponsavel = Gravavel(inscricaoResponsavel, LarguraInscricao);
    registroInc.NomeResponsavel = Gravavel(nomeResponsavel.trimmed(), LarguraNome);
    registroInc.TipoInscricaoEmpresa = Gravavel(tipoInscricaoEmpresa, LarguraInscricao);
    registroInc.InscricaoEmpresa = Gravavel(inscricaoEmpresa, LarguraInscricao);
    registroInc.NomeEmpresa = Gravavel(nomeEmpresa.trimmed(), LarguraNome);
    registroInc.PIS = Gravavel(pis, LarguraPis);
    registroInc.Categoria = Gravavel(categoria, LarguraCategoria);
    registroInc.Admissao = admissao;  // a date that does not read is stored as Null
    registroInc.NomeEmpregado = Gravavel(nomeEmpregado.trimmed(), LarguraNome);

    // A statement the run names for some findings (inside its own
    // transaction, to be undone with it) takes them from the run's findings.
    const bool daRodada = m_gravacaoEmUso && (!ComandoSql || ComandoSql == &m_gravacaoEmUso->Conexao());
    const int resultado = daRodada ? m_gravacaoEmUso->Gravar(registroInc) : registroInc.Gravar(ComandoSql);
    CodigoMensagem = QString::number(mensagem).rightJustified(4, QLatin1Char('0'));
    if (resultado == TInconsistencia::MensagemInexistente) {
        CodigoMensagem = QStringLiteral("0396");
        throw EAbortoSilencioso(CodigoMensagem);
    }
    // A finding that could not be stored ends the run as a database error:
    // the file must not pass as having fewer problems than it has. The
    // failed statement is already in the log; this names the finding.
    if (resultado != TInconsistencia::GravadoComSucesso) {
        CodigoMensagem = CodigoErroBanco;
        throw EBancoDados(QStringLiteral("Inconsistência não gravada (arquivo %1, mensagem %2, registro '%3', linha %4): %5")
                              .arg(TipoArquivo)
                              .arg(mensagem)
                              .arg(registroInc.Registro)
                              .arg(linha)
                              .arg(registroInc.Conteudo.trimmed()));
    }
}

bool TArquivo::Processar()
{
    throw ENegocio(QStringLiteral("Processar não se aplica a este arquivo."));
}

bool TArquivo::ProcessarCom(TProgresso& progresso)
{
    Progresso = &progresso;
    const bool sucesso = Processar();
    Progresso = nullptr;
    return sucesso;
}

TProgresso& TArquivo::Gauge()
{
    static TProgressoNulo nenhum;
    return Progresso ? *Progresso : static_cast<TProgresso&>(nenhum);
}

bool TArquivo::Executar()
{
    throw ENegocio(QStringLiteral("Executar não se aplica a este arquivo."));
}

bool TArquivo::SalvarLinhas(const QString& caminho) const
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    Privado::Restringir(arquivo);
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        QByteArray bytes = Linhas.Bytes(i);
        bytes.append("\r\n", 2);
        if (arquivo.write(bytes) != bytes.size()) {
            arquivo.cancelWriting();
            return false;
        }
    }
    return arquivo.commit();
}

TLinhas TArquivo::DividirLinhas(const QByteArray& bytes)
{
    return TLinhas::DeBytes(bytes);
}

QString TArquivo::Campo(const QString& linha, int posicao, int tamanho)
{
    if (posicao < 1 || tamanho <= 0 || posicao > linha.size())
        return QString();
    return linha.mid(posicao - 1, tamanho);
}

void TArquivo::Registrar(int mensagem, int linha, const QString& conteudo)
{
    RegistrarInconsistencia(conteudo, QString(), linha, mensagem);
}

void TArquivo::Registrar(const QString& codigo, const QString& conteudo)
{
    const int mensagem = codigo.toInt();
    Registrar(mensagem > 0 ? mensagem : CodigoErroBanco.toInt(), LinhaAtual, conteudo);
}

bool TArquivo::Regra(bool valido, const QString& codigo, const QString& conteudo)
{
    if (!valido)
        Registrar(codigo, conteudo);
    return valido;
}

void TArquivo::RegistrarDoIndice(const QString& conteudo, const QString& tipoRegistro, int linha, int mensagem,
                                 const TRegRegistro& cabecalho, const TRegRegistro& registro, bool trabalhador)
{
    RegistrarInconsistencia(conteudo, tipoRegistro, linha, mensagem, cabecalho.TipoInscricao, cabecalho.Inscricao,
                            cabecalho.Nome, registro.TipoInscricao, registro.Inscricao, registro.Nome,
                            trabalhador ? registro.PIS : QString(), trabalhador ? registro.Categoria : QString(),
                            trabalhador ? registro.Admissao : QString(),
                            trabalhador ? registro.NomeEmpregado : QString());
}
