#include "RuvoCliTeste.h"

#include <QDir>

#include "base/unSistema.h"
#include "standin/unComponenteLocal.h"

using RetornoTeste::TSaida;

RuvoCliTeste::RuvoCliTeste(const QString& nomeSegundo) : dados(banco)
{
    RetornoTeste::DoisVinculosForaDoMovimento(banco, dados, nomeSegundo);
    QDir(pasta.path()).mkpath(QStringLiteral("NUX"));
    TComponenteLocal(Nux()).DefinirCertificado(Movimento::Certificado);
}

RuvoCliTeste::~RuvoCliTeste()
{
    Sistema::DataPagamentoRecolhimento = DataNula;
}

TSaida RuvoCliTeste::Rodar(const char* programa, const QStringList& argumentos)
{
    return RetornoTeste::RodarFerramenta(banco, programa, argumentos);
}

TSaida RuvoCliTeste::Cli(const QStringList& argumentos)
{
    return Rodar("ruvo-cli",
                 QStringList{argumentos.first(), QStringLiteral("--db"), banco.CaminhoConexao()} + argumentos.mid(1));
}

TSaida RuvoCliTeste::Banco(const QStringList& argumentos)
{
    return Rodar("ruvo-banco", QStringList{QStringLiteral("--pasta"), Nux(), QStringLiteral("processar")} + argumentos);
}

void RuvoCliTeste::Fechar()
{
    TSaida s = Cli({QStringLiteral("abrir"), QStringLiteral("--pagamento"), QStringLiteral("06/03/2015")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Cli({QStringLiteral("marcar")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
    s = Cli({QStringLiteral("fechar"), QStringLiteral("--pasta-banco"), Nux(), QStringLiteral("--declaro")});
    ASSERT_EQ(s.Codigo, 0) << Texto(s);
}

QString RuvoCliTeste::Nux() const
{
    return pasta.path() + QStringLiteral("/NUX");
}

std::string RuvoCliTeste::Texto(const TSaida& s)
{
    return (s.Linhas.join(QLatin1Char('\n')) + QLatin1Char('\n') + s.Erros).toStdString();
}
