#include "maintenance/unBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "base/unArquivoEntrada.h"
#include "base/unArquivoPrivado.h"
#include "base/unErros.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "base/unWindows1252.h"
#include "business/UnInconsistencia.h"
#include "files/unProgresso.h"
#include "maintenance/unArquivoZip.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTransacao.h"
#include "registry/unVinculo.h"

namespace {

// Export and insertion order; deletion runs backwards.
const QStringList TodasTabelas = {
    QStringLiteral("SFGTBG02_EMPRESA"),
    QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"),
    QStringLiteral("SFGTBG03_EMPREGADO"),
    QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
    QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
    QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
    QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
    QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
    QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),
    QStringLiteral("SFGTBG13_PROTOCOLO"),
    QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),
    QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
    QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
    QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"),
    QStringLiteral("SFGTBT15_DIA_UTIL"),
    QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"),
    QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"),
    QStringLiteral("SFGTBT18_INDICE_PRORATA"),
    QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA"),
    QStringLiteral("SFGTBG30_REPOSICAO_VAGA"),
    QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO"),
    QStringLiteral("SFGTBG20_EMPRESA_HMLGO"),
    QStringLiteral("SFGTBG21_EMPREGADO_HMLGO"),
};
constexpr int TabelasVersaoAntiga = 21;

const QString TabelaConsignados = QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA");
const QString TabelaInconsistencias = QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO");

// Engine type codes of RDB$FIELDS.RDB$FIELD_TYPE.
constexpr int TipoData = 12;
constexpr int TipoHora = 13;
constexpr int TipoTexto = 14;
constexpr int TipoTextoVariavel = 37;
constexpr int TipoMomento = 35;

bool EhTexto(int tipo) { return tipo == TipoTexto || tipo == TipoTextoVariavel; }

// Older column names, per table, and their current names.
QString NomeAtual(const QString& tabela, const QString& coluna)
{
    static const QHash<QString, QString> vinculo = {
        {QStringLiteral("DT_INCO_AVISO_PRVO"), QStringLiteral("DT_INICIO_AVISO_PRVO")}};
    static const QHash<QString, QString> rescisao = {
        {QStringLiteral("VR_REMUNERACAO_ANTERIOR_RESCISAO"), QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")},
        {QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RESCISAO"), QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")}};
    static const QHash<QString, QString> inconsistencia = {
        {QStringLiteral("CO_TIPO_INSCRICAO_RSPNL_INCONSISTENCIA"), QStringLiteral("NU_TIPO_INSCRICAO_RSPNL_INCNA")},
        {QStringLiteral("CO_INSCRICAO_RSPNL_INCONSISTENCIA"), QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")},
        {QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCONSISTENCIA"), QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA")},
        {QStringLiteral("CO_TIPO_INSCRICAO_EMPRESA_INCONSISTENCIA"), QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")},
        {QStringLiteral("CO_INSCRICAO_INCONSISTENCIA"), QStringLiteral("NU_INSCRICAO_EMPRESA")}};
    static const QHash<QString, QString> indiceRescisoria = {
        {QStringLiteral("DT_RECOLHIMENTO_INDICE_RESCISORIA"), QStringLiteral("DT_RCLTO_INDICE_RESCISORIA")}};
    static const QHash<QString, QString> indiceSimplificado = {
        {QStringLiteral("IN_SIMPLIFICADO_1_OPCAO_ATE_0971"), QStringLiteral("IN_SMPLO_1_OPCAO_ATE_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_2_OPCAO_ATE_0971"), QStringLiteral("IN_SMPLO_2_OPCAO_ATE_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_1_OPCAO_MAIOR_0971"), QStringLiteral("IN_SMPLO_1_OPCAO_MAIOR_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_2_OPCAO_MAIOR_0971"), QStringLiteral("IN_SMPLO_2_OPCAO_MAIOR_0971")}};
    static const QHash<QString, const QHash<QString, QString>*> porTabela = {
        {QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), &vinculo},
        {QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), &rescisao},
        {QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"), &rescisao},
        {TabelaInconsistencias, &inconsistencia},
        {QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"), &indiceRescisoria},
        {QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"), &indiceSimplificado}};
    const auto nomes = porTabela.value(tabela);
    return nomes ? nomes->value(coluna, coluna) : coluna;
}

// Leading values of the index and business-day tables that the older layout
// wrote as day numbers.
int DiasIniciais(const QString& tabela)
{
    if (tabela == QLatin1String("SFGTBT15_DIA_UTIL"))
        return 1;
    if (tabela == QLatin1String("SFGTBT17_INDICE_SIMPLIFICADO") || tabela == QLatin1String("SFGTBT18_INDICE_PRORATA"))
        return 2;
    if (tabela == QLatin1String("SFGTBT16_INDICE_GUIA_RESCISORIA"))
        return 3;
    return 0;
}

// "2004-01-16" -> "01/16/2004"
QString DataArquivo(const QString& iso)
{
    return iso.mid(5, 2) + QLatin1Char('/') + iso.mid(8, 2) + QLatin1Char('/') + iso.left(4);
}

// "10:11:12.0000" -> "10:11:12"; a fraction is kept when it is not zero.
QString HoraArquivo(const QString& texto)
{
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return texto;
    const QString fracao = texto.mid(ponto + 1);
    return fracao.count(QLatin1Char('0')) == fracao.size() ? texto.left(ponto) : texto;
}

// A table file of the archive, opened for reading as a stream.
void AbrirTabela(QFile& arquivo, const QString& caminho)
{
    const Entrada::TResultado aberto = Entrada::Abrir(arquivo, caminho);
    if (!aberto.Ok())
        throw EErro(aberto.Erro);
}

// The files of an archive extracted into a folder.
class TFontePasta : public TFonteBackup {
public:
    explicit TFontePasta(const QString& pasta) : m_pasta(pasta) {}
    bool Existe(const QString& nome) const override { return QFileInfo::exists(m_pasta.filePath(nome)); }
    std::unique_ptr<QIODevice> Abrir(const QString& nome) override
    {
        auto arquivo = std::make_unique<QFile>();
        AbrirTabela(*arquivo, m_pasta.filePath(nome));
        return arquivo;
    }
    QString Falha(const QIODevice& arquivo) const override
    {
        const auto* f = dynamic_cast<const QFile*>(&arquivo);
        return f && f->error() != QFileDevice::NoError ? f->errorString() : QString();
    }

private:
    QDir m_pasta;
};

// The entries of an archive, read where they are.
class TFonteZip : public TFonteBackup {
public:
    explicit TFonteZip(Zip::TLeitura& arquivo) : m_arquivo(arquivo) {}
    bool Existe(const QString& nome) const override { return m_arquivo.Contem(nome); }
    std::unique_ptr<QIODevice> Abrir(const QString& nome) override
    {
        QString erro;
        std::unique_ptr<QIODevice> entrada = m_arquivo.Entrada(nome, erro);
        if (!entrada)
            throw EErro(erro);
        return entrada;
    }
    QString Falha(const QIODevice& arquivo) const override { return Zip::TLeitura::Falha(arquivo); }

private:
    Zip::TLeitura& m_arquivo;
};

// The auxiliary connection pointed at the restore's own for as long as the
// validation runs, so that its inconsistency records join the restore's
// transaction and go with it when it is rolled back.
class TAuxiliarNaTransacao {
public:
    explicit TAuxiliarNaTransacao(TDBUtils& conexao) : m_anterior(Sistema::ConexaoAuxiliar)
    {
        Sistema::ConexaoAuxiliar = &conexao;
    }
    ~TAuxiliarNaTransacao() { Sistema::ConexaoAuxiliar = m_anterior; }
    TAuxiliarNaTransacao(const TAuxiliarNaTransacao&) = delete;
    TAuxiliarNaTransacao& operator=(const TAuxiliarNaTransacao&) = delete;

private:
    TDBUtils* m_anterior;
};

}  // namespace

TBackup::TBackup(TDBUtils& conexao, TProgresso* progresso) : m_conexao(conexao), m_progresso(progresso)
{
    DefinirTabelas(false);
}

TBackup::~TBackup() = default;

void TBackup::DefinirTabelas(bool versaoAntiga)
{
    m_tabelas = versaoAntiga ? TodasTabelas.mid(0, TabelasVersaoAntiga) : TodasTabelas;
}

QStringList TBackup::NomesPermitidos()
{
    QStringList nomes = {ArquivoVersao};
    for (const QString& tabela : TodasTabelas)
        nomes << tabela + QStringLiteral(".txt");
    return nomes;
}

QString TBackup::PastaBackup()
{
    return Sistema::PastaDalk() + QStringLiteral("Backup/");
}

QString TBackup::PastaTrabalho() const
{
    return m_pastaTrabalho.isEmpty() ? Sistema::PastaTemp() : m_pastaTrabalho;
}

QString TBackup::NomeProposto(const QDateTime& momento)
{
    return QStringLiteral("RUVO_db_") + momento.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".zip");
}

QString TBackup::NomeCopiaAnterior(const QDateTime& momento)
{
    return QStringLiteral("RUVO_db_antes_da_restauracao_") + momento.toString(QStringLiteral("yyyyMMddHHmmss"))
           + QStringLiteral(".zip");
}

QString TBackup::PastaExtraida() const
{
    return m_execucao ? m_execucao->Caminho() : QString();
}

bool TBackup::Falhar(const QString& motivo)
{
    m_erro = motivo;
    return false;
}

void TBackup::Avancar()
{
    if (m_progresso)
        m_progresso->AvancarProgresso();
}

bool TBackup::LimparTemporarios(const QString& pasta)
{
    const QDir dir(pasta);
    QFile::remove(dir.filePath(ArquivoVersao));
    bool resultado = true;
    for (const QString& tabela : m_tabelas) {
        const QString caminho = dir.filePath(tabela + QStringLiteral(".txt"));
        resultado = !QFileInfo::exists(caminho) || QFile::remove(caminho);
    }
    return resultado;
}

bool TBackup::GravarVersao(const QString& pasta)
{
    QSaveFile arquivo(QDir(pasta).filePath(ArquivoVersao));
    if (!arquivo.open(QIODevice::WriteOnly))
        return Falhar(Privado::FalhaGravacao(arquivo, arquivo.fileName()));
    Privado::Restringir(arquivo);
    arquivo.write(Windows1252::Codificar(Utilitarios().VersionText(true)) + "\r\n");
    if (!arquivo.commit())
        return Falhar(Privado::FalhaGravacao(arquivo, arquivo.fileName()));
    return true;
}

bool TBackup::LerArquivoVersao(TFonteBackup& fonte)
{
    Versao.clear();
    LinhaVersao.clear();
    MesmaVersao = false;
    if (!fonte.Existe(ArquivoVersao))
        return Falhar(QStringLiteral("o backup não tem o arquivo ") + ArquivoVersao);
    std::unique_ptr<QIODevice> arquivo;
    try {
        arquivo = fonte.Abrir(ArquivoVersao);
    } catch (const EErro& e) {
        return Falhar(e.Mensagem());
    }
    LinhaVersao = Windows1252::Decodificar(arquivo->readLine(1024)).trimmed();
    if (LinhaVersao.isEmpty())
        return Falhar(QStringLiteral("o arquivo ") + ArquivoVersao + QStringLiteral(" está vazio"));
    Versao = LinhaVersao.left(6);
    return true;
}

bool TBackup::LerVersao(const QString& pasta, int modo)
{
    TFontePasta fonte(pasta);
    return LerVersao(fonte, modo);
}

bool TBackup::LerVersao(TFonteBackup& fonte, int modo)
{
    if (!LerArquivoVersao(fonte))
        return false;
    if (modo != 0)
        return true;
    // Same version: the whole line, version date included, as this program writes it.
    MesmaVersao = LinhaVersao == Utilitarios().VersionText(true).trimmed();
    if (!MesmaVersao)
        Validar = Utilitarios().ShowMessage(QStringLiteral("990477"), TTipoMensagem::Confirmacao,
                                            {TBotao::Sim, TBotao::Nao}, TBotao::Sim)
                  == TBotao::Sim;
    return true;
}

QStringList TBackup::TabelasFaltando(const QString& pasta) const
{
    return TabelasFaltando(TFontePasta(pasta));
}

QStringList TBackup::TabelasFaltando(const TFonteBackup& fonte) const
{
    bool numero = false;
    const int versao = QString(Versao).remove(QLatin1Char('.')).trimmed().toInt(&numero);
    QStringList faltando;
    for (const QString& tabela : TodasTabelas) {
        // An archive made before the loan contracts existed has no file for them.
        if (tabela == TabelaConsignados && numero && versao < 207)
            continue;
        if (!fonte.Existe(tabela + QStringLiteral(".txt")))
            faltando << tabela;
    }
    return faltando;
}

bool TBackup::VersaoAntigaAceita() const
{
    // The older layout is that of the 1.x versions; an archive of this
    // program's layout cannot be read by its conversion.
    const QString numero = LinhaVersao.section(QLatin1Char(' '), 0, 0);
    const std::optional<int> comparacao = CompararVersoes(numero, QStringLiteral("2.0"));
    return comparacao && *comparacao < 0;
}

const QList<TBackup::TColuna>& TBackup::Colunas(const QString& tabela)
{
    auto existente = m_colunas.constFind(tabela);
    if (existente != m_colunas.constEnd())
        return *existente;
    auto dados = m_conexao.OpenQuery(
        QStringLiteral("SELECT RF.RDB$FIELD_NAME AS CAMPO, F.RDB$FIELD_TYPE AS TIPO "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = ")
        + Sql::Texto(tabela)
        + QStringLiteral(" AND F.RDB$COMPUTED_BLR IS NULL AND F.RDB$DIMENSIONS IS NULL AND F.RDB$FIELD_TYPE <> 261 "
                         "ORDER BY RF.RDB$FIELD_POSITION"));
    QList<TColuna> colunas;
    for (dados->First(); !dados->Eof(); dados->Next())
        colunas << TColuna{dados->Field(0).AsString().trimmed(), dados->Field(1).AsInteger()};
    if (colunas.isEmpty())
        throw EErro(QStringLiteral("tabela sem colunas no catálogo: ") + tabela);
    return *m_colunas.insert(tabela, colunas);
}

// ---- Backup -------------------------------------------------------------------

void TBackup::ExportarTabela(const QString& tabela, const QString& caminho)
{
    const QList<TColuna>& colunas = Colunas(tabela);
    QStringList nomes;
    QStringList selecao;
    for (const TColuna& coluna : colunas) {
        nomes << coluna.Nome;
        // Everything but text is read as the engine writes it, so that
        // amounts keep every digit and moments their fractions.
        selecao << (EhTexto(coluna.Tipo) ? coluna.Nome
                                         : QStringLiteral("CAST(%1 AS VARCHAR(60)) AS %1").arg(coluna.Nome));
    }
    auto dados = m_conexao.OpenQuery(QStringLiteral("SELECT ") + selecao.join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM ") + tabela);
    const QString cabeca = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (")
                           + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EErro(Privado::FalhaGravacao(arquivo, caminho));
    Privado::Restringir(arquivo);
    for (dados->First(); !dados->Eof(); dados->Next()) {
        QStringList valores;
        for (int i = 0; i < colunas.size(); ++i) {
            const TCampo campo = dados->Field(i);
            if (campo.IsNull()) {
                valores << QStringLiteral("NULL");
                continue;
            }
            const QString texto = campo.Valor().toString();
            switch (colunas.at(i).Tipo) {
            case TipoTexto:
            case TipoTextoVariavel:
                valores << Sql::Texto(texto);
                break;
            case TipoData:
                valores << QLatin1Char('\'') + DataArquivo(texto.trimmed()) + QLatin1Char('\'');
                break;
            case TipoHora:
                valores << QLatin1Char('\'') + HoraArquivo(texto.trimmed()) + QLatin1Char('\'');
                break;
            case TipoMomento:
                valores << QLatin1Char('\'') + DataArquivo(texto.trimmed().left(10)) + QLatin1Char(' ')
                               + HoraArquivo(texto.trimmed().mid(11)) + QLatin1Char('\'');
                break;
            default:
                valores << texto.trimmed();
            }
        }
        const QByteArray linha =
            Windows1252::Codificar(cabeca + valores.join(QStringLiteral(", ")) + QStringLiteral(");")) + "\r\n";
        if (arquivo.write(linha) != linha.size())
            throw EErro(Privado::FalhaGravacao(arquivo, caminho));
    }
    if (!arquivo.commit())
        throw EErro(Privado::FalhaGravacao(arquivo, caminho));
}

bool TBackup::ExportarTabelas(const QString& pasta)
{
    m_erro.clear();
    if (!QDir(pasta).exists())
        return Falhar(QStringLiteral("pasta de trabalho inexistente: ") + pasta);
    if (!GravarVersao(pasta))
        return false;
    if (m_progresso)
        m_progresso->DefinirMaximo(static_cast<int>(m_tabelas.size()));
    try {
        // One read-only pass, so that every table is seen at the same moment.
        TEscopoTransacao leitura(m_conexao);
        for (const QString& tabela : m_tabelas) {
            ExportarTabela(tabela, QDir(pasta).filePath(tabela + QStringLiteral(".txt")));
            Avancar();
        }
        leitura.Confirmar();
    } catch (const std::exception& e) {
        Utilitarios().RegistrarErro(e);
        return Falhar(QString::fromStdString(e.what()));
    }
    return true;
}

QString TBackup::GerarBackup(const QString& destino)
{
    return Gerar(destino, nullptr);
}

QString TBackup::Gerar(const QString& destino, QString* gravadoEm)
{
    m_erro.clear();
    DefinirTabelas(false);
    // A folder of this run only: two backups side by side never mix tables.
    const TPastaExecucao execucao(QStringLiteral("backup"), m_pastaTrabalho);
    if (!execucao.Valida()) {
        Falhar(execucao.Erro());
        return QStringLiteral("0227");
    }
    if (!m_conexao.Connected())
        return QString();
    const QString pasta = execucao.Caminho();
    QStringList arquivos = {QDir(pasta).filePath(ArquivoVersao)};
    for (const QString& tabela : m_tabelas)
        arquivos << QDir(pasta).filePath(tabela + QStringLiteral(".txt"));
    bool ok = ExportarTabelas(pasta);
    if (ok) {
        if (AoCompactar)
            AoCompactar();
        QString erroZip;
        // Written beside the destination and put in its place only when
        // whole and readable: a failure leaves an earlier archive there.
        ok = Zip::Compactar(destino, arquivos, QLatin1String(SenhaBackup), erroZip, gravadoEm) || Falhar(erroZip);
    }
    if (ok)
        return QStringLiteral("0252");
    Utilitarios().RegistrarErro(m_erro, QStringLiteral("TBackup"));
    return QStringLiteral("0107");
}

// ---- Current restore ----------------------------------------------------------

bool TBackup::EstruturaAlterada(const QString& tabela, const QStringList& colunasArquivo)
{
    const QSet<QString> doArquivo(colunasArquivo.cbegin(), colunasArquivo.cend());
    for (const TColuna& coluna : Colunas(tabela)) {
        if (!doArquivo.contains(coluna.Nome))
            return true;
    }
    return false;
}

void TBackup::InserirArquivo(const QString& tabela, TFonteBackup& fonte, QStringList& primeirasColunas)
{
    QHash<QString, QString> permitidas;  // as read -> as the catalogue names it
    QHash<QString, int> tipos;
    for (const TColuna& coluna : Colunas(tabela)) {
        permitidas.insert(coluna.Nome, coluna.Nome);
        tipos.insert(coluna.Nome, coluna.Tipo);
    }
    // Each row by one statement prepared for the table's columns, its values
    // bound as the texts the file holds: a column that is not text takes
    // its value through the engine's own conversion of that text, exactly
    // as the literal in the file would have been converted.
    QHash<QString, QString> comandos;  // column list -> prepared statement
    const auto comando = [&](const QStringList& colunas) -> const QString& {
        const QString chave = colunas.join(QLatin1Char(','));
        auto feito = comandos.constFind(chave);
        if (feito == comandos.constEnd()) {
            QStringList marcas;
            for (const QString& coluna : colunas)
                marcas << (EhTexto(tipos.value(coluna)) ? QStringLiteral("?") : QStringLiteral("CAST(? AS VARCHAR(100))"));
            feito = comandos.insert(chave, QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (")
                                               + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                               + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        return *feito;
    };
    const std::unique_ptr<QIODevice> arquivo = fonte.Abrir(tabela + QStringLiteral(".txt"));
    Backup::TLeitorArquivoInsercoes leitor(*arquivo);
    Backup::TInsercao insercao;
    bool primeira = true;
    while (leitor.Proxima(insercao)) {
        if (insercao.Tabela != tabela)
            throw EErro(tabela + QStringLiteral(": instrução para outra tabela (") + insercao.Tabela.left(40)
                        + QStringLiteral(") na linha ") + QString::number(leitor.Linha()));
        QSet<QString> vistas;
        QStringList colunas;
        for (const QString& coluna : insercao.Colunas) {
            const auto nome = permitidas.constFind(coluna);
            if (nome == permitidas.constEnd() || vistas.contains(coluna))
                throw EErro(tabela + QStringLiteral(": coluna desconhecida ou repetida (") + coluna.left(40)
                            + QStringLiteral(") na linha ") + QString::number(leitor.Linha()));
            vistas.insert(coluna);
            colunas << *nome;
        }
        QVariantList valores;
        for (const Backup::TValor& valor : insercao.Valores)
            valores << (valor.Tipo == Backup::TValor::TTipo::Nulo ? QVariant() : Sql::Valor::Texto(valor.Conteudo));
        m_conexao.ExecPrepared(comando(colunas), valores);
        if (primeira)
            primeirasColunas = colunas;
        primeira = false;
    }
    if (!leitor.Erro().isEmpty())
        throw EErro(tabela + QStringLiteral(": ") + leitor.Erro());
    // A stream that stopped short is no end of the table.
    const QString falha = fonte.Falha(*arquivo);
    if (!falha.isEmpty())
        throw EErro(tabela + QStringLiteral(": ") + falha);
}

void TBackup::AvancarGeradores()
{
    // Keys handed out after the restore must not collide with restored rows.
    struct TGerador {
        const char* Nome;
        const char* Tabela;
        const char* Coluna;
    };
    static const TGerador geradores[] = {
        {"GEN_SFGTBG18_ARQUIVO_ID", "SFGTBG18_INCONSISTENCIA_ARQUIVO", "NU_INCONSISTENCIA"},
        {"S_SFGTBG19_RESPONSAVEL_HMLGO", "SFGTBG19_RESPONSAVEL_HMLGO", "NU_IDENTIFICADOR_ARQUIVO"},
    };
    for (const TGerador& g : geradores) {
        if (!m_tabelas.contains(QLatin1String(g.Tabela)))
            continue;
        auto maximo = m_conexao.OpenQuery(QStringLiteral("SELECT COALESCE(MAX(%1), 0) AS MAIOR, GEN_ID(%2, 0) AS ATUAL "
                                                         "FROM %3")
                                              .arg(QLatin1String(g.Coluna), QLatin1String(g.Nome),
                                                   QLatin1String(g.Tabela)));
        const qint64 falta = maximo->Field(0).AsInt64() - maximo->Field(1).AsInt64();
        if (falta > 0)
            m_conexao.OpenQuery(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                                    .arg(QLatin1String(g.Nome), Sql::Inteiro(falta)));
    }
}

void TBackup::ValidarRestaurados()
{
    const TAuxiliarNaTransacao auxiliar(m_conexao);
    TInconsistencia inconsistencias(&m_conexao);
    if (!inconsistencias.ExcluirTipo(3))
        throw EErro(QStringLiteral("não foi possível excluir as inconsistências de validação"));
    TVinculo vinculos(&m_conexao);
    if (!vinculos.CarregarTodos()) {
        if (vinculos.CodigoMensagem == CodigoErroBanco)
            throw EErro(QStringLiteral("não foi possível ler os vínculos restaurados"));
        return;  // no links
    }
    vinculos.ValidarVinculos(true);
    HouveInconsistencia = vinculos.HouveInconsistencia;
}

bool TBackup::RestaurarTabelas(const QString& pasta)
{
    m_erro.clear();
    if (!QDir(pasta).exists())
        return Falhar(QStringLiteral("pasta de trabalho inexistente: ") + pasta);
    TFontePasta fonte(pasta);
    return RestaurarTabelas(fonte);
}

bool TBackup::RestaurarTabelas(TFonteBackup& fonte)
{
    m_erro.clear();
    EstruturaMudou = false;
    HouveInconsistencia = false;
    ArquivoFaltando = false;
    for (const QString& tabela : m_tabelas)
        ArquivoFaltando = ArquivoFaltando || !fonte.Existe(tabela + QStringLiteral(".txt"));
    // Every table is emptied: an archive lacking a table's file would wipe
    // that table (one holding only the version file, the whole register).
    const QStringList faltando = TabelasFaltando(fonte);
    if (!faltando.isEmpty())
        return Falhar(QStringLiteral("faltam no backup os arquivos das tabelas ") + faltando.join(QStringLiteral(", ")));
    if (m_progresso)
        m_progresso->DefinirMaximo(static_cast<int>(m_tabelas.size()) + 1);
    try {
        TEscopoTransacao transacao(m_conexao);
        for (qsizetype i = m_tabelas.size() - 1; i >= 0; --i)
            m_conexao.ExecSQL(QStringLiteral("DELETE FROM ") + m_tabelas.at(i));
        for (const QString& tabela : m_tabelas) {
            Avancar();
            if (m_progresso && m_progresso->Cancelado())
                return Falhar(QStringLiteral("restauração cancelada"));
            if (tabela == TabelaConsignados) {
                bool numero = false;
                const int versao = QString(Versao).remove(QLatin1Char('.')).trimmed().toInt(&numero);
                if (!numero)
                    throw EErro(QStringLiteral("versão do backup inválida: ") + Versao);
                if (versao < 207)
                    continue;
            }
            if (!fonte.Existe(tabela + QStringLiteral(".txt")))
                continue;
            QStringList primeirasColunas;
            InserirArquivo(tabela, fonte, primeirasColunas);
            if (!ArquivoFaltando && !primeirasColunas.isEmpty() && EstruturaAlterada(tabela, primeirasColunas)) {
                EstruturaMudou = true;
                return Falhar(QStringLiteral("a estrutura da tabela mudou: ") + tabela);
            }
        }
        AvancarGeradores();
        if (!MesmaVersao) {
            if (Validar) {
                ValidarRestaurados();
            } else {
                m_conexao.ExecSQL(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S'"));
                TVinculo::RetirarInconsistentesDoMovimento(&m_conexao);
            }
        }
        TAtualizacaoBanco(m_conexao).RepararIndicadores();
        transacao.Confirmar();
        Avancar();
    } catch (const std::exception& e) {
        Utilitarios().RegistrarErro(e);
        return Falhar(QString::fromStdString(e.what()));
    }
    return true;
}

// ---- Older-layout restore -----------------------------------------------------

void TBackup::InserirArquivoAntigo(const QString& tabela, TFonteBackup& fonte)
{
    const std::unique_ptr<QIODevice> dispositivo = fonte.Abrir(tabela + QStringLiteral(".txt"));
    QIODevice& arquivo = *dispositivo;
    Backup::TLeitorLinhas leitor(arquivo, Backup::TLeitorArquivoInsercoes::MaximoInstrucao);
    QByteArray bruta;
    if (!leitor.Proxima(bruta)) {
        if (!leitor.Erro().isEmpty())
            throw EErro(tabela + QStringLiteral(": ") + leitor.Erro());
        return;
    }
    const QString primeira = Windows1252::Decodificar(bruta);
    if (primeira.trimmed().isEmpty()) {
        // Only blank lines may follow: a file without its column line is empty.
        while (leitor.Proxima(bruta)) {
            if (!bruta.trimmed().isEmpty())
                throw EErro(tabela + QStringLiteral(": linha de colunas em branco"));
        }
        if (!leitor.Erro().isEmpty())
            throw EErro(tabela + QStringLiteral(": ") + leitor.Erro());
        return;
    }
    QSet<QString> permitidas;
    for (const TColuna& coluna : Colunas(tabela))
        permitidas.insert(coluna.Nome);
    const bool inconsistencias = tabela == TabelaInconsistencias;
    QStringList colunas;
    QSet<int> posicoesData;
    for (QString coluna : primeira.split(QLatin1Char(','))) {
        coluna = NomeAtual(tabela, coluna.remove(QLatin1Char('\'')).trimmed().toUpper());
        if (!permitidas.contains(coluna) || colunas.contains(coluna))
            throw EErro(tabela + QStringLiteral(": coluna desconhecida ou repetida (") + coluna.left(40) + QLatin1Char(')'));
        if (!inconsistencias && coluna.contains(QLatin1String("DT_")))
            posicoesData.insert(static_cast<int>(colunas.size()));
        colunas << coluna;
    }
    const int diasIniciais = DiasIniciais(tabela);
    const QString cabeca = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (")
                           + (inconsistencias ? QStringLiteral("NU_INCONSISTENCIA, ") : QString())
                           + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                           + (inconsistencias ? QStringLiteral("GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), ") : QString());
    // Blank lines count only when a row follows them: those at the end are no rows.
    int brancasPendentes = 0;
    auto inserir = [&](const QString& linha, int numero) {
        const QString onde = tabela + QStringLiteral(", linha ") + QString::number(numero) + QStringLiteral(": ");
        QList<Backup::TValor> campos;
        QString erro;
        if (!Backup::CamposLinhaAntiga(linha, campos, erro))
            throw EErro(onde + erro);
        if (campos.size() != colunas.size())
            throw EErro(onde + QStringLiteral("quantidade de valores diferente da de colunas"));
        QStringList literais;
        for (int i = 0; i < campos.size(); ++i) {
            const Backup::TValor& campo = campos.at(i);
            const bool dia = i < diasIniciais;
            if (dia && campo.Tipo != Backup::TValor::TTipo::Numero)
                throw EErro(onde + QStringLiteral("data ausente ou inválida"));
            if ((dia || posicoesData.contains(i)) && campo.Tipo == Backup::TValor::TTipo::Numero) {
                // Day numbers: adding 2 gives the days since 30/12/1899.
                if (dia || campo.Conteudo.size() < 6)
                    literais << Sql::Data(campo.Conteudo.left(5).toInt() + 2);
                else
                    literais << Sql::DataHora(campo.Conteudo.toDouble() + 2);
                continue;
            }
            literais << Backup::Literal(campo);
        }
        m_conexao.ExecSQL(cabeca + literais.join(QStringLiteral(", ")) + QLatin1Char(')'));
    };
    while (leitor.Proxima(bruta)) {
        const QString linha = Windows1252::Decodificar(bruta);
        if (linha.trimmed().isEmpty()) {
            ++brancasPendentes;
            continue;
        }
        for (; brancasPendentes > 0; --brancasPendentes)
            inserir(QString(), leitor.Numero() - brancasPendentes);
        inserir(linha, leitor.Numero());
    }
    if (!leitor.Erro().isEmpty())
        throw EErro(tabela + QStringLiteral(": ") + leitor.Erro());
    const QString falha = fonte.Falha(arquivo);
    if (!falha.isEmpty())
        throw EErro(tabela + QStringLiteral(": ") + falha);
}

bool TBackup::RestaurarVersaoAntiga(const QString& pasta)
{
    m_erro.clear();
    if (!QDir(pasta).exists())
        return Falhar(QStringLiteral("pasta de trabalho inexistente: ") + pasta);
    TFontePasta fonte(pasta);
    return RestaurarVersaoAntiga(fonte);
}

bool TBackup::RestaurarVersaoAntiga(TFonteBackup& fonte)
{
    m_erro.clear();
    for (const QString& tabela : m_tabelas) {
        if (!fonte.Existe(tabela + QStringLiteral(".txt")))
            return Falhar(QStringLiteral("o backup não tem o arquivo da tabela ") + tabela);
    }
    if (m_progresso)
        m_progresso->DefinirMaximo(static_cast<int>(m_tabelas.size()));
    try {
        TEscopoTransacao transacao(m_conexao);
        for (qsizetype i = m_tabelas.size() - 1; i >= 0; --i)
            m_conexao.ExecSQL(QStringLiteral("DELETE FROM ") + m_tabelas.at(i));
        for (const QString& tabela : m_tabelas) {
            if (m_progresso && m_progresso->Cancelado())
                return Falhar(QStringLiteral("restauração cancelada"));
            InserirArquivoAntigo(tabela, fonte);
            Avancar();
        }
        AvancarGeradores();
        transacao.Confirmar();
    } catch (const std::exception& e) {
        Utilitarios().RegistrarErro(e);
        return Falhar(QString::fromStdString(e.what()));
    }
    return true;
}

// ---- The restore command ------------------------------------------------------

QString TBackup::PrepararRestauracao(const QString& arquivo, int modo)
{
    m_erro.clear();
    m_modo = modo;
    m_copiaProposta.clear();
    CopiaAnterior.clear();
    DefinirTabelas(modo == 1);
    if (!QFileInfo::exists(arquivo))
        return QStringLiteral("0251");
    // A folder of this run only, for the copy of the current data it makes.
    m_execucao = std::make_unique<TPastaExecucao>(QStringLiteral("restauracao"), m_pastaTrabalho);
    if (!m_execucao->Valida()) {
        Falhar(m_execucao->Erro());
        m_execucao.reset();
        return QStringLiteral("0227");
    }
    // The archive is read where it is, never extracted: before anything is
    // written, its names and stated sizes are checked (the sizes, with a
    // margin, against the free space of the work folder and of the
    // database's), and every entry is read once to its checksum.
    QStringList pastas{PastaExtraida()};
    if (!m_conexao.DatabasePath.contains(QLatin1Char(':')))
        pastas << QFileInfo(m_conexao.DatabasePath).absolutePath();
    m_arquivo = std::make_unique<Zip::TLeitura>();
    QString erroZip;
    if (!m_arquivo->Abrir(arquivo, QLatin1String(SenhaBackup), NomesPermitidos(), Limites, pastas, erroZip)
        || !m_arquivo->VerificarTudo(erroZip)) {
        m_arquivo.reset();
        Falhar(erroZip);
        return QStringLiteral("0570");
    }
    TFonteZip fonte(*m_arquivo);
    if (!LerArquivoVersao(fonte))
        return QStringLiteral("0104");
    if (modo == 1) {
        if (!VersaoAntigaAceita()) {
            Falhar(QStringLiteral("o backup não é da versão antiga: ") + LinhaVersao);
            return QStringLiteral("0104");
        }
        return QString();
    }
    const QStringList faltando = TabelasFaltando(fonte);
    if (!faltando.isEmpty()) {
        Falhar(QStringLiteral("faltam no backup os arquivos das tabelas ") + faltando.join(QStringLiteral(", ")));
        return QStringLiteral("0570");
    }
    LerVersao(fonte, modo);  // asks 0477 when the version differs
    return QString();
}

QString TBackup::PastaDaCopiaAnterior() const
{
    return m_pastaCopiaAnterior.isEmpty() ? PastaBackup() : m_pastaCopiaAnterior;
}

bool TBackup::ConfirmarRestauracao(const QString& arquivo)
{
    // The name asked about is the name the copy takes (unless another copy
    // took it meanwhile: then the next free one, which the success names).
    m_copiaProposta =
        Privado::NomeLivre(QDir(PastaDaCopiaAnterior()).filePath(NomeCopiaAnterior(QDateTime::currentDateTime())));
    const QString copia = FazerCopiaAnterior ? QDir::toNativeSeparators(m_copiaProposta) : QStringLiteral("(nenhuma cópia)");
    return Utilitarios().ShowMessageArgs(QStringLiteral("990663"), TTipoMensagem::Confirmacao,
                                         {TBotao::Sim, TBotao::Nao}, {QDir::toNativeSeparators(arquivo), copia},
                                         TBotao::Nao)
           == TBotao::Sim;
}

QString TBackup::GuardarCopiaAnterior()
{
    if (!FazerCopiaAnterior)
        return QStringLiteral("0252");
    const QString pasta = PastaDaCopiaAnterior();
    if (!Privado::CriarPasta(pasta)) {
        Falhar(QStringLiteral("não foi possível criar a pasta ") + pasta);
        return QStringLiteral("0107");
    }
    // The restore's own work folder keeps the extracted archive meanwhile;
    // the copy is made in a folder of its own and never replaces a file.
    const QStringList tabelas = m_tabelas;
    const QString destino = m_copiaProposta.isEmpty()
                                ? QDir(pasta).filePath(NomeCopiaAnterior(QDateTime::currentDateTime()))
                                : m_copiaProposta;
    const QString codigo = Gerar(destino, &CopiaAnterior);
    m_tabelas = tabelas;
    if (codigo != QLatin1String("0252"))
        CopiaAnterior.clear();
    return codigo;
}

QString TBackup::ExecutarRestauracao()
{
    if (!m_arquivo) {
        Falhar(QStringLiteral("nenhum arquivo de backup preparado"));
        return QStringLiteral("0104");
    }
    TFonteZip fonte(*m_arquivo);
    if (m_modo == 1)
        return RestaurarVersaoAntiga(fonte) ? QStringLiteral("0255") : QStringLiteral("0104");
    if (RestaurarTabelas(fonte))
        return QStringLiteral("0255");
    return EstruturaMudou ? QStringLiteral("0479") : QStringLiteral("0104");
}

void TBackup::EncerrarRestauracao()
{
    m_arquivo.reset();
    m_execucao.reset();
}

QString TBackup::Restaurar(const QString& arquivo, int modo)
{
    QString codigo = PrepararRestauracao(arquivo, modo);
    if (codigo.isEmpty() && !ConfirmarRestauracao(arquivo)) {
        EncerrarRestauracao();
        return QString();
    }
    if (codigo.isEmpty()) {
        // Nothing is replaced before the data it replaces is kept.
        const QString copia = GuardarCopiaAnterior();
        codigo = copia == QLatin1String("0252") ? ExecutarRestauracao() : copia;
    }
    EncerrarRestauracao();
    if (codigo != QLatin1String("0255"))
        Utilitarios().RegistrarErro(m_erro, QStringLiteral("TBackup"));
    return codigo;
}
