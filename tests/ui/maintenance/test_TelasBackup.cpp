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
#include "RetratoBackup.h"
#include "TelasTeste.h"
#include "VigiaModal.h"
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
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

    // "&Avançar" of a restore dialog on `arquivo`, Yes to replacing the
    // data; the codes shown.
    QStringList Restaurar(const QString& arquivo)
    {
        roteiro->Mostradas.clear();
        TfrmRestaurarBackup dialogo(0, [] {});
        if (!Ativar(dialogo))
            return {"não ativou"};
        roteiro->Arquivos.enqueue(arquivo);
        roteiro->Respostas.enqueue(TBotao::Sim);  // 990663
        QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
        return roteiro->Codigos();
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
    roteiro->Respostas.enqueue(TBotao::Sim);  // 990663
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"990663", "990255"}));
    EXPECT_EQ(reconstrucoes, 1);
    EXPECT_EQ(cadastro.Empresas(), antes);
}

// The question before a restore, which replaces every record, is answered by
// Enter with No: the data, the dialog and the backup folder stay as they were.
TEST_F(TelasBackup, EnterNaPerguntaDaRestauracaoNaoRestaura)
{
    const QString arquivo = Arquivo("b.zip");
    FazerBackup(arquivo);
    banco.Exec("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'MUDOU DEPOIS DO BACKUP'");
    const QStringList antes = cadastro.Empresas();

    int reconstrucoes = 0;
    TfrmRestaurarBackup dialogo(0, [&] { ++reconstrucoes; });
    ASSERT_TRUE(Ativar(dialogo));
    roteiro->Arquivos.enqueue(arquivo);
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);  // no answer queued: the default button
    ASSERT_EQ(roteiro->Codigos(), QStringList{"990663"});
    EXPECT_EQ(roteiro->Mostradas[0].Tipo, TTipoMensagem::Confirmacao);
    EXPECT_EQ(roteiro->Mostradas[0].Padrao, TBotao::Nao);
    EXPECT_EQ(cadastro.Empresas(), antes);
    EXPECT_EQ(reconstrucoes, 0);
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(dialogo.btnAvancar->isEnabled());
    EXPECT_TRUE(QDir(Sistema::PastaDalk() + "Backup").entryList({"RUVO_db_antes_da_restauracao_*"}, QDir::Files).isEmpty());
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
    roteiro->Respostas.enqueue(TBotao::Sim);  // 990663
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
    roteiro->AoMostrar = nullptr;
    // Held while the question before the restore waits, free at its end.
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"990663", "990255"}));
    EXPECT_EQ(vez, (QStringList{"ocupado", "livre"}));
    EXPECT_EQ(nome, "ALFA AÇÚCAR");
}

// The status of each step, the messages as information dialogs with OK, and
// the paths they name: the archive made, the copy the restore keeps.
TEST_F(TelasBackup, StatusEMensagensDoBackupEDaRestauracao)
{
    // The status line as it was drawn, step after step.
    TfrmBackup dialogo;
    ASSERT_TRUE(Ativar(dialogo));
    QStringList status;
    struct TVigiaStatus : QObject {
        QLabel* rotulo;
        QStringList* vistos;
        bool eventFilter(QObject*, QEvent* evento) override
        {
            if (evento->type() == QEvent::Paint && !rotulo->text().isEmpty()
                && (vistos->isEmpty() || vistos->last() != rotulo->text()))
                vistos->append(rotulo->text());
            return false;
        }
    } vigia;
    vigia.rotulo = dialogo.lblStatus;
    vigia.vistos = &status;
    dialogo.lblStatus->installEventFilter(&vigia);
    const QString arquivo = Arquivo("b.zip");
    roteiro->Arquivos.enqueue(arquivo);
    QTest::mouseClick(dialogo.btnAvancar, Qt::LeftButton);
    EXPECT_EQ(status, (QStringList{"Aguarde geração do Backup!", "Aguarde compactação do Backup!"}));
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_EQ(roteiro->Mostradas.first().Tipo, TTipoMensagem::Informacao);
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains(QDir::toNativeSeparators(arquivo)))
        << roteiro->Mostradas.first().Texto.toStdString();

    // The restore asks naming both files, and its success names the copy.
    EXPECT_EQ(Restaurar(arquivo), (QStringList{"990663", "990255"}));
    const QDir copias(Sistema::PastaDalk() + "Backup");
    const QStringList feitas = copias.entryList({"RUVO_db_antes_da_restauracao_*.zip"}, QDir::Files);
    ASSERT_EQ(feitas.size(), 1);
    const QString copia = QDir::toNativeSeparators(copias.filePath(feitas.first()));
    EXPECT_TRUE(roteiro->Mostradas.at(0).Texto.contains(QDir::toNativeSeparators(arquivo)));
    EXPECT_TRUE(roteiro->Mostradas.at(0).Texto.contains(copia)) << roteiro->Mostradas.at(0).Texto.toStdString();
    EXPECT_TRUE(roteiro->Mostradas.at(1).Texto.contains(copia)) << roteiro->Mostradas.at(1).Texto.toStdString();

    // Every refusal is an information dialog with OK.
    const QString semColuna = Arquivo("sem-coluna.zip");
    RetratoBackup::Refazer(arquivo, semColuna, RetratoBackup::SemUltimaColunaDosEmpregados);
    const QString danificado = Arquivo("danificado.zip");
    RetratoBackup::Refazer(arquivo, danificado, [](const QString& p) {
        RetratoBackup::Gravar(p, "SFGTBG02_EMPRESA.txt", RetratoBackup::Ler(p, "SFGTBG02_EMPRESA.txt") + "DELETE FROM X;\r\n");
    });
    struct Caso {
        const char* Nome;
        std::function<QStringList()> Executar;
        QStringList Codigos;
    };
    const QList<Caso> casos = {
        {"tabela sem coluna", [&] { return Restaurar(semColuna); }, {"990663", "990479"}},
        {"instrução recusada", [&] { return Restaurar(danificado); }, {"990663", "990104"}},
        {"pasta do arquivo inexistente",
         [&] {
             roteiro->Mostradas.clear();
             TfrmBackup backup;
             Ativar(backup);
             roteiro->Arquivos.enqueue(Arquivo("nao/existe/b.zip"));
             QTest::mouseClick(backup.btnAvancar, Qt::LeftButton);
             return roteiro->Codigos();
         },
         {"990107"}},
        {"pasta de backup impossível",
         [&] {
             // A file where the backup folder must be.
             QDir(Sistema::PastaDalk() + "Backup").removeRecursively();
             QFile bloqueio(Sistema::PastaDalk() + "Backup");
             bloqueio.open(QIODevice::WriteOnly);
             bloqueio.close();
             roteiro->Mostradas.clear();
             TfrmBackup backup;
             Ativar(backup);
             QTest::mouseClick(backup.btnAvancar, Qt::LeftButton);
             QFile::remove(Sistema::PastaDalk() + "Backup");
             return roteiro->Codigos();
         },
         {"990137"}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(caso.Executar(), caso.Codigos) << caso.Nome;
        const TMensagemMostrada& ultima = roteiro->Mostradas.last();
        EXPECT_EQ(ultima.Tipo, TTipoMensagem::Informacao) << caso.Nome;
        EXPECT_EQ(ultima.Botoes.EmOrdem(), QList<TBotao>{TBotao::OK}) << caso.Nome;
    }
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
            roteiro->Respostas.enqueue(TBotao::Sim);  // 990663
            restaurar->btnAvancar->click();
        }
    });
    TfrmEntrada entrada;
    ASSERT_TRUE(Ativar(entrada));
    entrada.rbRestaurarBackup->setChecked(true);
    QTest::mouseClick(entrada.findChild<QPushButton*>("btnAvancar"), Qt::LeftButton);
    EXPECT_EQ(entrada.result(), QDialog::Accepted) << roteiro->Codigos().join(' ').toStdString();
    EXPECT_EQ(vigia.Vistas, QStringList{"TfrmRestaurarBackup"});
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"990663", "990255"}));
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
