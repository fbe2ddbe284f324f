#include "files/unProtocolo.h"

#include <QFileInfo>
#include <QSaveFile>

#include "base/unArquivoPrivado.h"
#include "base/unWindows1252.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTransacao.h"

namespace {

// The send moment is part of every key here: written to the millisecond
// (Sql::DataHora(..., true)), so a key read back from the database addresses
// exactly the row it came from.

// The tables that hang from a protocol's key.
const char* const TabelasDoProtocolo[] = {
    "SFGTBG14_OCORRENCIA_GUIA",
    "SFGTBG15_ENVIO_EMPRESA",
    "SFGTBG16_ENVIO_EMPREGADO",
};

QString CondicaoProtocolo(const QString& protocolo, TDateTime envio, const QString& prefixo = QString())
{
    return prefixo + QStringLiteral("CO_PROTOCOLO = ") + Sql::TextoOuNulo(protocolo) + QStringLiteral(" AND ") + prefixo
        + QStringLiteral("DT_ENVIO_PROTOCOLO = ") + Sql::DataHora(envio, true);
}

}  // namespace

const QString TProtocolo::ProtocoloProvisorio = QStringLiteral("XX");

TDateTime TProtocolo::DataProvisoria() { return Datas::Codificar(2004, 1, 1); }

TProtocolo::TProtocolo() { Inicializar(); }

TProtocolo::TProtocolo(TDBUtils* conexao) : TNegocio(conexao) { Inicializar(); }

TProtocolo::~TProtocolo() { Limpar(); }

void TProtocolo::Inicializar()
{
    SqlSelect = QStringLiteral(
        "SELECT PROT.CO_PROTOCOLO,        PROT.NU_IDENTIFICADOR_ARQUIVO,        PROT.DT_ENVIO_PROTOCOLO,        "
        "PROT.DT_RETORNO_PROTOCOLO,        PROT.IC_ARQUIVO_VALIDO,        PROT.NU_ARQUIVO,        "
        "PROT.CO_CERTIFICADO_DIGITAL,        TIPARQ.DE_ARQUIVO ");
    SqlFrom = QStringLiteral(
        "FROM SFGTBG13_PROTOCOLO PROT JOIN SFGTBT12_TIPO_ARQUIVO TIPARQ   ON PROT.NU_ARQUIVO = TIPARQ.NU_ARQUIVO ");
    CO_PROTOCOLO.clear();
    DT_ENVIO_PROTOCOLO = DataNula;
    DE_ARQUIVO.clear();
    NU_ARQUIVO = 0;
    NU_IDENTIFICADOR_ARQUIVO = QStringLiteral("1");
    CO_CERTIFICADO_DIGITAL.clear();
    DT_RETORNO_PROTOCOLO = DataNula;
    IC_ARQUIVO_VALIDO.clear();
}

void TProtocolo::Limpar() {}

void TProtocolo::CarregarAtual()
{
    const auto momento = [this](const char* coluna) {
        const TCampo campo = Campo(QString::fromLatin1(coluna));
        return campo.IsNull() ? DataNula : campo.AsDateTime();
    };
    CO_PROTOCOLO = Campo(QStringLiteral("CO_PROTOCOLO")).AsString();
    NU_IDENTIFICADOR_ARQUIVO = Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString().trimmed();
    CO_CERTIFICADO_DIGITAL = Campo(QStringLiteral("CO_CERTIFICADO_DIGITAL")).AsString();
    DT_ENVIO_PROTOCOLO = momento("DT_ENVIO_PROTOCOLO");
    DT_RETORNO_PROTOCOLO = momento("DT_RETORNO_PROTOCOLO");
    NU_ARQUIVO = Campo(QStringLiteral("NU_ARQUIVO")).AsInteger();
    DE_ARQUIVO = Campo(QStringLiteral("DE_ARQUIVO")).AsString();
    IC_ARQUIVO_VALIDO = Campo(QStringLiteral("IC_ARQUIVO_VALIDO")).AsString().trimmed();
}

QString TProtocolo::CondicaoChave(const QString& prefixo) const
{
    return CondicaoProtocolo(CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, prefixo);
}

TDateTime TProtocolo::DataServidor()
{
    auto dados = Conexao().OpenQuery(QStringLiteral("SELECT CURRENT_DATE AS DATA FROM RDB$DATABASE"));
    return dados->FieldByName(QStringLiteral("DATA")).AsDateTime();
}

// ---- The protocol row ---------------------------------------------------------

bool TProtocolo::IncluirEnviado(const QString& protocolo, TDateTime dataEnvio, const QString& controle,
                                const QString& certificado, const QString& descricaoArquivo)
{
    CO_PROTOCOLO = protocolo;
    DT_ENVIO_PROTOCOLO = dataEnvio;
    NU_IDENTIFICADOR_ARQUIVO = controle;
    CO_CERTIFICADO_DIGITAL = certificado;
    DE_ARQUIVO = descricaoArquivo;
    NU_ARQUIVO = 0;
    return Incluir();
}

bool TProtocolo::Incluir()
{
    return ExecutarOuFalhar([this] {
        if (NU_ARQUIVO <= 0) {
            auto tipo = Conexao().OpenQuery(
                QStringLiteral("SELECT NU_ARQUIVO FROM SFGTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = ") + Sql::TextoOuNulo(DE_ARQUIVO));
            NU_ARQUIVO = tipo->IsEmpty() ? 0 : tipo->FieldByName(QStringLiteral("NU_ARQUIVO")).AsInteger();
        }
        Conexao().ExecSQL(
            QStringLiteral("INSERT INTO SFGTBG13_PROTOCOLO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                           "IC_ARQUIVO_VALIDO, CO_CERTIFICADO_DIGITAL, NU_ARQUIVO) VALUES (")
            + QStringList{Sql::TextoOuNulo(NU_IDENTIFICADOR_ARQUIVO), Sql::TextoOuNulo(CO_PROTOCOLO),
                          Sql::DataHora(DT_ENVIO_PROTOCOLO, true), QStringLiteral("'S'"), Sql::TextoOuNulo(CO_CERTIFICADO_DIGITAL),
                          Sql::InteiroOuNulo(NU_ARQUIVO)}
                  .join(QStringLiteral(", "))
            + QLatin1Char(')'));
        IC_ARQUIVO_VALIDO = QStringLiteral("S");
    });
}

bool TProtocolo::Alterar()
{
    return ExecutarOuFalhar(QStringLiteral("UPDATE SFGTBG13_PROTOCOLO SET NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::TextoOuNulo(NU_IDENTIFICADOR_ARQUIVO) + QStringLiteral(", NU_ARQUIVO = ")
                            + Sql::InteiroOuNulo(NU_ARQUIVO) + QStringLiteral(", DT_RETORNO_PROTOCOLO = ")
                            + Sql::DataHora(DT_RETORNO_PROTOCOLO) + QStringLiteral(", IC_ARQUIVO_VALIDO = ")
                            + Sql::TextoOuNulo(IC_ARQUIVO_VALIDO) + QStringLiteral(", CO_CERTIFICADO_DIGITAL = ")
                            + Sql::TextoOuNulo(CO_CERTIFICADO_DIGITAL) + QStringLiteral(" WHERE ") + CondicaoChave());
}

void TProtocolo::Excluir()
{
    Conexao().ExecSQL(QStringLiteral("DELETE FROM SFGTBG13_PROTOCOLO WHERE ") + CondicaoChave());
}

bool TProtocolo::IncluirProvisorio()
{
    CO_PROTOCOLO = ProtocoloProvisorio;
    NU_IDENTIFICADOR_ARQUIVO = ProtocoloProvisorio;
    DT_ENVIO_PROTOCOLO = DataProvisoria();
    // Rows left under the provisional key by an earlier run would be taken
    // into this file's protocol when it is confirmed: refuse to start over them.
    qint64 deixadas = 0;
    if (!ExecutarOuFalhar([&] { deixadas = LinhasProvisorias(); }) || deixadas > 0)
        return false;
    return Incluir();
}

qint64 TProtocolo::LinhasProvisorias()
{
    const QString provisoria = QStringLiteral(" WHERE ") + CondicaoProtocolo(ProtocoloProvisorio, DataProvisoria());
    qint64 total = 0;
    for (const QString& tabela : QStringList{QStringLiteral("SFGTBG13_PROTOCOLO"), QString::fromLatin1(TabelasDoProtocolo[0]),
                                             QString::fromLatin1(TabelasDoProtocolo[1]),
                                             QString::fromLatin1(TabelasDoProtocolo[2])}) {
        auto dados = Conexao().OpenQuery(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + provisoria);
        total += dados->Field(0).AsInt64();
    }
    return total;
}

bool TProtocolo::ConfirmarProvisorio()
{
    const QString provisoria = CondicaoProtocolo(ProtocoloProvisorio, DataProvisoria());
    const auto contar = [this](const QString& sql) {
        auto dados = Conexao().OpenQuery(sql);
        return dados->Field(0).AsInt64();
    };
    bool confirmado = false;
    const bool executado = ExecutarOuFalhar([&] {
        TEscopoTransacao transacao(Conexao());
        confirmado = contar(QStringLiteral("SELECT COUNT(*) FROM SFGTBG13_PROTOCOLO WHERE ") + provisoria) == 1;
        if (confirmado) {
            // The dependent rows first: the protocol row is the one the bank's
            // answer is looked up by, and all of them move together.
            const QString novaChave = QStringLiteral(" SET CO_PROTOCOLO = ") + Sql::TextoOuNulo(CO_PROTOCOLO)
                + QStringLiteral(", DT_ENVIO_PROTOCOLO = ") + Sql::DataHora(DT_ENVIO_PROTOCOLO, true);
            for (const char* tabela : TabelasDoProtocolo)
                Conexao().ExecSQL(QStringLiteral("UPDATE ") + QLatin1String(tabela) + novaChave
                                  + QStringLiteral(" WHERE ") + provisoria);
            Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG13_PROTOCOLO") + novaChave
                              + QStringLiteral(", NU_IDENTIFICADOR_ARQUIVO = ") + Sql::TextoOuNulo(NU_IDENTIFICADOR_ARQUIVO)
                              + QStringLiteral(" WHERE ") + provisoria);
            confirmado = LinhasProvisorias() == 0;
        }
        // Not confirmed: our own transaction is rolled back on leaving.
        if (confirmado)
            transacao.Confirmar();
    });
    return executado && confirmado;
}

bool TProtocolo::GravarLinha(int numero, const QString& linha)
{
    // Stored as it went to disk: a character the file could not hold is '?' in both.
    const QString comoGravada = Windows1252::Decodificar(Windows1252::Codificar(linha));
    return ExecutarOuFalhar(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                                           "NU_LINHA, DE_LINHA_ARQUIVO) VALUES (")
                            + Sql::TextoOuNulo(CO_PROTOCOLO) + QStringLiteral(", ")
                            + Sql::DataHora(DT_ENVIO_PROTOCOLO, true) + QStringLiteral(", ") + Sql::Inteiro(numero)
                            + QStringLiteral(", ") + Sql::Texto(comoGravada) + QLatin1Char(')'));
}

// ---- Send rows ----------------------------------------------------------------

bool TProtocolo::IncluirEnvioEmpresa(const QString& protocolo, int tipoInscricao, TDateTime dataRecolhimento,
                                     const QString& codigoBarras, double total, const QString& nome,
                                     qint64 inscricao, TDateTime dataEnvio)
{
    QStringList colunas = {QStringLiteral("CO_PROTOCOLO"), QStringLiteral("DT_ENVIO_PROTOCOLO"),
                           QStringLiteral("NU_TIPO_INSCRICAO_ENVIO"), QStringLiteral("NU_INSCRICAO_ENVIO"),
                           QStringLiteral("NU_ENVIO_EMPRESA")};
    QStringList valores = {Sql::TextoOuNulo(protocolo), Sql::DataHora(dataEnvio, true), Sql::Inteiro(tipoInscricao),
                           Sql::Inteiro(inscricao), QStringLiteral("1")};
    const auto opcional = [&](bool dado, const char* coluna, const QString& valor) {
        if (dado) {
            colunas << QString::fromLatin1(coluna);
            valores << valor;
        }
    };
    opcional(!nome.trimmed().isEmpty(), "NO_RAZAO_SOCIAL", Sql::TextoOuNulo(nome));
    opcional(total != 0, "VR_TOTAL_RECOLHIDO", Sql::MoedaOuNulo(total));
    opcional(!codigoBarras.trimmed().isEmpty(), "CO_BARRAS_ENVIO_EMPRESA", Sql::TextoOuNulo(codigoBarras));
    opcional(dataRecolhimento > 0, "DT_RECOLHIMENTO_ENVIO_EMPRESA", Sql::Data(dataRecolhimento));
    return ExecutarOuFalhar(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (") + colunas.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

bool TProtocolo::AlterarEnvioEmpresa(const QString& protocolo, int tipoInscricao, TDateTime dataRecolhimento,
                                     const QString& codigoBarras, double total, const QString& nome,
                                     qint64 inscricao, TDateTime dataEnvio)
{
    QStringList alteracoes;
    if (!nome.trimmed().isEmpty())
        alteracoes << QStringLiteral("NO_RAZAO_SOCIAL = ") + Sql::TextoOuNulo(nome);
    if (total != 0)
        alteracoes << QStringLiteral("VR_TOTAL_RECOLHIDO = ") + Sql::MoedaOuNulo(total);
    if (!codigoBarras.trimmed().isEmpty())
        alteracoes << QStringLiteral("CO_BARRAS_ENVIO_EMPRESA = ") + Sql::TextoOuNulo(codigoBarras);
    if (dataRecolhimento > 0)
        alteracoes << QStringLiteral("DT_RECOLHIMENTO_ENVIO_EMPRESA = ") + Sql::Data(dataRecolhimento);
    if (alteracoes.isEmpty())
        return true;
    return ExecutarOuFalhar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET ") + alteracoes.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE ") + CondicaoProtocolo(protocolo, dataEnvio)
                            + QStringLiteral(" AND NU_TIPO_INSCRICAO_ENVIO = ") + Sql::Inteiro(tipoInscricao)
                            + QStringLiteral(" AND NU_INSCRICAO_ENVIO = ") + Sql::Inteiro(inscricao));
}

bool TProtocolo::IncluirEnvioEmpregado(const QString& protocolo, int tipoInscricao, double total,
                                       const QString& codigoMovimentacao, TDateTime dataMovimentacao,
                                       const QString& nome, qint64 inscricao, qint64 pis, int categoria,
                                       TDateTime admissao, TDateTime dataEnvio)
{
    QStringList colunas = {QStringLiteral("CO_PROTOCOLO"),       QStringLiteral("DT_ENVIO_PROTOCOLO"),
                           QStringLiteral("NU_TIPO_INSCRICAO_ENVIO"), QStringLiteral("NU_INSCRICAO_ENVIO"),
                           QStringLiteral("NU_PIS_ENVIO"),       QStringLiteral("NU_CATEGORIA_ENVIO"),
                           QStringLiteral("DT_ADMISSAO_ENVIO"),  QStringLiteral("NU_ENVIO_EMPRESA")};
    QStringList valores = {Sql::TextoOuNulo(protocolo), Sql::DataHora(dataEnvio, true), Sql::Inteiro(tipoInscricao),
                           Sql::Inteiro(inscricao), Sql::Inteiro(pis), Sql::Inteiro(categoria), Sql::Data(admissao),
                           QStringLiteral("1")};
    const auto opcional = [&](bool dado, const char* coluna, const QString& valor) {
        if (dado) {
            colunas << QString::fromLatin1(coluna);
            valores << valor;
        }
    };
    opcional(!nome.trimmed().isEmpty(), "NO_EMPREGADO", Sql::TextoOuNulo(nome));
    opcional(total != 0, "VR_TOTAL_RECOLHIDO", Sql::MoedaOuNulo(total));
    opcional(!codigoMovimentacao.trimmed().isEmpty(), "CO_MOVIMENTACAO", Sql::TextoOuNulo(codigoMovimentacao.trimmed()));
    opcional(dataMovimentacao > 0, "DT_MOVIMENTACAO", Sql::Data(dataMovimentacao));
    return ExecutarOuFalhar(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (") + colunas.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

bool TProtocolo::TotalizarEmpresas()
{
    // Summed by the database, exact in NUMERIC: no amount passes through a double.
    const QString dosEmpregados = QStringLiteral(
        " FROM SFGTBG16_ENVIO_EMPREGADO EMP WHERE EMP.CO_PROTOCOLO = ENV.CO_PROTOCOLO "
        "AND EMP.DT_ENVIO_PROTOCOLO = ENV.DT_ENVIO_PROTOCOLO "
        "AND EMP.NU_TIPO_INSCRICAO_ENVIO = ENV.NU_TIPO_INSCRICAO_ENVIO "
        "AND EMP.NU_INSCRICAO_ENVIO = ENV.NU_INSCRICAO_ENVIO");
    const QString empresas = QStringLiteral(" WHERE ") + CondicaoChave(QStringLiteral("ENV."))
        + QStringLiteral(" AND EXISTS (SELECT 1") + dosEmpregados + QLatin1Char(')');
    auto contagem = Conexao().OpenQuery(QStringLiteral("SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA ENV") + empresas);
    const qint64 quantidade = contagem->Field(0).AsInt64();
    if (quantidade == 0)
        return false;
    Conexao().ExecSQL(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA ENV SET ENV.VR_TOTAL_RECOLHIDO = "
                                     "(SELECT COALESCE(SUM(EMP.VR_TOTAL_RECOLHIDO), 0)")
                      + dosEmpregados + QLatin1Char(')') + empresas);
    return true;
}

// ---- Queries ------------------------------------------------------------------

void TProtocolo::ListarPorTipos(const QList<int>& tipos)
{
    QStringList numeros;
    for (const int tipo : tipos)
        numeros << Sql::Inteiro(tipo);
    const QString filtro = numeros.isEmpty()
        ? QStringLiteral("WHERE 1 = 0 ")
        : QStringLiteral("WHERE PROT.NU_ARQUIVO IN (") + numeros.join(QStringLiteral(", ")) + QStringLiteral(") ");
    Carregar(SqlSelect + SqlFrom + filtro + QStringLiteral("ORDER BY TIPARQ.DE_ARQUIVO, PROT.DT_ENVIO_PROTOCOLO"));
}

bool TProtocolo::CarregarPorIdentificador()
{
    // The latest first: the identifier "1" of the files without a control number repeats.
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE PROT.NU_IDENTIFICADOR_ARQUIVO = ")
                            + Sql::TextoOuNulo(NU_IDENTIFICADOR_ARQUIVO.trimmed())
                            + QStringLiteral(" ORDER BY PROT.DT_ENVIO_PROTOCOLO DESC"));
}

bool TProtocolo::CarregarPorProtocolo()
{
    return CarregarOuFalhar(SqlSelect + SqlFrom + QStringLiteral("WHERE PROT.CO_PROTOCOLO = ")
                            + Sql::TextoOuNulo(CO_PROTOCOLO) + QStringLiteral(" ORDER BY PROT.DT_ENVIO_PROTOCOLO DESC"));
}

bool TProtocolo::ValidarPorIdentificador(bool aceito, TDateTime dataRetorno)
{
    if (!CarregarPorIdentificador())
        return false;
    IC_ARQUIVO_VALIDO = aceito ? QStringLiteral("S") : QStringLiteral("N");
    if (!ExecutarOuFalhar([&] { DT_RETORNO_PROTOCOLO = dataRetorno > 0 ? dataRetorno : DataServidor(); }))
        return false;
    return Alterar();
}

bool TProtocolo::ValidarPorCodigoBarras(const QString& codigoBarras)
{
    bool alterados = true;
    const bool executado = ExecutarOuFalhar([&] {
        // Asked for each employer of a processed-guides file: prepared once.
        auto envios = Conexao().OpenPrepared(
            QStringLiteral("SELECT ENV_EMP.CO_PROTOCOLO, ENV_EMP.DT_ENVIO_PROTOCOLO, PROT.DT_RETORNO_PROTOCOLO "
                           "FROM SFGTBG15_ENVIO_EMPRESA ENV_EMP JOIN SFGTBG13_PROTOCOLO PROT "
                           "ON PROT.CO_PROTOCOLO = ENV_EMP.CO_PROTOCOLO "
                           "AND PROT.DT_ENVIO_PROTOCOLO = ENV_EMP.DT_ENVIO_PROTOCOLO "
                           "WHERE ENV_EMP.CO_BARRAS_ENVIO_EMPRESA = ? ORDER BY ENV_EMP.DT_ENVIO_PROTOCOLO"),
            {Sql::Valor::TextoOuNulo(codigoBarras)});
        // The file that first sent this employer's guide, and every later
        // request to send its answer again that still waits for one. A
        // returned file answers one protocol for all its employers: each is
        // marked once.
        bool primeiro = true;
        for (envios->First(); !envios->Eof(); envios->Next(), primeiro = false) {
            if (!primeiro && !envios->Field(2).IsNull())
                continue;
            const QString protocolo = envios->Field(0).AsString();
            const TDateTime momento = envios->Field(1).AsDateTime();
            const QString chave = protocolo + QLatin1Char('|') + QString::number(momento, 'f', 9);
            if (m_validados.contains(chave))
                continue;
            if (!Carregar(SqlSelect + SqlFrom + QStringLiteral("WHERE ")
                          + CondicaoProtocolo(protocolo, momento, QStringLiteral("PROT."))))
                continue;
            IC_ARQUIVO_VALIDO = QStringLiteral("S");
            DT_RETORNO_PROTOCOLO = DataServidor();
            alterados = Alterar();
            if (!alterados)
                return;
            m_validados.insert(chave);
        }
    });
    return executado && alterados;
}

bool TProtocolo::GravarDataProcessamento(const QString& codigoBarras, TDateTime data)
{
    // Once for each employer of a processed-guides file: prepared once.
    return ExecutarOuFalhar([&] {
        Conexao().ExecPrepared(
            QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = ? WHERE CO_BARRAS_ENVIO_EMPRESA = ?"),
            {Sql::Valor::Data(data), Sql::Valor::TextoOuNulo(codigoBarras)});
    });
}

std::unique_ptr<TResultSet> TProtocolo::ConsultarEmpresas(const QString& protocolo)
{
    return Conexao().OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                       "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO "
                       "FROM SFGTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = ")
        + Sql::TextoOuNulo(protocolo) + QStringLiteral(" ORDER BY NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA"));
}

std::unique_ptr<TResultSet> TProtocolo::ConsultarEmpregados(const QString& protocolo, qint64 inscricao)
{
    return Conexao().OpenQuery(
        QStringLiteral("SELECT DISTINCT NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO, "
                       "CO_PROTOCOLO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO "
                       "FROM SFGTBG16_ENVIO_EMPREGADO WHERE CO_PROTOCOLO = ")
        + Sql::TextoOuNulo(protocolo) + QStringLiteral(" AND NU_INSCRICAO_ENVIO = ") + Sql::Inteiro(inscricao)
        + QStringLiteral(" ORDER BY NO_EMPREGADO NULLS LAST, NU_PIS_ENVIO, DT_ADMISSAO_ENVIO"));
}

// ---- Control file ---------------------------------------------------------------

QString TProtocolo::CodigoControle(const QDateTime& momento)
{
    if (!momento.isValid())
        return QString();
    // Digits of "dd/mm/yyyy hh:nn": D1 D2 / M1 M2 / (year) Y1 Y2 / H1 H2 : N1 N2.
    const QString d = momento.toString(QStringLiteral("ddMMyyhhmm"));
    const auto dig = [&d](int i) { return static_cast<qint64>(d.at(i).unicode() - '0'); };
    const qint64 d1 = dig(0), d2 = dig(1), m1 = dig(2), m2 = dig(3), y1 = dig(4), y2 = dig(5);
    const qint64 h2 = dig(7), n1 = dig(8), n2 = dig(9);
    const auto potencia = [](qint64 base, int expoente) {
        qint64 resultado = 1;
        for (int i = 0; i < expoente; ++i)
            resultado *= base;
        return resultado;
    };
    // The first minute digit enters twice and the first hour digit not at all.
    const qint64 a = potencia(d2, 2) * potencia(y1, 3) * potencia(y2, 5) + d1 * m1 * m2;
    const qint64 b = potencia(n1, 2) * potencia(h2, 3) * potencia(n1, 5) + n2;
    return QString::number(a + b).rightJustified(10, QLatin1Char('0'));
}

QString TProtocolo::CodigoControleArquivo(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (!info.exists())
        return QString();
    return CodigoControle(info.lastModified().toLocalTime());
}

bool TProtocolo::GravarArquivoControle(const QString& nomeSemExtensao)
{
    const QString codigo = CodigoControleArquivo(nomeSemExtensao + QStringLiteral(".GRF"));
    if (codigo.isEmpty())
        return false;
    QSaveFile controle(nomeSemExtensao + QStringLiteral(".GR1"));
    if (!controle.open(QIODevice::WriteOnly))
        return false;
    Privado::Restringir(controle);
    const QByteArray linha = codigo.toLatin1() + "\r\n";
    if (controle.write(linha) != linha.size()) {
        controle.cancelWriting();
        return false;
    }
    return controle.commit();
}
