#include "indices/unTDiaUtil.h"

#include <cmath>
#include <mutex>

#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unSqlLiteral.h"

using Datas::SemData;

namespace {

// Terminations from this day on follow the labour-reform due dates.
const TDateTime DataReforma = Datas::Codificar(2017, 11, 11);

constexpr int DiasProcura = 7;

qint64 DiaInteiro(TDateTime data)
{
    return static_cast<qint64>(std::trunc(data));
}

// Day 7 of the month `meses` months after the month of `data`.
TDateTime Dia7(TDateTime data, int meses = 0)
{
    const QDate mes = Datas::ParaQDate(data).addMonths(meses);
    return Datas::Codificar(mes.year(), mes.month(), 7);
}

}  // namespace

// ---- TDiaUtil ----------------------------------------------------------------

TDiaUtil::TDiaUtil(bool carregar) : TDiaUtil(Sistema::Conexao, carregar) {}

TDiaUtil::TDiaUtil(TDBUtils* conexao, bool carregar) : TNegocio(conexao)
{
    Inicializar();
    if (carregar)
        CarregarCalendario();
}

void TDiaUtil::Inicializar()
{
    SqlSelect = QStringLiteral("SELECT DT_UTIL AS DATA ");
    SqlFrom = QStringLiteral("FROM SFGTBT15_DIA_UTIL ");
}

void TDiaUtil::Limpar() {}

void TDiaUtil::CarregarCalendario()
{
    auto dados = Conexao().OpenQuery(SqlSelect + SqlFrom);
    std::unordered_set<qint64> dias;
    dias.reserve(static_cast<size_t>(dados->RecordCount()));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        const TCampo campo = dados->FieldByName(QStringLiteral("DATA"));
        if (!campo.IsNull())
            dias.insert(DiaInteiro(campo.AsDateTime()));
    }
    m_dias = std::move(dias);
    DefinirDataSet(std::move(dados));
}

bool TDiaUtil::Listado(TDateTime data) const
{
    return !SemData(data) && m_dias.count(DiaInteiro(data)) > 0;
}

TDateTime TDiaUtil::Procurar(TDateTime data, int passo) const
{
    if (SemData(data))
        return DataNula;
    const qint64 dia = DiaInteiro(data);
    for (int i = 0; i <= DiasProcura; ++i) {
        const qint64 candidato = dia + i * passo;
        if (m_dias.count(candidato) > 0)
            return static_cast<TDateTime>(candidato);
    }
    return DataNula;
}

TDateTime TDiaUtil::DiaUtilAnterior(TDateTime data) const { return Procurar(data, -1); }

TDateTime TDiaUtil::DiaUtilPosterior(TDateTime data) const { return Procurar(data, +1); }

TDateTime TDiaUtil::AjustarDiaUtil(TDirecaoDiaUtil direcao, TDateTime data) const
{
    const TDateTime util = direcao == TDirecaoDiaUtil::Anterior ? DiaUtilAnterior(data)
                                                                : DiaUtilPosterior(data);
    return util == DataNula ? data : util;
}

TDateTime TDiaUtil::VencimentoNormal(TDateTime competencia) const
{
    if (SemData(competencia))
        return DataNula;
    return AjustarDiaUtil(TDirecaoDiaUtil::Anterior, Dia7(competencia, 1));
}

std::optional<TVencimentosRescisao> TDiaUtil::VencimentosRescisao(TDateTime rescisao, TDateTime dissidio,
                                                                  int avisoPrevio) const
{
    if (SemData(rescisao) || avisoPrevio < 0 || avisoPrevio > 3)
        return std::nullopt;

    const TDateTime T = std::trunc(rescisao);
    auto atras = [this](TDateTime x) { return AjustarDiaUtil(TDirecaoDiaUtil::Anterior, x); };
    auto frente = [this](TDateTime x) { return AjustarDiaUtil(TDirecaoDiaUtil::Posterior, x); };
    auto dia = [](TDateTime x) { return Datas::Dia(x); };
    auto mes = [](TDateTime x) { return Datas::Mes(x); };

    TVencimentosRescisao v;

    // A collective agreement signed after the termination: everything falls
    // due with the deposits of the month after the agreement.
    if (!SemData(dissidio) && dissidio > T) {
        const TDateTime d = atras(Dia7(dissidio, 1));
        v.Anterior = v.Rescisao = v.AvisoPrevio = v.Multa = d;
        return v;
    }

    const bool antesReforma = T < DataReforma;

    if (avisoPrevio <= 1) {  // no notice or worked notice
        if (dia(T) >= 7) {
            v.Anterior = atras(Dia7(T));
        } else if (antesReforma) {
            TDateTime d = frente(T + 1);
            if (dia(d) > 7)
                d = atras(T + 1);
            v.Anterior = d;
        } else {
            v.Anterior = T + 10;
        }
        const TDateTime base = antesReforma ? frente(T + 1) : T + 10;
        v.Multa = v.AvisoPrevio = v.Rescisao = base;
        if (!antesReforma && dia(base) > 7 && mes(base) != mes(T))
            v.Rescisao = Dia7(base);
        return v;
    }

    // Indemnified notice, or absence/waiver.
    v.Anterior = atras(Dia7(T));
    const TDateTime base = antesReforma ? atras(T + 10) : T + 10;
    v.Multa = base;
    v.Rescisao = v.AvisoPrevio = base;
    if (dia(base) > 7 && mes(base) != mes(T))
        v.Rescisao = v.AvisoPrevio = antesReforma ? atras(Dia7(base)) : Dia7(base);
    return v;
}

// ---- The shared calendar -------------------------------------------------------

namespace {

struct TEstadoCalendario {
    std::mutex trava;
    std::shared_ptr<const TDiaUtil> atual;
    int reservas = 0;
    bool invalidado = false;
};

TEstadoCalendario& Estado()
{
    static TEstadoCalendario estado;
    return estado;
}

}  // namespace

TReservaCalendario::TReservaCalendario()
{
    TEstadoCalendario& estado = Estado();
    std::lock_guard<std::mutex> guarda(estado.trava);
    if (!estado.atual || estado.invalidado) {
        estado.atual = std::make_shared<const TDiaUtil>(true);
        estado.invalidado = false;
    }
    ++estado.reservas;
    m_calendario = estado.atual;
}

TReservaCalendario::~TReservaCalendario()
{
    TEstadoCalendario& estado = Estado();
    std::lock_guard<std::mutex> guarda(estado.trava);
    if (--estado.reservas == 0) {
        estado.atual.reset();
        estado.invalidado = false;
    }
}

namespace CalendarioCompartilhado {

std::shared_ptr<const TDiaUtil> Atual()
{
    TEstadoCalendario& estado = Estado();
    std::lock_guard<std::mutex> guarda(estado.trava);
    return estado.atual;
}

int Reservas()
{
    TEstadoCalendario& estado = Estado();
    std::lock_guard<std::mutex> guarda(estado.trava);
    return estado.reservas;
}

void Invalidar()
{
    TEstadoCalendario& estado = Estado();
    std::lock_guard<std::mutex> guarda(estado.trava);
    estado.invalidado = true;
}

}  // namespace CalendarioCompartilhado

namespace {

std::shared_ptr<const TDiaUtil> CalendarioEmUso()
{
    if (auto atual = CalendarioCompartilhado::Atual())
        return atual;
    return std::make_shared<const TDiaUtil>(true);
}

}  // namespace

TDateTime AjustarDiaUtil(TDirecaoDiaUtil direcao, TDateTime data)
{
    return CalendarioEmUso()->AjustarDiaUtil(direcao, data);
}

TDateTime VencimentoNormal(TDateTime competencia)
{
    return CalendarioEmUso()->VencimentoNormal(competencia);
}

bool EhDiaUtil(TDateTime data)
{
    if (SemData(data))
        return false;
    auto dados = Sistema::Conexao->OpenQuery(QStringLiteral("SELECT DT_UTIL AS DATA FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = ")
                                             + Sql::Data(data));
    return !dados->IsEmpty();
}
