#pragma once
// A register ready for a movement, written straight into a test database: the
// responsible party, employers with their address, workers with links that
// pass every rule and price on time for the payment date 06/03/2015, their
// termination information, loan contracts and balance complements; the open
// collection; and a stand-in mailbox installed as the bank's component.

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "BancoTeste.h"
#include "base/unDatas.h"
#include "business/unNegocioVinculo.h"
#include "standin/unComponenteLocal.h"

namespace Movimento {

inline TDateTime Dia(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

// The responsible party and the employers.
constexpr qint64 Escritorio = 11222333000181;  // CNPJ
constexpr qint64 Alfa = 12345678000195;        // CNPJ
constexpr qint64 Beta = 98765432000198;        // CNPJ
// The payment date every link below prices on time.
inline TDateTime Pagamento() { return Dia(2015, 3, 6); }
// The certificate text of the responsible party.
inline const QString Certificado = QStringLiteral("0111222333000181");

struct TContratoTeste {
    QString Instituicao;
    QString Contrato;
    TDateTime Data = DataNula;
};

struct TComplementoTeste {
    int Numero = 1;  // 1, 2 or 3
    int Ano = 2014;
    int Mes = 1;
    double Remuneracao = 1000;
    double Deposito = 80;
};

// A terminated link that passes every rule. Its defaults are the reference
// case of the calculation: 406 160.00, 407 120.00, 408 160.00, fine 4,176.00
// with contribution 1,044.00: 5,660.00 in all.
struct TVinculoTeste {
    TChaveVinculo Chave{1, Alfa, 12345678919, 1, Dia(2010, 3, 1)};
    QString Nome = QStringLiteral("MARIA D'AJUDA SILVA");
    QString Movimento = QStringLiteral("I1");
    TDateTime Rescisao = Dia(2015, 3, 2);
    int Aviso = 2;
    int Estado = 1;
    QString Validacao = QStringLiteral("N");
    double RemuneracaoAnterior = 2000;
    double RemuneracaoRescisao = 1500;
    double AvisoPrevio = 2000;
    double Saldo = 10000;
    QString Origem = QStringLiteral("N");
    QString Consignado = QStringLiteral("N");
    QList<TContratoTeste> Contratos;
    QList<TComplementoTeste> Complementos;
};

class Dados {
public:
    explicit Dados(BancoTeste& banco) : m_banco(banco) {}

    // The responsible party (state "R") with its address and contact.
    void Responsavel(qint64 numero = Escritorio, const QString& nome = QStringLiteral("ESCRITORIO CONTABIL LTDA"));
    void Empresa(qint64 numero, const QString& nome, int tipo = 1);
    // The worker (once per PIS), the link, its termination information,
    // contracts and complements. The employer must exist.
    void Vinculo(const TVinculoTeste& v);
    void Abertura(TDateTime pagamento = Pagamento());
    // A pro-rata row of an edition: the payment dates the opening accepts.
    void IndiceProRata(TDateTime edital, TDateTime pagamento);

    // A whole register: the responsible party, one employer, one link.
    void Padrao();

private:
    BancoTeste& m_banco;
    QList<qint64> m_trabalhadores;
};

// A stand-in mailbox in a temporary folder, installed as the component in use
// with the responsible party's certificate; the channel switch is "S".
class Caixa {
public:
    Caixa();
    ~Caixa();
    TComponenteLocal& Componente() { return *m_componente; }
    TComponenteLocal* operator->() { return m_componente; }

private:
    QTemporaryDir m_pasta;
    TComponenteLocal* m_componente;
    std::unique_ptr<TComponenteTransferencia> m_anterior;
    QString m_canalAnterior;
};

// Every row of every operational table, as text, table by table: two
// snapshots are equal when nothing was written in between.
QStringList Retrato(BancoTeste& banco, const QStringList& alemDe = {});

}  // namespace Movimento
