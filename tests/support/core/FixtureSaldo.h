#pragma once
// A register with one responsible party, two employers and three links with
// termination information (one of them participating in the movement), and a
// stand-in mailbox whose certificate is the responsible party's.

#include <QDate>
#include <QTemporaryDir>
#include <memory>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "files/unRegRegistro.h"
#include "standin/unComponenteLocal.h"
#include "standin/unRespostaSaldo.h"

namespace Saldo {

inline constexpr qint64 Pis1 = 12034567899LL;
inline constexpr qint64 Pis2 = 17098765439LL;
inline const QString NomePis1 = QStringLiteral("JOSE D'AVILA");
inline const QString NomePis2 = QStringLiteral("MARIA SOUZA");

// Alfa: Pis1 and Pis2, outside a movement. Beta: Pis1, participating.
inline const ChaveVinculo AlfaPis1{1, Inscricoes::Alfa, Pis1, 1, QStringLiteral("2010-03-01")};
inline const ChaveVinculo AlfaPis2{1, Inscricoes::Alfa, Pis2, 1, QStringLiteral("2012-07-16")};
inline const ChaveVinculo BetaPis1{1, Inscricoes::Beta, Pis1, 1, QStringLiteral("2015-01-05")};

class FixtureSaldo {
public:
    FixtureSaldo();
    ~FixtureSaldo();

    BancoTeste Banco;
    Cadastro Registro{Banco};
    RoteiroInstalado Roteiro;
    TComponenteLocal& Caixa() { return *m_caixa; }
    QString PastaCaixa() const;

    // The "40" entries of the three links, in employer order.
    static TArrRegRegistro Indice();
    // Sends a request for the three links and answers the protocol.
    QString Solicitar();
    // A well-formed balance file answering `identificador` for the three links.
    static TArquivoSaldoBanco Arquivo(const QString& identificador);
    // The identifier of the last request sent.
    QString UltimoIdentificador();
    double Saldo(const ChaveVinculo& chave);
    int Contas(const ChaveVinculo& chave);

private:
    QTemporaryDir m_pasta;
    TComponenteLocal* m_caixa = nullptr;  // owned by the component slot while installed
    std::unique_ptr<TComponenteTransferencia> m_anterior;
    QString m_canalAnterior;
};

}  // namespace Saldo
