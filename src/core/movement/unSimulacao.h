#pragma once
// The simulation of a movement: every participating link of the scope is
// checked and calculated in memory (nothing is stored but the removal of the
// links that fail the checks), giving one line per link and one per employer
// for the simulation screen and the command line.

#include <QList>
#include <QString>
#include <array>

#include "calculation/unTCalculo.h"
#include "movement/unEscopoMovimento.h"

class TDBUtils;

struct TSimulacaoVinculo {
    TChaveVinculo Chave;
    QString Nome;
    TDateTime DataMovimentacao = DataNula;
    double Remuneracao406 = 0;  // VR_REMUNERACAO_ANTERIOR_RSCSO
    double Remuneracao407 = 0;  // VR_REMUNERACAO_RESCISAO
    double Remuneracao408 = 0;  // VR_AVISO_PREVIO
    double Saldo400 = 0;        // VR_SALDO_RESCISORIO
    double Total = 0;           // ValorTotal of the calculation
    std::array<TParcelaCalculo, 4> Parcelas;  // 406, 407, 408, 400
};

struct TSimulacaoEmpresa {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString Nome;
    double Total = 0;
};

enum class TDesfechoSimulacao {
    Exibir,             // the lines are ready for the screen
    SemParticipantes,   // FE0108
    SemVinculos,        // FE0238
    Inconsistente,      // FE0368: some link failed the checks or the minimum balance
    CalculoNegativo,    // FE0372: a link could not be priced
    ErroBanco,          // FE0144
    Ocupado,            // 990591: another desk runs an exclusive operation
};

struct TResultadoSimulacao {
    TDesfechoSimulacao Desfecho = TDesfechoSimulacao::Exibir;
    TDateTime Pagamento = DataNula;
    QList<TSimulacaoEmpresa> Empresas;
    QList<TSimulacaoVinculo> Vinculos;
    QList<TChaveVinculo> Retirados;  // links the checks took out of the movement
};

TResultadoSimulacao Simular(const TEscopoMovimento& escopo, TDBUtils* conexao = nullptr);
