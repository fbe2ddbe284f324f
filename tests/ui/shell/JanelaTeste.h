#pragma once
// The main window over a private database, with a scripted presenter and
// helpers to find nodes, actions and buttons; and a frame that records what
// the window asks of it.

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <memory>
#include <stdexcept>

#include "ApresentadorRoteiro.h"
#include "BancoTeste.h"
#include "CadastroTeste.h"
#include "uArvoreVisual.h"
#include "uPainelFrames.h"
#include "uPrincipal.h"

class FrameEspiao : public QWidget, public TFramePainel {
public:
    explicit FrameEspiao(bool editavel = true) : m_editavel(editavel) {}

    QWidget* Janela() override { return this; }
    bool Editavel() const override { return m_editavel; }
    void PreencherListas() override { ++Listas; }
    void HabilitarComandos(const TComandosFrame& comandos) override { Comandos = comandos; }
    void Exibir(const EntradaArvore& entrada) override { Exibidos << entrada.Texto; }
    void IniciarAlteracao() override { ++Alteracoes; }
    void IniciarInclusao(const EntradaArvore& pai) override { Inclusoes << pai.Texto; }
    void ExcluirSelecao() override { ++Exclusoes; }

    int Listas = 0;
    TComandosFrame Comandos;
    QStringList Exibidos;
    int Alteracoes = 0;
    QStringList Inclusoes;
    int Exclusoes = 0;

private:
    bool m_editavel;
};

// The workers of the usual register.
constexpr qint64 PisAna = 12345678919;
constexpr qint64 PisBia = 12345678927;
constexpr qint64 PisCaio = 12345678935;

class JanelaTeste : public ::testing::Test {
protected:
    JanelaTeste() : m_cadastro(m_banco) {}

    // The usual register: ESCRITORIO (responsible only); ALFA: ANA free, BIA
    // participating; BETA: CAIO closed; GAMA: no links.
    void CadastroUsual()
    {
        using namespace Inscricoes;
        m_cadastro.Empresa(1, Escritorio, "ESCRITORIO", "R");
        m_cadastro.Empresa(1, Alfa, "ALFA", "E");
        m_cadastro.Empresa(1, Beta, "BETA", "E");
        m_cadastro.Empresa(1, Gama, "GAMA", "E");
        m_cadastro.Empregado(PisAna, "ANA");
        m_cadastro.Empregado(PisBia, "BIA");
        m_cadastro.Empregado(PisCaio, "CAIO");
        m_cadastro.Vinculo({1, Alfa, PisAna, 1, "2020-01-02"}, 0);
        m_cadastro.Vinculo({1, Alfa, PisBia, 1, "2020-01-02"}, 1);
        m_cadastro.Vinculo({1, Beta, PisCaio, 1, "2019-05-06"}, 2);
    }

    void Abrir() { m_janela = std::make_unique<TfrmPrincipal>(); }
    // Plugs a recording frame into every slot of the right panel.
    void Espionar(bool editaveis = true)
    {
        for (int i = 0; i < QuantidadeFrames; ++i) {
            auto espiao = std::make_unique<FrameEspiao>(editaveis);
            m_espioes[i] = espiao.get();
            m_janela->Painel().Definir(static_cast<TFrameDireito>(i), std::move(espiao));
        }
    }
    FrameEspiao& Espiao(TFrameDireito qual) { return *m_espioes[static_cast<int>(qual)]; }

    // The node with that text (the n-th one in the tree object's order).
    int No(const QString& texto, int ordem = 0) const
    {
        for (int i = 0; i < Arvore().QuantidadeEntradas(); ++i) {
            const EntradaArvore* e = Arvore().Entrada(i);
            if (e->Texto == texto && ordem-- == 0)
                return e->No;
        }
        ADD_FAILURE() << "no node " << texto.toStdString();
        return 0;
    }
    void Selecionar(const QString& texto, int ordem = 0) { m_janela->SelecionarNo(No(texto, ordem)); }
    QString Selecionado() const
    {
        const EntradaArvore* e = Arvore().EntradaDoNo(m_janela->NoSelecionado());
        return e ? e->Texto : QString();
    }

    // A command or tool button by its object name. A missing one fails the
    // test where it is asked for (the exception ends that test alone).
    QAction* Acao(const QString& nome) const { return Exigir<QAction>(nome); }
    QAction* Acao(TAcao acao) const { return &m_janela->Acao(acao); }
    QToolButton* Botao(const QString& nome) const { return Exigir<QToolButton>(nome); }

    template <class T>
    T* Exigir(const QString& nome) const
    {
        if (auto* objeto = m_janela->findChild<T*>(nome))
            return objeto;
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named " << nome.toStdString();
        throw std::runtime_error("missing " + nome.toStdString());
    }

    // The view as the user sees it: one line per item, two spaces per level.
    QStringList Vista() const
    {
        QStringList linhas;
        std::function<void(QTreeWidgetItem*, int)> descer = [&](QTreeWidgetItem* item, int nivel) {
            linhas << QString(nivel * 2, QLatin1Char(' ')) + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                descer(item->child(i), nivel + 1);
        };
        const TArvoreVisual& arvore = m_janela->ArvoreVisual();
        for (int i = 0; i < arvore.topLevelItemCount(); ++i)
            descer(arvore.topLevelItem(i), 0);
        return linhas;
    }

    BancoTeste m_banco;
    RoteiroInstalado m_roteiro;
    Cadastro m_cadastro;
    std::unique_ptr<TfrmPrincipal> m_janela;
    FrameEspiao* m_espioes[QuantidadeFrames] = {};
};
