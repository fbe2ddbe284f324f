// The screenshots of the user's guide: the program's own windows over a small
// sample register, each saved as a PNG into the folder given (scripts/capturas-guia
// runs it under Xvfb and writes docs/guia/imagens). Built on demand; it uses
// the tests' register helpers to fill a private copy of the template database.
//
//   capturas-guia PASTA [LARGURAxALTURA]

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidgetItem>
#include <cstdio>
#include <functional>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "GeradorFolha.h"
#include "MotorResidente.h"
#include "UnArvore.h"
#include "uAjuda.h"
#include "uAplicacao.h"
#include "uArvoreVisual.h"
#include "uBackup.h"
#include "uComandosRelatorios.h"
#include "uControlesEdicao.h"
#include "uEntrada.h"
#include "uFuncionarios.h"
#include "uLocalizar.h"
#include "uPainelFrames.h"
#include "uPrincipal.h"
#include "uQReportPreview.h"
#include "unSistema.h"

namespace {

QString g_pasta;

void Assentar()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

void Salvar(QWidget& janela, const char* nome)
{
    Assentar();
    const QString arquivo = QDir(g_pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
    if (janela.grab().save(arquivo))
        std::printf("%s\n", qPrintable(arquivo));
    else
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
}

// A modal window opened by the command: saved once shown, then closed.
void SalvarModal(const char* nome, const std::function<bool(QWidget*)>& eh, const std::function<void()>& comando)
{
    QTimer relogio;
    relogio.setInterval(50);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || !eh(janela))
            return;
        relogio.stop();
        Salvar(*janela, nome);
        if (auto* dialogo = qobject_cast<QDialog*>(janela))
            dialogo->reject();
        else
            janela->close();
    });
    relogio.start();
    comando();
}

int NoDe(const QString& texto)
{
    for (int i = 0; i < Arvore().QuantidadeEntradas(); ++i)
        if (Arvore().Entrada(i)->Texto == texto)
            return Arvore().Entrada(i)->No;
    return 0;
}

void PreencherCadastro(BancoTeste& banco)
{
    using namespace Inscricoes;
    Cadastro c(banco);
    c.Empresa(1, Escritorio, QStringLiteral("ESCRITORIO CONTABIL D'AVILA"), QStringLiteral("R"));
    c.Empresa(1, Alfa, QStringLiteral("PADARIA PAO DOURADO"), QStringLiteral("E"));
    c.Empresa(1, Gama, QStringLiteral("PADARIA PAO DOURADO"), QStringLiteral("E"));
    c.Empresa(1, Beta, QStringLiteral("SUPERMERCADO BOA VISTA LTDA"), QStringLiteral("E"));
    c.Empresa(2, Delta, QStringLiteral("OBRA RESIDENCIAL CENTRO"), QStringLiteral("E"));
    const struct {
        qint64 Pis;
        const char* Nome;
        qint64 Empresa;
        int Estado;
    } trabalhadores[] = {
        {12345678919, "ANA PAULA DE SOUZA", Alfa, 0},   {12345678927, "IGOR SILVA VIEIRA", Alfa, 1},
        {12345678935, "JOSE D'AVILA NETO", Beta, 2},     {12034567899, "MARIA APARECIDA SANTOS", Beta, 3},
        {17098765439, "CARLOS EDUARDO LIMA", Gama, 0},
    };
    for (const auto& t : trabalhadores) {
        c.Empregado(t.Pis, QString::fromUtf8(t.Nome));
        c.Vinculo({1, t.Empresa, t.Pis, 1, QStringLiteral("2019-03-11")}, t.Estado);
    }
    GeradorFolha::CarregarEdicao(banco.Conexao());
}

}  // namespace

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    QApplication aplicacao(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: capturas-guia PASTA [LARGURAxALTURA]\n");
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_pasta);
    QSize tamanho(830, 620);
    if (argc > 2) {
        const QStringList partes = QString::fromLatin1(argv[2]).split(QLatin1Char('x'));
        if (partes.size() == 2)
            tamanho = QSize(partes[0].toInt(), partes[1].toInt());
    }
    TAplicacao::PrepararInterface();
    RoteiroInstalado roteiro;  // questions answered with their default, nothing pops up
    BancoTeste banco;

    {
        TfrmEntrada entrada;
        entrada.show();
        Salvar(entrada, "entrada");
    }

    PreencherCadastro(banco);
    Sistema::DataPagamentoRecolhimento = Datas::Codificar(2024, 5, 10);
    TfrmPrincipal principal;
    principal.show();
    principal.resize(tamanho);
    Assentar();

    principal.SelecionarNo(NoDe(QStringLiteral("SUPERMERCADO BOA VISTA LTDA")), true);
    principal.ArvoreVisual().expandAll();
    Salvar(principal, "principal-cadastro");

    principal.SelecionarNo(NoDe(QStringLiteral("ANA PAULA DE SOUZA")));
    if (auto* trabalhador = qobject_cast<TfrmFuncionarios*>(principal.Painel().Frame(TFrameDireito::Trabalhador).Janela()))
        trabalhador->Abas()->setCurrentIndex(trabalhador->IndicePagina(trabalhador->edNascimento->parentWidget()));
    Salvar(principal, "trabalhador-datas");

    principal.MudarAba(TAbaPrincipal::Movimento);
    principal.SelecionarNo(Arvore().NoRaiz());
    Salvar(principal, "movimento");
    principal.MudarAba(TAbaPrincipal::Cadastro);

    {
        TfrmLocalizar localizar(&principal);
        localizar.show();
        localizar.rbTrabalhador->click();
        localizar.edConteudo->setText(QStringLiteral("SILVA"));
        localizar.chkContem->click();
        localizar.Localizar();
        Salvar(localizar, "localizar");
    }

    {
        TfrmBackup backup(&principal);
        backup.show();
        Salvar(backup, "backup");
    }

    SalvarModal(
        "visualizacao", [](QWidget* janela) { return qobject_cast<TfrmPreview*>(janela) != nullptr; },
        [&principal] { ComandosRelatorios::RelatorioEmpresas(&principal); });

    Ajuda::Abrir(QStringLiteral("movimento"), &principal);
    if (auto* ajuda = principal.findChild<TfrmAjuda*>())
        Salvar(*ajuda, "ajuda");
    return 0;
}
