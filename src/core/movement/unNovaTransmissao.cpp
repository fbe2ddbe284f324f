#include "movement/unNovaTransmissao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "channel/unCanal.h"
#include "files/guides/unArqGuia.h"
#include "files/guides/unGuiaEmpresa.h"
#include "files/guides/unGuiaTrabalhador.h"
#include "files/unCodigoBarras.h"
#include "files/unProtocolo.h"
#include "persistence/unTransacao.h"
#include "registry/UnRescisao.h"
#include "registry/unEmpresa.h"
#include "registry/unTrabalhador.h"
#include "registry/unVinculo.h"

namespace {

void Mostrar(const QString& codigo, TTipoMensagem tipo, const QString& argumento = QString())
{
    Utilitarios().ShowMessage(codigo, tipo, TBotoes{TBotao::OK}, TBotao::OK, argumento);
}

// A company line with a new bar code: the same value and payment date, a new
// free field from the company's registration, its check digit and the block
// check digits of its digitable line.
QString NovoCodigoBarras(const QString& linha, TAlocadorSegundos& segundos)
{
    const QString antigo = linha.mid(216, 44);
    const qint64 valor = antigo.mid(4, 11).toLongLong();
    const TDateTime pagamento = Utilitarios().TextoParaData(antigo.mid(19, 8), true);
    const QString novo = MontarCodigoBarras(valor, pagamento, segundos.Proximo(QDateTime::currentDateTime()),
                                            linha.mid(3, 14).toLongLong());
    return linha.left(216) + novo + linha.mid(260, 24) + DigitosLinhaDigitavel(novo) + linha.mid(288);
}

// The protocol, its guides, send rows and lines, from the lines as sent.
bool Registrar(const QStringList& linhas, const QString& protocolo, TDateTime envio)
{
    TDBUtils& conexao = *Sistema::Conexao;
    TProtocolo registro(&conexao);
    registro.CO_PROTOCOLO = protocolo;
    registro.DT_ENVIO_PROTOCOLO = envio;
    registro.NU_IDENTIFICADOR_ARQUIVO = linhas.first().mid(340, 30);
    registro.CO_CERTIFICADO_DIGITAL = ObterInfoCert().Texto;
    registro.NU_ARQUIVO = 9;
    if (!registro.Incluir())
        return false;
    TArqGuia guia(TArqGuia::GuiaProcessada, &conexao);
    double totalEmpresa = 0;
    TRegistroGuia r;
    for (int i = 0; i < linhas.size(); ++i) {
        if (!registro.GravarLinha(i + 1, linhas[i]) || !guia.LerRegistro(linhas[i], i, r))
            return false;
        TGuiaEmpresa& ge = guia.GuiaEmpresa();
        TGuiaTrabalhador& gt = guia.GuiaTrabalhador();
        if (r.Tipo == 0) {
            guia.LerResponsavel(r);
        } else if (r.Tipo == 10) {
            guia.CarregarEmpresa(r);
            totalEmpresa = 0;
            if (!ge.GravarGuia()
                || !registro.IncluirEnvioEmpresa(protocolo, ge.Empresa().TipoInscricao, ge.DT_RECOLHIMENTO, ge.CO_BARRAS,
                                                 0, ge.Empresa().RazaoSocial, ge.Empresa().Inscricao.toLongLong(), envio))
                return false;
        } else if (r.Tipo == 40) {
            guia.CarregarTrabalhador(r);
        } else if (r.Tipo == 42) {
            guia.CarregarValores(r);
            const TVinculo& v = gt.Vinculo();
            totalEmpresa += guia.TotalVinculo;
            if (!gt.GravarGuia()
                || !registro.IncluirEnvioEmpregado(protocolo, v.TipoInscricao, guia.TotalVinculo, v.CodigoMovimentacao,
                                                   v.DataMovimentacao, gt.Trabalhador().Nome, v.Inscricao, v.PIS,
                                                   v.Categoria, v.Admissao, envio)
                || !registro.AlterarEnvioEmpresa(protocolo, ge.Empresa().TipoInscricao, ge.DT_RECOLHIMENTO, ge.CO_BARRAS,
                                                 totalEmpresa, ge.Empresa().RazaoSocial,
                                                 ge.Empresa().Inscricao.toLongLong(), envio))
                return false;
        }
    }
    return true;
}

}  // namespace

TResultadoNovaTransmissao NovaTransmissao(const QString& protocolo, TDateTime envio)
{
    TResultadoNovaTransmissao resultado;
    TDBUtils& conexao = *Sistema::Conexao;
    TGuiaEmpresa consulta(&conexao);
    QStringList linhas;
    if (auto dados = consulta.LinhasEnviadas(protocolo, envio))
        for (dados->First(); !dados->Eof(); dados->Next())
            linhas << dados->FieldByName(QStringLiteral("DE_LINHA_ARQUIVO")).AsString();
    if (linhas.isEmpty()) {
        Mostrar(QStringLiteral("AE0306"), TTipoMensagem::Informacao);
        return resultado;
    }
    if (!ValidarCertificado(QStringLiteral("FE"), linhas.first().mid(60, 1).toInt(), linhas.first().mid(61, 14).toLongLong()))
        return resultado;
    const auto execucao = PastaTemporaria(QStringLiteral("AE"));
    if (!execucao)
        return resultado;
    const QString nome = execucao->Caminho() + QStringLiteral("DALK")
        + Datas::ParaQDateTime(Utilitarios().DatabaseNow(true)).toString(QStringLiteral("yyyyMMddHHmmss"));

    TAlocadorSegundos segundos(conexao);
    for (QString& linha : linhas)
        if (linha.startsWith(QLatin1String("10")))
            linha = NovoCodigoBarras(linha, segundos);
    const QString antigo = linhas.first().mid(340, 30).trimmed();
    const QString novo = Utilitarios().NumeroControle(linhas.first().left(340));
    if (!novo.isEmpty() && !antigo.isEmpty())
        linhas.first().replace(antigo, novo);

    TArqGuia arquivo(TArqGuia::GuiaProcessada, &conexao);
    arquivo.Linhas = linhas;
    TProtocolo controle(&conexao);
    const auto apagar = [&nome] {
        QFile::remove(nome + QStringLiteral(".GRF"));
        QFile::remove(nome + QStringLiteral(".GR1"));
    };
    if (!arquivo.SalvarLinhas(nome + QStringLiteral(".GRF")) || !controle.GravarArquivoControle(nome)) {
        apagar();
        Mostrar(QStringLiteral("AE0173"), TTipoMensagem::Erro);
        return resultado;
    }
    const TRetEnvio envioBanco = EnviarArquivoBanco(nome + QStringLiteral(".GRF"), QStringLiteral("GER"));
    apagar();
    resultado.Resultado = envioBanco.Resultado;
    if (envioBanco.Resultado != 0) {
        MostrarRecusaEnvio(QStringLiteral("AE"), envioBanco.Resultado);
        return resultado;
    }
    resultado.Protocolo = Utilitarios().RemoverPontos(envioBanco.Protocolo).trimmed();
    const TDateTime momento = envioBanco.Momento();
    const bool gravado = momento > 0 && !resultado.Protocolo.isEmpty()
        && TudoOuNada(conexao, [&] { return Registrar(linhas, resultado.Protocolo, momento); });
    if (!gravado) {
        // The bank holds the file: the user must know which protocol is not recorded.
        Mostrar(QStringLiteral("AE0530"), TTipoMensagem::Erro, resultado.Protocolo);
        return resultado;
    }
    resultado.Enviado = true;
    Mostrar(QStringLiteral("AE0005"), TTipoMensagem::Informacao);
    return resultado;
}
