// The certificate's password or PIN for the command-line tools: from the
// environment, from the terminal without echo, or from one line of standard
// input (a script pipes it in). Never from the arguments, which any user of
// the machine can read while the program runs.

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/unMensagem.h"

namespace {

// One line of standard input without its line end; false at its end.
bool LerLinha(std::string& linha)
{
    linha.clear();
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        linha.push_back(static_cast<char>(c));
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return c != EOF || !linha.empty();
}

// The echo of the terminal off for the lifetime of the object.
class TSemEco {
public:
    TSemEco()
    {
        m_ativo = tcgetattr(STDIN_FILENO, &m_anterior) == 0;
        if (!m_ativo)
            return;
        termios semEco = m_anterior;
        semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    ~TSemEco()
    {
        if (m_ativo)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_anterior);
    }
    TSemEco(const TSemEco&) = delete;
    TSemEco& operator=(const TSemEco&) = delete;

private:
    termios m_anterior{};
    bool m_ativo = false;
};

}  // namespace

bool TApresentadorConsole::PedirSenha(TPedidoSenha& pedido)
{
    const QByteArray ambiente = qgetenv("RUVO_SENHA_CERTIFICADO");
    if (!ambiente.isNull()) {
        // The same text would be refused again.
        if (!pedido.Aviso.isEmpty())
            return false;
        pedido.Senha = QString::fromUtf8(ambiente);
        return true;
    }
    std::string linha;
    if (isatty(STDIN_FILENO)) {
        const QString pergunta = (pedido.Aviso.isEmpty() ? QString() : pedido.Aviso + QLatin1Char('\n'))
                                 + (pedido.Pin ? QStringLiteral("PIN do token") : QStringLiteral("Senha do certificado"))
                                 + (pedido.Certificado.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(pedido.Certificado))
                                 + QStringLiteral(": ");
        std::fputs(qUtf8Printable(pergunta), stderr);
        std::fflush(stderr);
        bool lida = false;
        {
            const TSemEco semEco;
            lida = LerLinha(linha);
        }
        std::fputs("\n", stderr);
        if (!lida)
            return false;
    } else {
        // A piped password is tried once.
        if (!pedido.Aviso.isEmpty() || !LerLinha(linha))
            return false;
    }
    pedido.Senha = QString::fromStdString(linha);
    std::fill(linha.begin(), linha.end(), '\0');
    return true;
}
