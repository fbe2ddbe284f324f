#include "uServicoImpressao.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cups/cups.h>
#include <cups/pwg.h>
#include <memory>

namespace ServicoImpressao {

namespace {

struct TFecharConexao {
    void operator()(http_t* http) const { httpClose(http); }
};
struct TLiberarDestino {
    void operator()(cups_dest_t* destino) const { cupsFreeDests(1, destino); }
};
struct TLiberarInfo {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using TConexao = std::unique_ptr<http_t, TFecharConexao>;
using TDestino = std::unique_ptr<cups_dest_t, TLiberarDestino>;
using TInfo = std::unique_ptr<cups_dinfo_t, TLiberarInfo>;

// Options of a job, freed with it.
class TOpcoes {
public:
    ~TOpcoes() { cupsFreeOptions(m_quantidade, m_opcoes); }
    void Incluir(const char* nome, const QByteArray& valor)
    {
        m_quantidade = cupsAddOption(nome, valor.constData(), m_quantidade, &m_opcoes);
    }
    int Quantidade() const { return m_quantidade; }
    cups_option_t* Opcoes() const { return m_opcoes; }

private:
    int m_quantidade = 0;
    cups_option_t* m_opcoes = nullptr;
};

bool Falhar(TFalha& falha, const char* codigo, QStringList argumentos)
{
    falha.Codigo = QLatin1String(codigo);
    falha.Argumentos = std::move(argumentos);
    return false;
}

QString UltimoErro()
{
    const char* texto = cupsLastErrorString();
    return texto && *texto ? QString::fromUtf8(texto) : QString::fromLocal8Bit(std::strerror(errno));
}

// A connection to the service; none (with RE0790) when it cannot be reached.
TConexao Conectar(TFalha& falha)
{
    const char* servidor = cupsServer();
    errno = 0;
    TConexao http(httpConnect2(servidor, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr));
    if (!http) {
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno ? errno : ECONNREFUSED));
        Falhar(falha, "RE0790", {QString::fromUtf8(servidor) + QStringLiteral(": ") + motivo});
    }
    return http;
}

// Whether the service answered at all: a printer it does not know is one
// thing, a service that stopped or is missing another.
bool ServicoRespondeu()
{
    const ipp_status_t estado = cupsLastError();
    return estado != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && estado != IPP_STATUS_ERROR_INTERNAL;
}

TDestino Destino(http_t* http, const QString& nome, TFalha& falha)
{
    const QByteArray n = nome.toUtf8();
    TDestino destino(cupsGetNamedDest(http, nome.isEmpty() ? nullptr : n.constData(), nullptr));
    if (!destino) {
        if (!ServicoRespondeu())
            Falhar(falha, "RE0790", {UltimoErro()});
        else if (nome.isEmpty())
            Falhar(falha, "RE0792", {});
        else
            Falhar(falha, "RE0791", {nome});
    }
    return destino;
}

// The paper a name stands for: the service's own name ("iso_a4_210x297mm"),
// or the name people and the print dialog use ("A4", "Legal", "letter").
pwg_media_t* MidiaDoNome(const QString& nome)
{
    const QString capitalizado = nome.left(1).toUpper() + nome.mid(1).toLower();
    for (const QString& tentativa : {nome, nome.toUpper(), capitalizado}) {
        const QByteArray n = tentativa.toUtf8();
        if (pwg_media_t* media = pwgMediaForPPD(n.constData()))
            return media;
        if (pwg_media_t* media = pwgMediaForLegacy(n.constData()))
            return media;
    }
    const QByteArray n = nome.toUtf8();
    return pwgMediaForPWG(n.constData());
}

}  // namespace

QString Legenda(const char* nome)
{
    pwg_media_t* media = pwgMediaForPWG(nome);
    return media && media->ppd ? QString::fromUtf8(media->ppd) : QString::fromUtf8(nome);
}

bool Impressoras(QStringList& nomes, TFalha& falha)
{
    nomes.clear();
    TConexao http = Conectar(falha);
    if (!http)
        return false;
    cups_dest_t* destinos = nullptr;
    const int quantidade = cupsGetDests2(http.get(), &destinos);
    if (quantidade == 0 && !ServicoRespondeu())
        return Falhar(falha, "RE0790", {UltimoErro()});
    for (int i = 0; i < quantidade; ++i) {
        const QString nome = QString::fromUtf8(destinos[i].name);
        if (destinos[i].is_default)
            nomes.prepend(nome);
        else
            nomes.append(nome);
    }
    cupsFreeDests(quantidade, destinos);
    return true;
}

bool Consultar(const QString& nome, const QString& papel, TImpressora& impressora, TFalha& falha)
{
    TConexao http = Conectar(falha);
    if (!http)
        return false;
    TDestino destino = Destino(http.get(), nome, falha);
    if (!destino)
        return false;
    impressora = TImpressora{};
    impressora.Nome = QString::fromUtf8(destino->name);
    TInfo info(cupsCopyDestInfo(http.get(), destino.get()));
    if (!info)
        return Falhar(falha, "RE0790", {UltimoErro()});

    cups_size_t tamanho{};
    bool achado = false;
    QString legenda;
    if (papel.isEmpty()) {
        achado = cupsGetDestMediaDefault(http.get(), destino.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT, &tamanho);
        // A printer that names no default paper gets the usual office one.
        if (!achado)
            achado = cupsGetDestMediaByName(http.get(), destino.get(), info.get(), "iso_a4_210x297mm",
                                            CUPS_MEDIA_FLAGS_DEFAULT, &tamanho);
    } else if (pwg_media_t* media = MidiaDoNome(papel)) {
        achado = cupsGetDestMediaByName(http.get(), destino.get(), info.get(), media->pwg, CUPS_MEDIA_FLAGS_DEFAULT,
                                        &tamanho);
        // The service answers the closest paper it has: only that same size will do.
        if (achado && (std::abs(media->width - tamanho.width) > 100 || std::abs(media->length - tamanho.length) > 100))
            achado = false;
        legenda = media->ppd ? QString::fromUtf8(media->ppd) : papel;
    }
    if (!achado)
        return Falhar(falha, "RE0794", {papel.isEmpty() ? QStringLiteral("padrão") : papel, impressora.Nome});
    impressora.Papel.Nome = QString::fromUtf8(tamanho.media);
    if (legenda.isEmpty()) {
        pwg_media_t* media = pwgMediaForSize(tamanho.width, tamanho.length);
        legenda = media && media->ppd ? QString::fromUtf8(media->ppd) : Legenda(tamanho.media);
    }
    impressora.Papel.Legenda = legenda;
    impressora.Papel.TamanhoMm = QSizeF(tamanho.width / 100.0, tamanho.length / 100.0);
    impressora.Papel.MargensMm =
        QMarginsF(tamanho.left / 100.0, tamanho.top / 100.0, tamanho.right / 100.0, tamanho.bottom / 100.0);

    if (ipp_attribute_t* resolucao = cupsFindDestDefault(http.get(), destino.get(), info.get(), "printer-resolution")) {
        int vertical = 0;
        ipp_res_t unidade = IPP_RES_PER_INCH;
        const int horizontal = ippGetResolution(resolucao, 0, &vertical, &unidade);
        impressora.PontosPorPolegada =
            unidade == IPP_RES_PER_INCH ? horizontal : static_cast<int>(std::lround(horizontal * 2.54));
    }
    return true;
}

int Enviar(const TImpressora& impressora, const TTrabalho& trabalho, const QByteArray& pdf, TFalha& falha)
{
    TConexao http = Conectar(falha);
    if (!http)
        return 0;
    TDestino destino = Destino(http.get(), impressora.Nome, falha);
    if (!destino)
        return 0;
    TInfo info(cupsCopyDestInfo(http.get(), destino.get()));
    if (!info) {
        Falhar(falha, "RE0790", {UltimoErro()});
        return 0;
    }
    TOpcoes opcoes;
    opcoes.Incluir(CUPS_COPIES, QByteArray::number(std::max(1, trabalho.Copias)));
    if (!impressora.Papel.Nome.isEmpty())
        opcoes.Incluir(CUPS_MEDIA, impressora.Papel.Nome.toUtf8());
    opcoes.Incluir("multiple-document-handling", trabalho.Agrupar ? "separate-documents-collated-copies"
                                                                  : "separate-documents-uncollated-copies");
    opcoes.Incluir("collate", trabalho.Agrupar ? "true" : "false");
    if (!trabalho.Lados.isEmpty())
        opcoes.Incluir(CUPS_SIDES, trabalho.Lados.toUtf8());
    if (trabalho.PorFolha > 1) {
        opcoes.Incluir(CUPS_NUMBER_UP, QByteArray::number(trabalho.PorFolha));
        if (!trabalho.OrdemPorFolha.isEmpty())
            opcoes.Incluir("number-up-layout", trabalho.OrdemPorFolha.toUtf8());
    }
    // The pages come already fitted to the paper: nothing is to be scaled again.
    opcoes.Incluir("print-scaling", "none");

    const QByteArray titulo = trabalho.Titulo.toUtf8();
    int numero = 0;
    const ipp_status_t criado = cupsCreateDestJob(http.get(), destino.get(), info.get(), &numero, titulo.constData(),
                                                  opcoes.Quantidade(), opcoes.Opcoes());
    if (criado > IPP_STATUS_OK_CONFLICTING || numero <= 0) {
        Falhar(falha, "RE0793", {impressora.Nome, UltimoErro()});
        return 0;
    }
    auto recusar = [&] {
        const QString motivo = UltimoErro();
        cupsCancelDestJob(http.get(), destino.get(), numero);
        Falhar(falha, "RE0793", {impressora.Nome, motivo});
        return 0;
    };
    if (cupsStartDestDocument(http.get(), destino.get(), info.get(), numero, titulo.constData(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        return recusar();
    constexpr qsizetype Bloco = 64 * 1024;
    for (qsizetype i = 0; i < pdf.size(); i += Bloco)
        if (cupsWriteRequestData(http.get(), pdf.constData() + i, static_cast<size_t>(std::min(Bloco, pdf.size() - i)))
            != HTTP_STATUS_CONTINUE)
            return recusar();
    if (cupsFinishDestDocument(http.get(), destino.get(), info.get()) > IPP_STATUS_OK_CONFLICTING)
        return recusar();
    return numero;
}

}  // namespace ServicoImpressao
