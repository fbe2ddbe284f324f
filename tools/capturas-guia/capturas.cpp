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
#include "base/unSistema.h"
#include "navigation/UnArvore.h"
#include "registry/unEndereco.h"
#include "registry/unTrabalhador.h"
#include "standin/unComponenteLocal.h"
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

namespace {

QString g_pasta;
int g_faltas = 0;  // pictures not taken: the run fails, never a guide with an old picture

void Assentar()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

void Salvar(QWidget& janela, const char* nome)
{
    Assentar();
    const QString arquivo = QDir(g_pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
    if (janela.grab().save(arquivo)) {
        std::printf("%s\n", qPrintable(arquivo));
    } else {
        std::fprintf(stderr, "capturas-guia: não foi possível gravar %s\n", qPrintable(arquivo));
        ++g_faltas;
    }
}

void Faltou(const char* nome)
{
    std::fprintf(stderr, "capturas-guia: a janela de %s não apareceu\n", nome);
    ++g_faltas;
}

// A modal window opened by the command: saved once shown, then closed.
void SalvarModal(const char* nome, const std::function<bool(QWidget*)>& eh, const std::function<void()>& comando)
{
    QTimer relogio;
    relogio.setInterval(50);
    bool vista = false;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || !eh(janela))
            return;
        relogio.stop();
        vista = true;
        Salvar(*janela, nome);
        if (auto* dialogo = qobject_cast<QDialog*>(janela))
            dialogo->reject();
        else
            janela->close();
    });
    relogio.start();
    comando();
    if (!vista)
        Faltou(nome);
}

int NoDe(const QString& texto)
{
    for (int i = 0; i < Arvore().QuantidadeEntradas(); ++i)
        if (Arvore().Entrada(i)->Texto == texto)
            return Arvore().Entrada(i)->No;
    return 0;
}

// The sample register goes in through the tests' helpers, which check
// nothing: its names pass the program's own rules here first, so that no
// picture shows a name the screens would refuse. False (and said why) otherwise.
bool PreencherCadastro(BancoTeste& banco)
{
    using namespace Inscricoes;
    const struct {
        int Tipo;
        qint64 Inscricao;
        const char* Nome;
        const char* Situacao;
    } empresas[] = {
        {1, Escritorio, "ESCRITORIO CONTABIL DAVILA", "R"}, {1, Alfa, "PADARIA PAO DOURADO", "E"},
        {1, Gama, "PADARIA PAO DOURADO", "E"},              {1, Beta, "SUPERMERCADO BOA VISTA LTDA", "E"},
        {2, Delta, "OBRA RESIDENCIAL CENTRO", "E"},
    };
    const struct {
        qint64 Pis;
        const char* Nome;
        qint64 Empresa;
        int Estado;
    } trabalhadores[] = {
        {12345678919, "ANA PAULA DE SOUZA", Alfa, 0},   {12345678927, "IGOR SILVA VIEIRA", Alfa, 1},
        {12345678935, "JOSE DAVILA NETO", Beta, 2},      {12034567899, "MARIA APARECIDA SANTOS", Beta, 3},
        {17098765439, "CARLOS EDUARDO LIMA", Gama, 0},
    };
    bool aceitos = true;
    for (const auto& e : empresas) {
        if (!TextoValido(QString::fromUtf8(e.Nome))) {
            std::fprintf(stderr, "capturas-guia: razão social recusada pelo programa: %s\n", e.Nome);
            aceitos = false;
        }
    }
    for (const auto& t : trabalhadores) {
        TTrabalhador regra(&banco.Conexao());
        regra.Nome = QString::fromUtf8(t.Nome);
        if (!regra.ValidarNome()) {
            std::fprintf(stderr, "capturas-guia: nome recusado pelo programa: %s\n", t.Nome);
            aceitos = false;
        }
    }
    if (!aceitos)
        return false;

    Cadastro c(banco);
    for (const auto& e : empresas)
        c.Empresa(e.Tipo, e.Inscricao, QString::fromUtf8(e.Nome), QString::fromLatin1(e.Situacao));
    for (const auto& t : trabalhadores) {
        c.Empregado(t.Pis, QString::fromUtf8(t.Nome));
        c.Vinculo({1, t.Empresa, t.Pis, 1, QStringLiteral("2019-03-11")}, t.Estado);
    }
    GeradorFolha::CarregarEdicao(banco.Conexao());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    ManterMotorCarregado();
    TAplicacao::PrepararLocaleSistema();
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
    // As the window program has them: reports open in the preview, and the
    // bank is the stand-in.
    InstalarPreview();
    InstalarComponenteLocal();
    RoteiroInstalado roteiro;  // questions answered with their default, nothing pops up
    BancoTeste banco;

    {
        TfrmEntrada entrada;
        entrada.show();
        Salvar(entrada, "entrada");
    }

    if (!PreencherCadastro(banco))
        return 1;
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
    else
        Faltou("ajuda");
    return g_faltas == 0 ? 0 : 1;
}
