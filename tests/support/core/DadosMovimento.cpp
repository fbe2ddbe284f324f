#include "DadosMovimento.h"

#include <QDir>
#include <stdexcept>

#include "base/unSistema.h"
#include "persistence/unSqlLiteral.h"
#include "persistence/unTDBUtils.h"

namespace Movimento {

namespace {

QString Valor(double valor)
{
    return QString::number(valor, 'f', 2);
}

QString Chave(const TChaveVinculo& k)
{
    return QStringLiteral("%1, %2, %3, %4, ").arg(k.TipoInscricao).arg(k.Inscricao).arg(k.PIS).arg(k.Categoria)
        + Sql::Data(k.Admissao);
}

const QString ColunasChave =
    QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");

}  // namespace

void Dados::Responsavel(qint64 numero, const QString& nome)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, "
                                "DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
                                "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (1, %1, 'DF', %2, "
                                "'SCS QUADRA 2 BLOCO C', 'ASA SUL', 70302000, 'BRASILIA', 61, 32255000, "
                                "'JOSE CONTADOR', 'jose@escritorio.com.br', 'R')")
                     .arg(numero)
                     .arg(Sql::Texto(nome)));
}

void Dados::Empresa(qint64 numero, const QString& nome, int tipo)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                                "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, "
                                "NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (%1, %2, 1, 'go', 4711302, 515, %3, "
                                "'Rua das Flores 100', 'Setor Oeste', 74120010, 'Goiânia', 62, 35551234, 'E')")
                     .arg(tipo)
                     .arg(numero)
                     .arg(Sql::Texto(nome)));
}

void Dados::Vinculo(const TVinculoTeste& v)
{
    const TChaveVinculo& k = v.Chave;
    if (!m_trabalhadores.contains(k.PIS)) {
        m_trabalhadores.append(k.PIS);
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, "
                                    "NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF) VALUES (%1, 7, %2, "
                                    "1234567, 123, '2', '1980-05-20', 11144477735)")
                         .arg(k.PIS)
                         .arg(Sql::Texto(v.Nome)));
    }
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (") + ColunasChave
                 + QStringLiteral(", CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, "
                                  "IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
                                  "DT_MOVIMENTACAO_VINCULO, IC_CONSIGNADO, IC_VALIDACAO_VINCULO) VALUES (")
                 + Chave(k) + QStringLiteral(", %1, '000101', '01', ").arg(Sql::Texto(v.Movimento))
                 + Sql::Data(k.Admissao) + QStringLiteral(", 0, 0, %1, 'N', 44, %2, ").arg(v.Aviso).arg(v.Estado)
                 + Sql::Data(v.Rescisao) + QStringLiteral(", %1, %2)").arg(Sql::Texto(v.Consignado), Sql::Texto(v.Validacao)));
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (") + ColunasChave
                 + QStringLiteral(", VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                                  "IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, "
                                  "VR_DEPOSITO_CMPLO_SALDO) VALUES (")
                 + Chave(k)
                 + QStringLiteral(", 0, %1, %2, %3, 'N', 0, %4, %5, 0)")
                       .arg(Valor(v.RemuneracaoAnterior), Valor(v.RemuneracaoRescisao), Valor(v.AvisoPrevio),
                            Sql::Texto(v.Origem), Valor(v.Saldo)));
    for (const TContratoTeste& c : v.Contratos)
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (") + ColunasChave
                     + QStringLiteral(", CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) VALUES (") + Chave(k)
                     + QStringLiteral(", %1, %2, ").arg(Sql::Texto(c.Instituicao), Sql::Texto(c.Contrato))
                     + Sql::Data(c.Data) + QLatin1Char(')'));
    for (const TComplementoTeste& c : v.Complementos)
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (") + ColunasChave
                     + QStringLiteral(", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
                                      "VALUES (")
                     + Chave(k)
                     + QStringLiteral(", %1, %2, %3, %4, %5)")
                           .arg(c.Numero)
                           .arg(c.Ano)
                           .arg(c.Mes)
                           .arg(Valor(c.Remuneracao), Valor(c.Deposito)));
}

void Dados::Abertura(TDateTime pagamento)
{
    m_banco.Exec(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (1, %1, ")
                     .arg(Escritorio)
                 + Sql::Data(pagamento) + QLatin1Char(')'));
    Sistema::DataPagamentoRecolhimento = pagamento;
}

void Dados::IndiceProRata(TDateTime edital, TDateTime pagamento)
{
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES (")
                 + Sql::Data(edital) + QStringLiteral(", ") + Sql::Data(pagamento)
                 + QStringLiteral(", 1.02, 1.01, 1.005)"));
    Sistema::CarregarDataEdital();
}

void Dados::Padrao()
{
    Responsavel();
    Empresa(Alfa, QStringLiteral("Comércio D'Oeste Ltda"));
    Vinculo(TVinculoTeste());
    Abertura();
}

Caixa::Caixa()
{
    if (!m_pasta.isValid())
        throw std::runtime_error("temporary folder");
    auto componente = std::make_unique<TComponenteLocal>(m_pasta.path() + QStringLiteral("/NUX"));
    componente->DefinirCaminho(m_pasta.path());
    componente->DefinirCertificado(Certificado);
    m_componente = componente.get();
    m_anterior = InstalarNuxDALK(std::move(componente));
    m_canalAnterior = Sistema::CanalArquivo;
    Sistema::CanalArquivo = QStringLiteral("S");
}

Caixa::~Caixa()
{
    Sistema::CanalArquivo = m_canalAnterior;
    InstalarNuxDALK(std::move(m_anterior));
}

QStringList Retrato(BancoTeste& banco, const QStringList& alemDe)
{
    static const QStringList tabelas = {
        QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"), QStringLiteral("SFGTBG02_EMPRESA"),
        QStringLiteral("SFGTBG03_EMPREGADO"),             QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
        QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),   QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
        QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),     QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
        QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),       QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
        QStringLiteral("SFGTBG13_PROTOCOLO"),             QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
        QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),         QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
        QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"), QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA"),
        QStringLiteral("SFGTBG30_REPOSICAO_VAGA"),
    };
    QStringList retrato;
    for (const QString& tabela : tabelas) {
        if (alemDe.contains(tabela))
            continue;
        auto dados = banco.Conexao().OpenQuery(QStringLiteral("SELECT * FROM ") + tabela);
        QStringList linhas;
        for (dados->First(); !dados->Eof(); dados->Next()) {
            QStringList campos;
            for (int i = 0; i < dados->Colunas().size(); ++i)
                campos << dados->Field(i).AsString();
            linhas << tabela + QStringLiteral(": ") + campos.join(QLatin1Char('|'));
        }
        linhas.sort();
        retrato << tabela + QStringLiteral(" (%1)").arg(linhas.size()) << linhas;
    }
    return retrato;
}

}  // namespace Movimento
