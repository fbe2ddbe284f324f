#include "AlvosFuzz.h"

#include "AlvosArquivos.h"
#include "AlvosPacotes.h"
#include "AlvosTexto.h"
#include "AmbienteFuzz.h"

namespace {

void Nada() {}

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
        {"instituicoes", Nada, AlvosArquivos::Instituicoes, AlvosArquivos::SementesInstituicoes},
        {"conf_servidor", Nada, AlvosTexto::ConfServidor, AlvosTexto::SementesConfServidor},
        {"indices", Nada, AlvosPacotes::Indices, AlvosPacotes::SementesIndices},
        {"backup", Nada, AlvosPacotes::Backup, AlvosPacotes::SementesBackup},
        {"backup_antigo", Nada, AlvosPacotes::BackupAntigo, AlvosPacotes::SementesBackupAntigo},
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
