#include "reports/unPlanilha.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <xlsxwriter.h>

#include "base/unArquivoPrivado.h"

// ---- The table -------------------------------------------------------------------------------

namespace {

// A sheet name holds at most 31 characters and none of []:*?/\ .
QString NomeFolha(const QString& nome)
{
    QString limpo = nome.simplified();
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        limpo.replace(c, QLatin1Char('-'));
    while (limpo.startsWith(QLatin1Char('\'')))
        limpo.remove(0, 1);
    limpo = limpo.left(31).trimmed();
    while (limpo.endsWith(QLatin1Char('\'')))
        limpo.chop(1);
    return limpo.isEmpty() ? QStringLiteral("Planilha") : limpo;
}

bool Vazia(const QVariant& valor, TTipoColuna tipo)
{
    if (!valor.isValid() || valor.isNull())
        return true;
    switch (tipo) {
    case TTipoColuna::Texto:
        return valor.toString().isEmpty();
    case TTipoColuna::Data:
        return valor.toDouble() <= 0;
    default:
        return false;
    }
}

}  // namespace

TPlanilha::TPlanilha(const QString& nome, QList<TColunaPlanilha> colunas)
    : m_nome(NomeFolha(nome)), m_colunas(std::move(colunas))
{
}

void TPlanilha::Adicionar(QVector<QVariant> celulas)
{
    celulas.resize(m_colunas.size());
    m_linhas.append(std::move(celulas));
}

namespace Planilha {

QString Extensao(TFormato formato)
{
    return formato == TFormato::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
}

bool Gravar(const TPlanilha& planilha, TFormato formato, const QString& caminho, QString* erro)
{
    return formato == TFormato::Xlsx ? GravarXlsx(planilha, caminho, erro) : GravarCsv(planilha, caminho, erro);
}

namespace {

bool Falhar(QString* erro, const QString& motivo)
{
    if (erro)
        *erro = motivo;
    return false;
}

// ---- CSV ---------------------------------------------------------------------------------

// What a spreadsheet opening a CSV in Portuguese would turn into a number or
// a date: digits alone, a number with a decimal comma, day/month(/year).
bool PareceNumeroOuData(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^[-+]?[0-9][0-9.]*(,[0-9]*)?$"));
    static const QRegularExpression data(QStringLiteral("^[0-9]{1,4}[/-][0-9]{1,4}([/-][0-9]{1,4})?$"));
    return numero.match(texto).hasMatch() || data.match(texto).hasMatch();
}

bool ComecaComoFormula(const QString& texto)
{
    return !texto.isEmpty() && QStringLiteral("=+-@\t\r").contains(texto.at(0));
}

// The field `campo` between quotes (its own quotes doubled) when the text it
// stands for holds a separator, a quote or a line break.
QString Aspas(const QString& campo, const QString& texto)
{
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n'))
        && !texto.contains(QLatin1Char('\r')))
        return campo;
    QString t = campo;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

QString CelulaCsv(const QVariant& valor, TTipoColuna tipo)
{
    if (Vazia(valor, tipo))
        return QString();
    switch (tipo) {
    case TTipoColuna::Texto: {
        const QString texto = valor.toString();
        // A text a spreadsheet would take for a formula (a name read from a
        // payroll file that starts with "="), a number or a date is written as
        // the formula that gives that text back, so it opens as text.
        if (PareceNumeroOuData(texto) || ComecaComoFormula(texto)) {
            QString formula = texto;
            formula.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return Aspas(QStringLiteral("=\"") + formula + QLatin1Char('"'), texto);
        }
        return Aspas(texto, texto);
    }
    case TTipoColuna::Valor: {
        QString numero = QString::number(valor.toDouble(), 'f', 2);
        if (numero == QLatin1String("-0.00"))
            numero = QStringLiteral("0.00");
        return numero.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case TTipoColuna::Data:
        return Datas::ParaQDate(valor.toDouble()).toString(QStringLiteral("dd/MM/yyyy"));
    case TTipoColuna::Inteiro:
        return QString::number(valor.toLongLong());
    }
    return QString();
}

QByteArray Csv(const TPlanilha& planilha)
{
    QByteArray bytes("\xEF\xBB\xBF");
    QStringList campos;
    for (const TColunaPlanilha& coluna : planilha.Colunas())
        campos << Aspas(coluna.Titulo, coluna.Titulo);
    bytes += campos.join(QLatin1Char(';')).toUtf8() + "\r\n";
    for (const QVector<QVariant>& linha : planilha.Linhas()) {
        campos.clear();
        for (int i = 0; i < planilha.Colunas().size(); ++i)
            campos << CelulaCsv(linha.value(i), planilha.Colunas().at(i).Tipo);
        bytes += campos.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return bytes;
}

bool GravarCsv(const TPlanilha& planilha, const QString& caminho, QString* erro)
{
    if (caminho.trimmed().isEmpty())
        return Falhar(erro, QStringLiteral("Nome de arquivo em branco."));
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return Falhar(erro, Privado::FalhaGravacao(arquivo, caminho));
    Privado::Restringir(arquivo);
    const QByteArray bytes = Csv(planilha);
    if (arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        return Falhar(erro, Privado::FalhaGravacao(arquivo, caminho));
    return true;
}

// ---- XLSX --------------------------------------------------------------------------------

namespace {

struct TFecharLivro {
    void operator()(lxw_workbook* livro) const
    {
        if (livro)
            workbook_close(livro);
    }
};

// The width of a column in characters: its longest cell, within bounds.
double LarguraColuna(const TPlanilha& planilha, int coluna)
{
    const TTipoColuna tipo = planilha.Colunas().at(coluna).Tipo;
    qsizetype maior = planilha.Colunas().at(coluna).Titulo.size();
    if (tipo == TTipoColuna::Data)
        maior = std::max<qsizetype>(maior, 10);
    else if (tipo == TTipoColuna::Valor)
        maior = std::max<qsizetype>(maior, 14);
    else
        for (const QVector<QVariant>& linha : planilha.Linhas())
            maior = std::max<qsizetype>(maior, linha.value(coluna).toString().size());
    return std::min<double>(60, maior + 2);
}

}  // namespace

bool GravarXlsx(const TPlanilha& planilha, const QString& caminho, QString* erro)
{
    if (caminho.trimmed().isEmpty())
        return Falhar(erro, QStringLiteral("Nome de arquivo em branco."));
    const QFileInfo destino(caminho);
    // The new file is made owner-only beside its destination and renamed over
    // it when complete; the library writes into it (fopen keeps its mode).
    QTemporaryFile temporario(destino.absolutePath() + QStringLiteral("/.ruvo-planilha-XXXXXX.xlsx"));
    if (!temporario.open())
        return Falhar(erro, Privado::FalhaGravacao(temporario, caminho));
    Privado::Restringir(temporario);
    const QByteArray nomeTemporario = QFile::encodeName(temporario.fileName());
    temporario.close();

    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;  // rows go to disk as they are written: memory stays flat
    errno = 0;
    std::unique_ptr<lxw_workbook, TFecharLivro> livro(workbook_new_opt(nomeTemporario.constData(), &opcoes));
    if (!livro)
        return Falhar(erro, Privado::FalhaGravacao(errno, caminho));

    const QByteArray titulo = planilha.Nome().toUtf8();
    const QByteArray autor = QStringLiteral("RUVO Eletrônica").toUtf8();
    lxw_doc_properties propriedades{};
    propriedades.title = const_cast<char*>(titulo.constData());
    propriedades.author = const_cast<char*>(autor.constData());
    workbook_set_properties(livro.get(), &propriedades);

    lxw_worksheet* folha = workbook_add_worksheet(livro.get(), titulo.constData());
    if (!folha)
        return Falhar(erro, QStringLiteral("Nome de planilha inválido: ") + planilha.Nome());
    lxw_format* cabecalho = workbook_add_format(livro.get());
    format_set_bold(cabecalho);
    format_set_bottom(cabecalho, LXW_BORDER_THIN);
    lxw_format* texto = workbook_add_format(livro.get());
    format_set_num_format(texto, "@");
    lxw_format* valor = workbook_add_format(livro.get());
    format_set_num_format(valor, "#,##0.00");
    lxw_format* data = workbook_add_format(livro.get());
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format* inteiro = workbook_add_format(livro.get());
    format_set_num_format(inteiro, "0");
    auto formato = [&](TTipoColuna tipo) {
        switch (tipo) {
        case TTipoColuna::Valor: return valor;
        case TTipoColuna::Data: return data;
        case TTipoColuna::Inteiro: return inteiro;
        case TTipoColuna::Texto: break;
        }
        return texto;
    };

    const QList<TColunaPlanilha>& colunas = planilha.Colunas();
    const int ultima = static_cast<int>(colunas.size()) - 1;
    for (int c = 0; c <= ultima; ++c)
        worksheet_set_column(folha, c, c, LarguraColuna(planilha, c), formato(colunas.at(c).Tipo));
    worksheet_freeze_panes(folha, 1, 0);
    for (int c = 0; c <= ultima; ++c)
        worksheet_write_string(folha, 0, c, colunas.at(c).Titulo.toUtf8().constData(), cabecalho);

    lxw_row_t linha = 1;
    for (const QVector<QVariant>& celulas : planilha.Linhas()) {
        for (int c = 0; c <= ultima; ++c) {
            const QVariant& v = celulas.at(c);
            const TTipoColuna tipo = colunas.at(c).Tipo;
            if (Vazia(v, tipo))
                continue;
            lxw_error resultado = LXW_NO_ERROR;
            switch (tipo) {
            case TTipoColuna::Texto:
                resultado = worksheet_write_string(folha, linha, c, v.toString().toUtf8().constData(), texto);
                break;
            case TTipoColuna::Valor:
                // Two decimals, as the program computes every amount.
                resultado = worksheet_write_number(folha, linha, c, std::round(v.toDouble() * 100) / 100, valor);
                break;
            case TTipoColuna::Data:
                // A day serial of the program is the spreadsheet's own day number.
                resultado = worksheet_write_number(folha, linha, c, std::floor(v.toDouble()), data);
                break;
            case TTipoColuna::Inteiro:
                resultado = worksheet_write_number(folha, linha, c, static_cast<double>(v.toLongLong()), inteiro);
                break;
            }
            if (resultado != LXW_NO_ERROR)
                return Falhar(erro, QStringLiteral("Não foi possível gravar a planilha: ")
                                        + QString::fromUtf8(lxw_strerror(resultado)));
        }
        ++linha;
    }
    if (ultima >= 0)
        worksheet_autofilter(folha, 0, 0, linha - 1, ultima);

    errno = 0;
    const lxw_error fechamento = workbook_close(livro.release());
    const int codigo = errno;
    if (fechamento != LXW_NO_ERROR) {
        if (Privado::DiscoCheio(codigo))
            return Falhar(erro, Privado::TextoDiscoCheio(caminho));
        return Falhar(erro, QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ")
                                + QString::fromUtf8(lxw_strerror(fechamento)));
    }
    if (std::rename(nomeTemporario.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        return Falhar(erro, Privado::FalhaGravacao(errno, caminho));
    temporario.setAutoRemove(false);
    return true;
}

}  // namespace Planilha
