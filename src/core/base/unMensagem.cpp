#include "base/unMensagem.h"

#include <cstdio>

TBotoes::TBotoes(std::initializer_list<TBotao> botoes)
{
    for (TBotao botao : botoes)
        Incluir(botao);
}

bool TBotoes::Contem(TBotao botao) const
{
    const int indice = static_cast<int>(botao);
    return indice >= 0 && (m_mascara & (1u << indice)) != 0;
}

void TBotoes::Incluir(TBotao botao)
{
    const int indice = static_cast<int>(botao);
    if (indice >= 0)
        m_mascara |= 1u << indice;
}

QList<TBotao> TBotoes::EmOrdem() const
{
    QList<TBotao> lista;
    for (int i = static_cast<int>(TBotao::Sim); i <= static_cast<int>(TBotao::Ajuda); ++i)
        if (Contem(static_cast<TBotao>(i)))
            lista << static_cast<TBotao>(i);
    return lista;
}

QString LegendaBotao(TBotao botao)
{
    switch (botao) {
    case TBotao::Sim: return QStringLiteral("&Sim");
    case TBotao::Nao: return QStringLiteral("&Não");
    case TBotao::OK: return QStringLiteral("OK");
    case TBotao::Cancelar: return QStringLiteral("Cancelar");
    case TBotao::Abortar: return QStringLiteral("&Abortar");
    case TBotao::Repetir: return QStringLiteral("&Repetir");
    case TBotao::Ignorar: return QStringLiteral("&Ignorar");
    case TBotao::Todos: return QStringLiteral("&Todos");
    case TBotao::NaoParaTodos: return QStringLiteral("Nã&o para Todos");
    case TBotao::SimParaTodos: return QStringLiteral("&Sim para Todos");
    case TBotao::Ajuda: return QStringLiteral("&Help");
    case TBotao::Nenhum: break;
    }
    return QString();
}

QString LegendaTipo(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso: return QStringLiteral("Atenção");
    case TTipoMensagem::Erro: return QStringLiteral("Erro");
    case TTipoMensagem::Informacao: return QStringLiteral("Informação");
    case TTipoMensagem::Confirmacao: return QStringLiteral("Confirma");
    case TTipoMensagem::Personalizado: break;
    }
    return QString();
}

TBotao TApresentadorConsole::Mostrar(const QString& texto, TTipoMensagem tipo,
                                     const TBotoes& botoes, TBotao padrao)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(LegendaTipo(tipo)), qUtf8Printable(texto));
    if (botoes.Contem(padrao))
        return padrao;
    const QList<TBotao> lista = botoes.EmOrdem();
    return lista.isEmpty() ? TBotao::OK : lista.first();
}

void TApresentadorConsole::MostrarCaixa(const QString& titulo, const QString& texto, TTipoMensagem)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
}

namespace {
std::unique_ptr<TApresentadorMensagem>& ApresentadorAtual()
{
    static std::unique_ptr<TApresentadorMensagem> atual = std::make_unique<TApresentadorConsole>();
    return atual;
}
}  // namespace

TApresentadorMensagem& Apresentador()
{
    return *ApresentadorAtual();
}

std::unique_ptr<TApresentadorMensagem> InstalarApresentador(std::unique_ptr<TApresentadorMensagem> novo)
{
    if (!novo)
        novo = std::make_unique<TApresentadorConsole>();
    std::unique_ptr<TApresentadorMensagem> anterior = std::move(ApresentadorAtual());
    ApresentadorAtual() = std::move(novo);
    return anterior;
}
