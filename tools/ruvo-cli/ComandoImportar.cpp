// ruvo-cli importar [[--db ARQUIVO.FDB]] RUVO.re
//
// Imports a payroll file into the register, as "&Importar Folha" does (the
// name of the file is not checked here), and repairs the vacancy and loan
// flags afterwards. On success prints a header line and the counts stored:
//   empresas;trabalhadores;vinculos;complementos
// A refused file stores nothing and prints one line per finding after a
// header line:
//   linha;codigo;conteudo
// (the code with four digits, the content without trailing blanks) and exits 1.
// The outcome message is the window's (990074 on success), on standard error.
// Progress goes to standard error when it is a terminal.

#include <QElapsedTimer>

#include "ApoioCli.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "business/UnInconsistencia.h"
#include "files/payroll/UnArqFolha.h"
#include "persistence/unAtualizacaoBanco.h"
#include "persistence/unTDBUtils.h"
#include "persistence/unTravaOperacao.h"

namespace {

// The gauge as a line of text: the step running and how far it is.
class TProgressoTexto : public TProgressoNulo {
public:
    void DefinirMaximo(int maximo) override { m_maximo = maximo; }
    void AvancarProgresso(bool crescer) override
    {
        if (crescer)
            ++m_maximo;
        ++m_posicao;
        if (m_relogio.hasExpired(200)) {
            Mostrar();
            m_relogio.restart();
        }
    }
    void MarcarEtapa(int etapa) override
    {
        static const char* const nomes[] = {"Validando arquivo", "Validando informações",
                                            "Incluindo informações na base", "Preparando visualização da tela"};
        if (etapa >= 1 && etapa <= 4) {
            m_etapa = QString::fromUtf8(nomes[etapa - 1]);
            Mostrar();
        }
    }

private:
    void Mostrar()
    {
        const int porcento = m_maximo > 0 ? qMin(100, m_posicao * 100 / m_maximo) : 0;
        Progresso(QStringLiteral("%1... %2%").arg(m_etapa).arg(porcento));
    }

    QString m_etapa;
    int m_maximo = 0;
    int m_posicao = 0;
    QElapsedTimer m_relogio = [] {
        QElapsedTimer relogio;
        relogio.start();
        return relogio;
    }();
};

// What the tree would hold: the responsible party, the employers and the links.
int EntradasCadastro()
{
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM SFGTBG02_EMPRESA) + (SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO) "
        "FROM RDB$DATABASE"));
    return dados->IsEmpty() ? 0 : dados->Field(0).AsInteger();
}

void EscreverAchados()
{
    Escrever(QStringLiteral("linha;codigo;conteudo"));
    TInconsistencia achados;
    if (!achados.ListarFolha())
        return;
    for (achados.Primeiro(); !achados.FimDados(); achados.Proximo()) {
        QString conteudo = achados.Conteudo;
        while (conteudo.endsWith(QLatin1Char(' ')))
            conteudo.chop(1);
        Escrever(QStringLiteral("%1;%2;%3")
                     .arg(achados.LinhaErro)
                     .arg(achados.Mensagem, 4, 10, QLatin1Char('0'))
                     .arg(conteudo));
    }
}

int Importar(const QStringList& argumentos)
{
    const TArgumentos args(argumentos, {QStringLiteral("--db")});
    if (args.Posicionais().size() != 1)
        throw UsoInvalido{};
    TConexoes conexoes(args);
    // One import (or closing, load, restore) at a time across the desks.
    TTravaOperacao trava;
    if (!trava.Adquirir(OperacaoImportacaoFolha))
        return 1;
    TArqFolha arquivo;
    arquivo.NomeArquivo = args.Posicionais().first();
    arquivo.EntradasArvore = EntradasCadastro();
    TProgressoTexto progresso;
    arquivo.Progresso = &progresso;
    bool sucesso = false;
    try {
        sucesso = arquivo.Processar();
    } catch (const EAbortoSilencioso&) {
        Progresso(QString());
        Erro(QStringLiteral("Mensagem não cadastrada na tabela de mensagens do sistema (0396)."));
        return 2;
    }
    Progresso(QString());
    TAtualizacaoBanco(*Sistema::Conexao).RepararIndicadores();
    if (!sucesso) {
        EscreverAchados();
        // A file refused for what it is says so, rather than "cannot be opened".
        ErroRecusa(arquivo.NomeArquivo, arquivo.MensagemRecusa() > 0
                                            ? QString::number(arquivo.MensagemRecusa()).rightJustified(4, QLatin1Char('0'))
                                            : arquivo.CodigoMensagem);
        return 1;
    }
    // The message the window shows for the same import, on standard error.
    Utilitarios().ShowMessage(QStringLiteral("990074"), TTipoMensagem::Informacao, {TBotao::OK}, TBotao::OK);
    const TContagemFolha& c = arquivo.Contagem;
    Escrever(QStringLiteral("empresas;trabalhadores;vinculos;complementos"));
    Escrever(QStringLiteral("%1;%2;%3;%4").arg(c.Empresas).arg(c.Trabalhadores).arg(c.Vinculos).arg(c.Complementos));
    return 0;
}

const TRegistroComando Registro({"importar", "ruvo-cli importar [--db ARQUIVO.FDB] RUVO.re", Importar});

}  // namespace
