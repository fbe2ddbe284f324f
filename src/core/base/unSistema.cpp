#include "base/unSistema.h"

#include <QDir>
#include <QFile>

#include "base/unArquivoEntrada.h"
#include "persistence/unTDBUtils.h"

namespace Sistema {

QString PastaHost;
TDBUtils* Conexao = nullptr;
TDBUtils* ConexaoAuxiliar = nullptr;
QString CanalArquivo = QStringLiteral("S");
QString GravaArquivo = QStringLiteral("N");
bool LogSql = false;
QString SiteTirva = SiteTirvaPadrao;
TDateTime DataEdital = DataNula;
TDateTime DataPagamentoRecolhimento = DataNula;
int ModoEdicao = 2;

QString PastaDalk() { return QDir(PastaHost).filePath(QStringLiteral("DALK")) + QLatin1Char('/'); }
QString ArquivoIni() { return PastaDalk() + QStringLiteral("DALK.ini"); }
QString ArquivoBanco() { return PastaDalk() + QStringLiteral("BD/RUVO.FDB"); }
QString PastaTemp() { return PastaDalk() + QStringLiteral("TEMP/"); }
QString PastaImagens() { return PastaDalk() + QStringLiteral("_img/"); }

QString CaminhoConexao()
{
    QFile servidor;
    if (Entrada::Abrir(servidor, ArquivoBanco() + QStringLiteral(".servidor"), 64 * 1024).Ok()) {
        const QString caminho = QString::fromUtf8(servidor.readLine()).trimmed();
        if (!caminho.isEmpty())
            return caminho;
    }
    return ArquivoBanco();
}

void CarregarDataEdital()
{
    DataEdital = DataNula;
    auto dados = Conexao->OpenQuery(QStringLiteral(
        "SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM SFGTBT18_INDICE_PRORATA"));
    if (!dados->IsEmpty())
        DataEdital = dados->FieldByName(QStringLiteral("DATA_EDITAL")).AsDateTime();
}

void CarregarDataPagamento()
{
    DataPagamentoRecolhimento = DataNula;
    auto dados = Conexao->OpenQuery(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    if (!dados->IsEmpty())
        DataPagamentoRecolhimento = dados->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
}

}  // namespace Sistema
