#include "uComandosRelatorios.h"

#include <exception>

#include "base/unUtilitarios.h"
#include "reports/unDadosGuia.h"
#include "uConsultaGuias.h"
#include "uConsultaOcorrenciaChave.h"
#include "uConsultaSaldo.h"
#include "uCursorEspera.h"
#include "uREL_Padrao_Recolhimento.h"
#include "uRelCadastro.h"
#include "uRelEmpregados.h"
#include "uRelInconsistencia.h"
#include "uRelSaldo.h"

namespace ComandosRelatorios {

namespace {

void Protegido(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const std::exception& erro) {
        Utilitarios().TratarErro(erro);
    }
}

void Informar(const QString& codigo)
{
    Utilitarios().ShowMessage(codigo, TTipoMensagem::Informacao, TBotoes{TBotao::OK}, TBotao::OK);
}

}  // namespace

void RelatorioEmpresas(QWidget* dono)
{
    Protegido([&] { TRelEmpresas().Imprimir(dono); });
}

void RelatorioTrabalhadores(QWidget* dono)
{
    Protegido([&] {
        TfrmSelecionarEmpresas selecao(dono);
        if (selecao.Carregar() > 0)
            selecao.exec();
    });
}

void RelatorioAlteracaoCadastral(QWidget* dono)
{
    Protegido([&] { TRelAlteracaoCadastral().Imprimir(dono); });
}

void RelatorioInconsistencia(int tipo, QWidget* dono)
{
    Protegido([&] {
        if (tipo == 3)
            TRelInconsistenciaFechamento().Imprimir(dono);
        else
            TRelInconsistencia(tipo).Imprimir(dono);
    });
}

void RelatorioOcorrenciaSaldo(QWidget* dono)
{
    Protegido([&] { TRelOcorrenciaSaldo().Imprimir(std::nullopt, dono); });
}

bool OcorrenciaSaldoVinculo(const TChaveVinculo& vinculo, QWidget* dono)
{
    bool impresso = false;
    Protegido([&] { impresso = TRelOcorrenciaSaldo().Imprimir(vinculo, dono); });
    return impresso;
}

void ConsultaOcorrenciaChave(QWidget* dono)
{
    Protegido([&] {
        TfrmConsultaOcorrenciaChaveIdentificacao consulta(dono);
        if (consulta.Carregar() == 0)
            Informar(QStringLiteral("RE0087"));
        else
            consulta.exec();
    });
}

void ConsultaGuias(QWidget* dono)
{
    Protegido([&] {
        TfrmSelecaoGuias filtro(dono);
        filtro.exec();
    });
}

void ConsultaSaldo(QWidget* dono)
{
    Protegido([&] {
        TfrmConsultaSaldoCarregadoIS consulta(dono);
        if (consulta.Carregar() == 0)
            Informar(QStringLiteral("SR0178"));
        else
            consulta.exec();
    });
}

void ImprimirGuiaProcessada(const TChaveVinculo& vinculo, QWidget* dono)
{
    Protegido([&] {
        std::unique_ptr<TResultSet> detalhes;
        {
            CursorEspera espera;
            detalhes = Guia::DetalhesQuitados(vinculo);
        }
        if (detalhes->IsEmpty()) {
            Informar(QStringLiteral("FE0434"));
            return;
        }
        detalhes->First();
        const QString chave = detalhes->FieldByName(QStringLiteral("CO_BARRAS")).AsString().trimmed();
        TREL_Padrao_Recolhimento comprovante;
        comprovante.ImprimirComprovante(chave, nullptr, std::move(detalhes), QString(), dono);
    });
}

}  // namespace ComandosRelatorios
