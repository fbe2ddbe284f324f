#include "TelasTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "UnArvore.h"
#include "uControlesEdicao.h"
#include "uEmpresas.h"
#include "uFramePadrao.h"
#include "uResponsavel.h"
#include "unErros.h"
#include "unSistema.h"

// ---- HospedeGravador -------------------------------------------------------------

namespace {
QString Sim(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

void HospedeGravador::Bloquear(bool habilitado, bool painel)
{
    Chamadas << QStringLiteral("Bloquear(%1,%2)").arg(Sim(habilitado), Sim(painel));
}

void HospedeGravador::HabilitarBotoes(bool habilitado)
{
    Chamadas << QStringLiteral("HabilitarBotoes(%1)").arg(Sim(habilitado));
}

void HospedeGravador::HabilitarBotaoExcluir(bool habilitado)
{
    Chamadas << QStringLiteral("HabilitarBotaoExcluir(%1)").arg(Sim(habilitado));
}

void HospedeGravador::MostrarSelecao()
{
    Chamadas << QStringLiteral("MostrarSelecao");
}

void HospedeGravador::AtualizarMenus()
{
    Chamadas << QStringLiteral("AtualizarMenus");
}

void HospedeGravador::SelecionarNo(int no, bool expandir)
{
    Selecionado = no;
    Chamadas << QStringLiteral("SelecionarNo(%1,%2)").arg(no).arg(Sim(expandir));
}

void HospedeGravador::MostrarFrame(TFramePadrao* frame)
{
    FrameMostrado = frame;
    Chamadas << QStringLiteral("MostrarFrame");
}

void HospedeGravador::IniciarNovaEmpresa()
{
    Chamadas << QStringLiteral("IniciarNovaEmpresa");
}

void HospedeGravador::IniciarNovoTrabalhador()
{
    Chamadas << QStringLiteral("IniciarNovoTrabalhador");
}

void HospedeGravador::HabilitarNovaEmpresa(bool habilitado)
{
    Chamadas << QStringLiteral("HabilitarNovaEmpresa(%1)").arg(Sim(habilitado));
}

// ---- ConexaoComFalha ---------------------------------------------------------------

void ConexaoComFalha::Verificar(const QString& sql)
{
    Executados << sql;
    if (!FalharEm.isEmpty() && sql.contains(FalharEm))
        throw EBancoDados(QStringLiteral("falha provocada em: ") + FalharEm);
}

void ConexaoComFalha::Commit()
{
    if (FalharCommit)
        throw EBancoDados(QStringLiteral("commit recusado"));
    m_real.Commit();
}

std::unique_ptr<TResultSet> ConexaoComFalha::OpenQuery(const QString& sql)
{
    Verificar(sql);
    return m_real.OpenQuery(sql);
}

void ConexaoComFalha::ExecSQL(const QString& sql)
{
    Verificar(sql);
    m_real.ExecSQL(sql);
}

ConexaoInstalada::ConexaoInstalada(TDBUtils& conexao) : m_anterior(Sistema::Conexao)
{
    Sistema::Conexao = &conexao;
}

ConexaoInstalada::~ConexaoInstalada()
{
    Sistema::Conexao = m_anterior;
}

// ---- TelaTeste ----------------------------------------------------------------------

TelaTeste::TelaTeste() : m_modoAnterior(Sistema::ModoEdicao)
{
    Sistema::ModoEdicao = 2;
    Arvore().Montar();  // an empty register leaves the tree empty
}

TelaTeste::~TelaTeste()
{
    Sistema::ModoEdicao = m_modoAnterior;
}

void TelaTeste::Empresa(int tipo, qint64 numero, const QString& nome, const QString& estado)
{
    const bool empregador = estado != QLatin1String("R");
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                                "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, "
                                "NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
                                "VALUES (%1, %2, %3, 'DF', %4, %5, '%6', 'RUA UM', 'CENTRO', 1001000, 'BRASILIA', "
                                "61, 32255000, 'JOSE DA SILVA', 'jose@escritorio.com.br', '%7')")
                     .arg(tipo)
                     .arg(numero)
                     .arg(empregador ? QStringLiteral("1") : QStringLiteral("NULL"))
                     .arg(empregador ? QStringLiteral("4711302") : QStringLiteral("NULL"))
                     .arg(empregador ? QStringLiteral("507") : QStringLiteral("NULL"))
                     .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''")))
                     .arg(estado));
}

void TelaTeste::Vinculo(int tipo, qint64 numero, qint64 pis, const QString& nome, int estadoMovimento)
{
    if (Contar(QStringLiteral("SFGTBG03_EMPREGADO"), QStringLiteral("NU_PIS = %1").arg(pis)) == 0)
        m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                         .arg(pis)
                         .arg(nome));
    m_banco.Exec(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, "
                                "IC_VALIDACAO_VINCULO) VALUES (%1, %2, %3, 1, '2020-03-02', %4, 'N')")
                     .arg(tipo)
                     .arg(numero)
                     .arg(pis)
                     .arg(estadoMovimento));
}

QStringList TelaTeste::Retrato()
{
    QStringList linhas;
    auto dados = m_banco.Conexao().OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_IBGE, NU_INSS, "
        "SG_UF, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
        "CO_ENDERECO_VIRTUAL_CONTATO FROM SFGTBG02_EMPRESA ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO"));
    for (dados->First(); !dados->Eof(); dados->Next()) {
        QStringList campos;
        for (int i = 0; i < dados->Colunas().size(); ++i)
            campos << (dados->Field(i).IsNull() ? QStringLiteral("<null>") : dados->Field(i).AsString().trimmed());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

int TelaTeste::Contar(const QString& tabela, const QString& condicao)
{
    return static_cast<int>(m_banco.Numero(QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                                           + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao)));
}

void TelaTeste::MontarArvore()
{
    ASSERT_TRUE(Arvore().Montar());
}

int TelaTeste::NoEmpresa(qint64 numero) const
{
    for (int i = 1; i < Arvore().QuantidadeEntradas(); ++i) {
        const EntradaArvore* entrada = Arvore().Entrada(i);
        if ((entrada->Tipo == QLatin1String("E") || entrada->Tipo == QLatin1String("A")) && entrada->PIS == 0
            && entrada->Inscricao == numero)
            return entrada->No;
    }
    return 0;
}

// ---- Typing -------------------------------------------------------------------------

bool Ativar(QWidget& janela)
{
    janela.show();
    janela.activateWindow();
    return QTest::qWaitForWindowActive(&janela);
}

void Digitar(QLineEdit* campo, const QString& texto)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->clear();
    campo->setCursorPosition(0);
    QTest::keyClicks(campo, texto);
}

namespace {

void DigitarEstabelecimento(TFrameEstabelecimento& frame, int tipo, qint64 numero, const QString& nome)
{
    frame.cbTipo->setCurrentIndex(tipo - 1);
    Digitar(frame.edNumero, QString::number(numero));
    Digitar(frame.edRazaoSocial, nome);
    Digitar(frame.edLogradouro, "RUA DAS FLORES 10");
    Digitar(frame.edBairro, "CENTRO");
    Digitar(frame.edCidade, "BRASILIA");
    Digitar(frame.cbUF->lineEdit(), "DF");
    Digitar(frame.edCEP, "70040010");
    Digitar(frame.edDDD, "0061");
    Digitar(frame.edTelefone, "32255000");
}

}  // namespace

void DigitarResponsavel(TfrmResponsavel& frame, qint64 numero, const QString& nome)
{
    DigitarEstabelecimento(frame, 1, numero, nome);
    Digitar(frame.edContato, "MARIA SOUZA");
    Digitar(frame.edEmail, "maria@escritorio.com.br");
}

void DigitarEmpresa(TfrmEmpresas& frame, int tipo, qint64 numero, const QString& nome)
{
    DigitarEstabelecimento(frame, tipo, numero, nome);
    Digitar(frame.cbCNAE->lineEdit(), "4711302");
    Digitar(frame.cbFPAS->lineEdit(), "507");
    frame.cbSimples->setCurrentIndex(0);  // "1 - Não Optante"
}
