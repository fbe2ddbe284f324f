// The backup and restore dialogs as a clerk uses them: the main window's
// menu, the first-run window's restore, the archive chosen in the file
// dialog, and what each outcome shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "TelasTeste.h"
#include "UnArvore.h"
#include "VigiaModal.h"
#include "uArvoreVisual.h"
#include "uBackup.h"
#include "uEntrada.h"
#include "uPrincipal.h"

namespace {

class TelasBackup : public ::testing::Test {
protected:
    TelasBackup() : cadastro(banco)
    {
        cadastro.Empresa(1, Inscricoes::Escritorio, "ESCRITORIO D'OESTE", "R");
        cadastro.Empresa(1, Inscricoes::Alfa, "ALFA AÇÚCAR", "E");
        cadastro.Empregado(12345678919, "ANA");
        cadastro.Vinculo({1, Inscricoes::Alfa, 12345678919, 1, "2020-01-02"}, 0);
    }

    QString Arquivo(const QString& nome) const { return QDir(saida.path()).filePath(nome); }

    // "&Fazer Backup" into `destino`, as the clerk does it.
    void FazerBackup(const QString& destino)
    {
        TfrmBackup dialogo;
        ASSERT_TRUE(Ativar(dialogo));
        roteiro->Arquivos.enqueue(destino);
        QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
        ASSERT_EQ(dialogo.result(), QDialog::Accepted) << roteiro->Codigos().join(' ').toStdString();
        EXPECT_EQ(roteiro->Codigos(), QStringList{"990252"});
        roteiro->Mostradas.clear();
    }

    BancoTeste banco;
    RoteiroInstalado roteiro;
    Cadastro cadastro;
    QTemporaryDir saida;
};

TEST_F(TelasBackup, BackupERestauracaoPelasTelas)
{
    const QString arquivo = Arquivo("b.zip");
    FazerBackup(arquivo);
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    const QStringList antes = cadastro.Empresas();
    banco.Exec("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'MUDOU'");

    int reconstrucoes = 0;
    TfrmRestaurarBackup dialogo(0, [&] { ++reconstrucoes; });
    ASSERT_TRUE(Ativar(dialogo));
    EXPECT_EQ(dialogo.windowTitle(), "Restaurar Backup");
    roteiro->Arquivos.enqueue(arquivo);
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(roteiro->Codigos(), QStringList{"990255"});
    EXPECT_EQ(reconstrucoes, 1);
    EXPECT_EQ(cadastro.Empresas(), antes);
}

// The restore's slot goes once the database holds the archive's data: while
// this clerk reads 990255, another desk may already start its own operation,
// and it reads the restored register.
TEST_F(TelasBackup, OutraEstacaoNaoEsperaAMensagemDaRestauracao)
{
    const QString arquivo = Arquivo("b.zip");
    FazerBackup(arquivo);
    banco.Exec("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'MUDOU'");
    OutraEstacao outra(banco);
    QStringList vez;
    QString nome;
    roteiro->AoMostrar = [&](const QString&) {
        vez << (outra.PodeOperar() ? QStringLiteral("livre") : QStringLiteral("ocupado"));
        nome = outra.Conexao()
                   .OpenQuery(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                                  .arg(Inscricoes::Alfa))
                   ->Field(0)
                   .AsString()
                   .trimmed();
    };
    TfrmRestaurarBackup dialogo(0, [] {});
    ASSERT_TRUE(Ativar(dialogo));
    roteiro->Arquivos.enqueue(arquivo);
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
    roteiro->AoMostrar = nullptr;
    EXPECT_EQ(roteiro->Codigos(), QStringList{"990255"});
    EXPECT_EQ(vez, QStringList{"livre"});
    EXPECT_EQ(nome, "ALFA AÇÚCAR");
}

TEST_F(TelasBackup, ArquivoRecusadoDeixaODialogoAbertoEOsDadosIntactos)
{
    const QString lixo = Arquivo("lixo.zip");
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 não é um zip");
    }
    const QStringList antes = cadastro.Empresas();
    int reconstrucoes = 0;
    TfrmRestaurarBackup dialogo(0, [&] { ++reconstrucoes; });
    ASSERT_TRUE(Ativar(dialogo));
    for (const QString& escolhido : {lixo, Arquivo("nao-existe.zip")}) {
        roteiro->Arquivos.enqueue(escolhido);
        QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_TRUE(dialogo.btnAvancar->isEnabled());
        EXPECT_TRUE(dialogo.btnCancelar->isEnabled());
        EXPECT_TRUE(dialogo.lblStatus->text().isEmpty());
    }
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"990570", "990251"}));
    EXPECT_EQ(reconstrucoes, 0);
    EXPECT_EQ(cadastro.Empresas(), antes);

    // Cancelling the file dialog does nothing.
    roteiro->Mostradas.clear();
    roteiro->Arquivos.enqueue(QString());
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
    EXPECT_TRUE(roteiro->Codigos().isEmpty());
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(TelasBackup, PrimeiraExecucaoRestauraEMontaSoOModeloDaArvore)
{
    const QString arquivo = Arquivo("b.zip");
    FazerBackup(arquivo);
    // A fresh register: the first-run window is where a new user starts.
    BancoTeste novo;
    Cadastro vazio(novo);
    ASSERT_TRUE(vazio.Empresas().isEmpty());

    VigiaModal vigia([&](QWidget* janela) {
        if (auto* restaurar = qobject_cast<TfrmRestaurarBackup*>(janela)) {
            roteiro->Arquivos.enqueue(arquivo);
            restaurar->btnAvancar->click();
        }
    });
    TfrmEntrada entrada;
    ASSERT_TRUE(Ativar(entrada));
    entrada.rbRestaurarBackup->setChecked(true);
    QTest::mouseClick(entrada.findChild<QPushButton*>("btnAvancar"), Qt::LeftButton);
    EXPECT_EQ(entrada.result(), QDialog::Accepted) << roteiro->Codigos().join(' ').toStdString();
    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmRestaurarBackup"});
    EXPECT_EQ(roteiro->Codigos(), QStringList{"990255"});
    EXPECT_EQ(vazio.Empresas(), cadastro.Empresas());
    // The tree model the main window will show holds the restored register.
    QStringList textos;
    for (int i = 0; i < Arvore().QuantidadeEntradas(); ++i)
        textos << Arvore().Entrada(i)->Texto;
    EXPECT_TRUE(textos.contains("ALFA AÇÚCAR")) << textos.join('|').toStdString();
}

TEST_F(TelasBackup, JanelaPrincipalFicaBloqueadaEnquantoODialogoEstaAberto)
{
    TfrmPrincipal janela;
    ASSERT_TRUE(Ativar(janela));
    for (const char* nome : {"actBackup", "actRestaurar", "actRestaurarAntigo"}) {
        SCOPED_TRACE(nome);
        auto* acao = janela.findChild<QAction*>(nome);
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isEnabled());
        bool arvoreHabilitada = true;
        QString titulo;
        VigiaModal vigia([&](QWidget* dialogo) {
            if (qobject_cast<TfrmDialogoBackup*>(dialogo) == nullptr)
                return;
            arvoreHabilitada = janela.ArvoreVisual().isEnabled();
            titulo = dialogo->windowTitle();
            static_cast<TfrmDialogoBackup*>(dialogo)->btnCancelar->click();
        });
        acao->trigger();
        EXPECT_FALSE(arvoreHabilitada);
        EXPECT_EQ(titulo, QString(nome) == "actBackup" ? "Backup do Sistema" : "Restaurar Backup");
        EXPECT_TRUE(janela.ArvoreVisual().isEnabled());
        EXPECT_TRUE(acao->isEnabled());
    }
}

}  // namespace
