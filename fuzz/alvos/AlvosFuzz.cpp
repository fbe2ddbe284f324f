#include "AlvosFuzz.h"

#include "AlvosArquivos.h"
#include "AlvosPacotes.h"
#include "AlvosTexto.h"
#include "AmbienteFuzz.h"

namespace {

void Nada() {}
// The database opens before the first input, so that what it sets up in Qt
// exists before the program registers its closing (see main_fuzz.cpp).
void PrepararBanco() { AmbienteFuzz::Banco(); }

}  // namespace

const QList<TAlvoFuzz>& AlvosFuzz()
{
    static const QList<TAlvoFuzz> alvos{
        {"linha_digitavel", Nada, AlvosTexto::LinhaDigitavel, AlvosTexto::SementesLinhaDigitavel},
        {"configuracao", Nada, AlvosTexto::Configuracao, AlvosTexto::SementesConfiguracao},
        {"insercoes_backup", Nada, AlvosTexto::InsercoesBackup, AlvosTexto::SementesInsercoesBackup},
        {"folha", AlvosArquivos::PrepararFolha, AlvosArquivos::Folha, AlvosArquivos::SementesFolha},
        {"carga_saldo", AlvosArquivos::PrepararCargaSaldo, AlvosArquivos::CargaSaldo, AlvosArquivos::SementesCargaSaldo},
        {"retorno_guia", AlvosArquivos::PrepararRetornoGuia, AlvosArquivos::RetornoGuia, AlvosArquivos::SementesRetornoGuia},
        {"campos_guia", AlvosArquivos::PrepararRetornoGuia, AlvosArquivos::CamposGuia, AlvosArquivos::SementesRetornoGuia},
        {"reenvio_rejeitado", AlvosArquivos::PrepararRetornoGuia, AlvosArquivos::ReenvioRejeitado,
         AlvosArquivos::SementesReenvioRejeitado},
        {"chave_identificacao", AlvosArquivos::PrepararChaves, AlvosArquivos::ChaveIdentificacao,
         AlvosArquivos::SementesChaveIdentificacao},
        {"instituicoes", PrepararBanco, AlvosArquivos::Instituicoes, AlvosArquivos::SementesInstituicoes},
        {"conf_servidor", Nada, AlvosTexto::ConfServidor, AlvosTexto::SementesConfServidor},
        {"indices", PrepararBanco, AlvosPacotes::Indices, AlvosPacotes::SementesIndices},
        {"backup", PrepararBanco, AlvosPacotes::Backup, AlvosPacotes::SementesBackup},
        {"backup_antigo", PrepararBanco, AlvosPacotes::BackupAntigo, AlvosPacotes::SementesBackupAntigo},
    };
    return alvos;
}

const TAlvoFuzz* AlvoFuzz(const QString& nome)
{
    for (const TAlvoFuzz& alvo : AlvosFuzz())
        if (nome == QLatin1String(alvo.Nome))
            return &alvo;
    return nullptr;
}

void EncerrarAmbienteFuzz()
{
    AlvosArquivos::Encerrar();
    AmbienteFuzz::Encerrar();
}
