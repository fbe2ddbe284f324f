#include "UnArquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "unWindows1252.h"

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

bool TArquivo::AbrirLeitura()
{
    if (!ValidarCaminho(true))
        return false;
    m_arquivo.setFileName(NomeArquivo);
    if (!m_arquivo.open(QIODevice::ReadOnly))
        return false;
    Modo = QLatin1Char('L');
    Aberto = true;
    Linhas.clear();
    try {
        CarregarLinhas();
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
    if (!m_arquivo.seek(0))
        return false;
    const QByteArray bytes = m_arquivo.readAll();
    if (m_arquivo.error() != QFileDevice::NoError)
        return false;
    Linhas = DividirLinhas(bytes);
    return true;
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
    registroInc.Conteudo = conteudo;
    registroInc.Registro = registro;
    registroInc.LinhaErro = linha;
    registroInc.TipoInscricaoResponsavel = tipoInscricaoResponsavel;
    registroInc.InscricaoResponsavel = inscricaoResponsavel;
    registroInc.NomeResponsavel = nomeResponsavel;
    registroInc.TipoInscricaoEmpresa = tipoInscricaoEmpresa;
    registroInc.InscricaoEmpresa = inscricaoEmpresa;
    registroInc.NomeEmpresa = nomeEmpresa;
    registroInc.PIS = pis;
    registroInc.Categoria = categoria;
    registroInc.Admissao = admissao;
    registroInc.NomeEmpregado = nomeEmpregado;

    const int resultado = registroInc.Gravar(ComandoSql);
    CodigoMensagem = QString::number(mensagem).rightJustified(4, QLatin1Char('0'));
    if (resultado == TInconsistencia::MensagemInexistente) {
        CodigoMensagem = QStringLiteral("0396");
        throw EAbortoSilencioso(CodigoMensagem);
    }
}

bool TArquivo::Processar()
{
    throw ENegocio(QStringLiteral("Processar não se aplica a este arquivo."));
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
    for (const QString& linha : Linhas) {
        QByteArray bytes = Windows1252::Codificar(linha);
        bytes.append("\r\n", 2);
        if (arquivo.write(bytes) != bytes.size()) {
            arquivo.cancelWriting();
            return false;
        }
    }
    return arquivo.commit();
}

QStringList TArquivo::DividirLinhas(const QByteArray& bytes)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype tamanho = bytes.size();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        linhas.append(Windows1252::Decodificar(bytes.mid(inicio, i - inicio)));
        if (c == '\r' && i + 1 < tamanho && bytes.at(i + 1) == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < tamanho)
        linhas.append(Windows1252::Decodificar(bytes.mid(inicio)));
    return linhas;
}

QString TArquivo::Campo(const QString& linha, int posicao, int tamanho)
{
    if (posicao < 1 || tamanho <= 0 || posicao > linha.size())
        return QString();
    return linha.mid(posicao - 1, tamanho);
}
