// The edit controls and the standard entry frame, driven as a user would:
// keys and focus changes on real widgets, the frame's browse/edit switch and
// what it asks of its host.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "ApresentadorRoteiro.h"
#include "TelasTeste.h"
#include "uAvancoCampo.h"
#include "uControlesEdicao.h"
#include "uFramePadrao.h"
#include "uRetornoFoco.h"
#include "unSistema.h"

namespace {

void SairDoCampo(QWidget& campo)
{
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&campo, &saida);
}

}  // namespace

// ---- Key filters -------------------------------------------------------------------

TEST(FiltroTeclas, CaracteresAceitos)
{
    struct Caso {
        TFiltroTeclas filtro;
        QChar caractere;
        bool aceito;
    };
    using F = TFiltroTeclas;
    const QList<Caso> casos = {
        {F::SomenteNumeros, '5', true},       {F::SomenteNumeros, 'a', false},
        {F::SomenteNumeros, ' ', false},      {F::SomenteNumeros, '\b', true},
        {F::SomenteChr, 'a', true},           {F::SomenteChr, 'Z', true},
        {F::SomenteChr, ' ', true},           {F::SomenteChr, '1', false},
        {F::SomenteChr, QChar(0xE9), false},  {F::SomenteAlfaNumerico, '1', true},
        {F::SomenteAlfaNumerico, 'q', true},  {F::SomenteAlfaNumerico, ' ', true},
        {F::SomenteAlfaNumerico, '-', false}, {F::SomenteAlfaNumerico, QChar(0xC7), false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(CaractereAceito(caso.filtro, caso.caractere), caso.aceito)
            << static_cast<int>(caso.filtro) << " '" << QString(caso.caractere).toStdString() << "'";
}

TEST(FiltroTeclas, TeclaRecusadaEhDescartadaEEdicaoSegueLivre)
{
    TEdicao campo;
    TFramePadrao::SomenteNumeros(&campo);
    QTest::keyClicks(&campo, "a1b2 3");
    EXPECT_EQ(campo.text(), "123");
    QTest::keyClick(&campo, Qt::Key_Backspace);
    QTest::keyClick(&campo, Qt::Key_Left);
    QTest::keyClick(&campo, Qt::Key_Delete);
    EXPECT_EQ(campo.text(), "1");
}

// ---- TEdicao ---------------------------------------------------------------------------

TEST(Edicao, CompletaComZerosAoSair)
{
    struct Caso {
        int tamanho;
        QString texto;
        QString esperado;
    };
    const QList<Caso> casos = {
        {5, "0", "0"},           // not above 0
        {5, "42", "00042"},      {7, "123", "0000123"}, {5, "00042", "00042"},
        {5, "abc", "abc"},       {5, "", ""},           {5, "-3", "-3"},
        {13, "1234567890123", "1234567890123"},
    };
    for (const Caso& caso : casos) {
        TEdicao campo;
        campo.setMaxLength(caso.tamanho);
        campo.CompletarZerosDireita = true;
        campo.setText(caso.texto);
        SairDoCampo(campo);
        EXPECT_EQ(campo.text(), caso.esperado) << caso.texto.toStdString();
    }
    TEdicao semZeros;
    semZeros.setMaxLength(5);
    semZeros.setText("42");
    SairDoCampo(semZeros);
    EXPECT_EQ(semZeros.text(), "42");
}

TEST(Edicao, InsertAlternaSobrescrita)
{
    TEdicao::DefinirSobrescrever(false);
    TEdicao campo;
    campo.setText("ABCD");
    campo.setCursorPosition(1);
    QTest::keyClick(&campo, Qt::Key_Insert);
    ASSERT_TRUE(TEdicao::Sobrescrever());
    QTest::keyClicks(&campo, "XY");
    EXPECT_EQ(campo.text(), "AXYD");
    // Backspace still removes, it does not overwrite.
    QTest::keyClick(&campo, Qt::Key_Backspace);
    EXPECT_EQ(campo.text(), "AXD");
    // At the end there is nothing to overwrite.
    campo.end(false);
    QTest::keyClicks(&campo, "Z");
    EXPECT_EQ(campo.text(), "AXDZ");

    QTest::keyClick(&campo, Qt::Key_Insert);
    EXPECT_FALSE(TEdicao::Sobrescrever());
    campo.setCursorPosition(1);
    QTest::keyClicks(&campo, "Q");
    EXPECT_EQ(campo.text(), "AQXDZ");
}

// ---- TEdicaoMoeda ----------------------------------------------------------------------

TEST(EdicaoMoeda, ValorLidoEEscrito)
{
    TEdicaoMoeda campo;
    EXPECT_EQ(campo.text(), "0,00");
    campo.DefinirValor(1234.5);
    EXPECT_EQ(campo.text(), "1.234,50");
    EXPECT_DOUBLE_EQ(campo.Valor(), 1234.5);
    campo.setText("");
    QTest::keyClicks(&campo, "987,654");  // the third decimal is refused
    EXPECT_DOUBLE_EQ(campo.Valor(), 987.65);
    SairDoCampo(campo);
    EXPECT_EQ(campo.text(), "987,65");
}

// ---- TMaskEdicao -----------------------------------------------------------------------

TEST(MaskEdicao, TextoSemLiteraisECheio)
{
    TMaskEdicao cnpj;
    cnpj.DefinirMascara("99.999.999/9999-99;0; ");
    EXPECT_EQ(cnpj.maxLength(), 18);
    EXPECT_EQ(cnpj.Texto(), "");
    cnpj.DefinirTexto("1122");
    EXPECT_EQ(cnpj.Texto(), "1122");
    EXPECT_FALSE(cnpj.Cheio());
    cnpj.DefinirTexto("11222333000181");
    EXPECT_EQ(cnpj.displayText(), "11.222.333/0001-81");
    EXPECT_EQ(cnpj.Texto(), "11222333000181");
    EXPECT_TRUE(cnpj.Cheio());

    TMaskEdicao cep;
    cep.DefinirMascara("99999-999;0; ");
    cep.setCursorPosition(0);
    QTest::keyClicks(&cep, "01001x000");
    EXPECT_EQ(cep.Texto(), "01001000");

    // Keeping the literals gives the text as shown.
    TMaskEdicao comLiterais;
    comLiterais.DefinirMascara("99/99;1; ");
    comLiterais.DefinirTexto("1203");
    EXPECT_EQ(comLiterais.Texto(), "12/03");
}

TEST(MaskEdicao, DeleteFechaOBuracoESelecionaOCaractereSeguinte)
{
    TMaskEdicao campo;
    campo.DefinirMascara("99.999.999/9999-99;0; ");
    campo.DefinirTexto("11222333000181");
    campo.setCursorPosition(3);  // the first "2" of "222"
    QTest::keyClick(&campo, Qt::Key_Delete);
    EXPECT_EQ(campo.Texto(), "1122333000181");
    EXPECT_EQ(campo.displayText(), "11.223.330/0018-1 ");
    EXPECT_EQ(campo.selectionStart(), 3);
    EXPECT_EQ(campo.selectedText(), "2");
}

TEST(MaskEdicao, CliqueSemSelecaoLevaOCursorAoFimDoDigitado)
{
    TMaskEdicao campo;
    campo.DefinirMascara("99.999.999/9999-99;0; ");
    campo.resize(200, 24);
    ASSERT_TRUE(Ativar(campo));
    campo.DefinirTexto("1122");  // "11.22 ..."
    campo.setCursorPosition(0);
    QTest::mouseClick(&campo, Qt::LeftButton, {}, QPoint(campo.width() - 10, campo.height() / 2));
    EXPECT_EQ(campo.cursorPosition(), 5);
}

// ---- TDataEdicao -------------------------------------------------------------------------

TEST(DataEdicao, ValorDoTexto)
{
    struct Caso {
        QString texto;
        TDateTime esperado;
    };
    const QList<Caso> casos = {
        {"", DataNula},
        {"  /  /    ", DataNula},
        {"31/02/2024", DataInvalida},
        {"31/02/2020", DataInvalida},
        {"29/02/2024", Datas::Codificar(2024, 2, 29)},
        {"01/01/0999", DataInvalida},  // year below 1000
        {"01/01/1000", Datas::Codificar(1000, 1, 1)},
        {"12/03/20  ", DataInvalida},  // fewer than eight digits
        {"1 /03/2024", DataInvalida},
        {"00/03/2024", DataInvalida},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(TDataEdicao::LerTexto(caso.texto), caso.esperado) << caso.texto.toStdString();
    EXPECT_EQ(TDataEdicao::LerTexto("", true), Datas::Hoje());
}

TEST(DataEdicao, DigitadoEEscrito)
{
    TDataEdicao campo;
    EXPECT_EQ(campo.Data(), DataNula);
    campo.setCursorPosition(0);
    QTest::keyClicks(&campo, "31022024");
    EXPECT_EQ(campo.displayText(), "31/02/2024");
    EXPECT_EQ(campo.Data(), DataInvalida);

    campo.DefinirData(Datas::Codificar(2024, 3, 5));
    EXPECT_EQ(campo.displayText(), "05/03/2024");
    EXPECT_TRUE(campo.isModified());
    campo.DefinirData(Datas::Codificar(2024, 3, 5));
    EXPECT_FALSE(campo.isModified());  // the same value again changes nothing

    for (TDateTime vazia : {DataInvalida, DataNula, 0.0, -5.0}) {
        campo.DefinirData(Datas::Codificar(2024, 3, 5));
        campo.DefinirData(vazia);
        EXPECT_EQ(campo.Texto(), "") << vazia;
        EXPECT_EQ(campo.Data(), DataNula) << vazia;
    }

    campo.DefaultToday = true;
    campo.DefinirData(DataNula);
    EXPECT_EQ(campo.Data(), Datas::Hoje());
}

TEST(DataEdicao, TeclasDeAtalho)
{
    TDataEdicao campo;
    campo.setCursorPosition(0);
    QTest::keyClicks(&campo, "+-");
    EXPECT_EQ(campo.Data(), DataNula);
    QTest::keyClick(&campo, Qt::Key_T);
    EXPECT_EQ(campo.Data(), Datas::Hoje());
}

TEST(DataEdicao, CalendarioEscolheAData)
{
    TDataEdicao campo;
    ASSERT_TRUE(Ativar(campo));
    campo.DefinirData(Datas::Codificar(2024, 3, 5));
    campo.AbrirCalendario();
    ASSERT_TRUE(campo.CalendarioAberto());
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo)
        alvo = campo.Calendario();
    QTest::keyClicks(alvo, "++-+");  // with the calendar open these move the day
    QTest::keyClick(alvo, Qt::Key_Return);
    EXPECT_FALSE(campo.CalendarioAberto());
    EXPECT_EQ(campo.Data(), Datas::Codificar(2024, 3, 7));
}

TEST(DataEdicao, VerificacaoAoSairRecusaDataInvalida)
{
    RoteiroInstalado roteiro;
    TDataEdicao campo;
    campo.CheckOnExit = true;
    campo.DefinirTexto("31022024");
    SairDoCampo(campo);
    ASSERT_EQ(roteiro->Mostradas.size(), 1);
    EXPECT_TRUE(roteiro->Mostradas.first().Texto.contains("31/02/2024"));

    campo.DefinirTexto("29022024");
    SairDoCampo(campo);
    campo.clear();
    SairDoCampo(campo);
    EXPECT_EQ(roteiro->Mostradas.size(), 1);
}

// ---- TComboBoxPesqRef ----------------------------------------------------------------------

TEST(ComboBoxPesqRef, TextoDigitadoSelecionaOuDeixaSemSelecao)
{
    TComboBoxPesqRef lista;
    lista.addItems({"AC", "DF", "SP"});
    lista.DefinirTamanhoMaximo(2);
    lista.Limpar();
    EXPECT_EQ(lista.currentIndex(), -1);

    QTest::keyClicks(lista.lineEdit(), "df");
    EXPECT_EQ(lista.currentIndex(), 1);

    lista.Limpar();
    QTest::keyClicks(lista.lineEdit(), "XYZ");
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_EQ(lista.Texto(), "XY");  // the maximum length holds

    lista.SelecionarTexto(" sp ");
    EXPECT_EQ(lista.currentIndex(), 2);
    lista.SelecionarTexto("RJ");
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_EQ(lista.Texto(), "RJ");
}

// ---- TFramePadrao ---------------------------------------------------------------------------

namespace {

class FrameDeTeste : public TFramePadrao {
public:
    FrameDeTeste()
    {
        Prefixo = "77";
        QWidget* aba = AdicionarAba("Dados", "tabDados");
        texto = new TEdicao(aba);
        texto->setMaxLength(3);
        mascara = new TMaskEdicao(aba);
        mascara->DefinirMascara("99999-999;0; ");
        data = new TDataEdicao(aba);
        moeda = new TEdicaoMoeda(aba);
        lista = new QComboBox(aba);
        lista->addItems({"1 - Um", "2 - Dois"});
        pesquisa = new TComboBoxPesqRef(aba);
        pesquisa->addItems({"AC", "DF"});
        rotulo = new QLabel("fica", aba);
        auto* layout = new QVBoxLayout(aba);
        for (QWidget* w : std::initializer_list<QWidget*>{texto, mascara, data, moeda, lista, pesquisa, rotulo})
            layout->addWidget(w);
        LigarProximoCampo(texto);
        LigarProximoCampo(mascara);
        LigarProximoCampoData(data);
    }

    void Preencher()
    {
        texto->setText("ABC");
        mascara->DefinirTexto("70040010");
        data->DefinirData(Datas::Codificar(2024, 1, 2));
        moeda->DefinirValor(10.5);
        lista->setCurrentIndex(1);
        pesquisa->SelecionarTexto("DF");
    }

    TEdicao* texto;
    TMaskEdicao* mascara;
    TDataEdicao* data;
    TEdicaoMoeda* moeda;
    QComboBox* lista;
    TComboBoxPesqRef* pesquisa;
    QLabel* rotulo;
};

class FramePadraoTeste : public ::testing::Test {
protected:
    FramePadraoTeste() : m_modo(Sistema::ModoEdicao) { m_frame.DefinirHospede(&m_hospede); }
    ~FramePadraoTeste() override { Sistema::ModoEdicao = m_modo; }

    int m_modo;
    HospedeGravador m_hospede;
    FrameDeTeste m_frame;
};

}  // namespace

TEST_F(FramePadraoTeste, LimparCamposEsvaziaCadaTipoDeCampo)
{
    m_frame.Preencher();
    m_frame.LimparCampos();
    EXPECT_EQ(m_frame.texto->text(), "");
    EXPECT_EQ(m_frame.mascara->Texto(), "");
    EXPECT_EQ(m_frame.data->Data(), DataNula);
    EXPECT_EQ(m_frame.moeda->Valor(), 0.0);
    EXPECT_EQ(m_frame.lista->currentIndex(), -1);
    EXPECT_EQ(m_frame.pesquisa->currentIndex(), -1);
    EXPECT_EQ(m_frame.pesquisa->Texto(), "");
    EXPECT_EQ(m_frame.rotulo->text(), "fica");
    EXPECT_EQ(m_frame.lista->count(), 2);  // the lists keep their items
}

TEST_F(FramePadraoTeste, ComecaNavegandoComSalvarECancelarEscondidos)
{
    Sistema::ModoEdicao = 2;
    FrameDeTeste frame;
    EXPECT_FALSE(frame.BotaoSalvar()->isVisibleTo(&frame));
    EXPECT_FALSE(frame.BotaoSalvar()->isEnabled());
    EXPECT_FALSE(frame.BotaoCancelar()->isVisibleTo(&frame));
    EXPECT_FALSE(frame.BotaoCancelar()->isEnabled());
    EXPECT_TRUE(frame.BotaoAlterar()->isVisibleTo(&frame));
    EXPECT_FALSE(frame.Pagina(0)->isEnabled());
}

TEST_F(FramePadraoTeste, ComandosDosBotoes)
{
    enum class Comando { Alterar, IniciarAlteracao, Salvar, Cancelar, Escape };
    struct Caso {
        const char* nome;
        int modoInicial;
        Comando comando;
        int modoFinal;
        bool camposLimpos;
        QStringList hospede;
    };
    const QList<Caso> casos = {
        {"alterar navegando", 2, Comando::Alterar, 1, false, {"Bloquear(0,1)"}},
        // A new record starts with the alteration command in mode 0 (the button is hidden then).
        {"alterar numa inclusao limpa", 0, Comando::IniciarAlteracao, 0, true, {"Bloquear(0,1)"}},
        {"salvar", 1, Comando::Salvar, 2, false, {"Bloquear(1,1)"}},
        {"cancelar", 0, Comando::Cancelar, 2, false, {"Bloquear(1,1)", "MostrarSelecao"}},
        {"escape cancela a edicao", 1, Comando::Escape, 2, false, {"Bloquear(1,1)", "MostrarSelecao"}},
        {"escape navegando nada faz", 2, Comando::Escape, 2, false, {}},
    };
    ASSERT_TRUE(Ativar(m_frame));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sistema::ModoEdicao = caso.modoInicial;
        m_frame.Bloquear(caso.modoInicial == 2);
        m_frame.Preencher();
        m_hospede.Chamadas.clear();

        switch (caso.comando) {
        case Comando::Alterar: m_frame.BotaoAlterar()->click(); break;
        case Comando::IniciarAlteracao: m_frame.IniciarAlteracao(); break;
        case Comando::Salvar: m_frame.BotaoSalvar()->click(); break;
        case Comando::Cancelar: m_frame.BotaoCancelar()->click(); break;
        case Comando::Escape:
            m_frame.texto->setFocus();
            QTest::keyClick(m_frame.texto, Qt::Key_Escape);
            break;
        }

        EXPECT_EQ(Sistema::ModoEdicao, caso.modoFinal);
        EXPECT_EQ(m_frame.texto->text().isEmpty(), caso.camposLimpos);
        EXPECT_EQ(m_hospede.Chamadas, caso.hospede);
        const bool editando = caso.modoFinal != 2;
        EXPECT_EQ(m_frame.BotaoSalvar()->isVisible(), editando);
        EXPECT_EQ(m_frame.BotaoCancelar()->isEnabled(), editando);
        EXPECT_EQ(m_frame.BotaoAlterar()->isVisible(), !editando);
        EXPECT_EQ(m_frame.BotaoExcluir()->isEnabled(), !editando);
        EXPECT_EQ(m_frame.Pagina(0)->isEnabled(), editando);
    }
}

TEST_F(FramePadraoTeste, TelaSemExclusaoNuncaMostraExcluir)
{
    m_frame.DefinirExclusaoDisponivel(false);
    m_frame.Bloquear(true);
    EXPECT_FALSE(m_frame.BotaoExcluir()->isVisibleTo(&m_frame));
    EXPECT_FALSE(m_frame.BotaoExcluir()->isEnabled());
    EXPECT_TRUE(m_frame.BotaoAlterar()->isEnabled());
}

// Typing that fills a field moves on; the keys go where the keyboard's
// focus is, as the clerk's do.
TEST_F(FramePadraoTeste, FocoSegueQuandoODigitadoEnche)
{
    Sistema::ModoEdicao = 0;
    m_frame.Bloquear(false);
    ASSERT_TRUE(Ativar(m_frame));

    m_frame.texto->setFocus();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "AB");
    EXPECT_TRUE(m_frame.texto->hasFocus());
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "C");
    EXPECT_TRUE(m_frame.mascara->hasFocus());
    // A pause: what comes now is meant for the field reached.
    QTest::qWait(TAvancoCampo::PausaMs + 100);

    // The mask's literal counts towards the length: eight digits fill "99999-999".
    m_frame.mascara->setCursorPosition(0);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "7004001");
    EXPECT_TRUE(m_frame.mascara->hasFocus());
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "0");
    EXPECT_TRUE(m_frame.data->hasFocus());

    // A complete text that is not a date keeps the focus.
    m_frame.data->setCursorPosition(0);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "31022024");
    EXPECT_TRUE(m_frame.data->hasFocus());
    m_frame.data->clear();
    m_frame.data->setCursorPosition(0);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "29022024");
    EXPECT_TRUE(m_frame.moeda->hasFocus());
}

// Typing never spills from one field into the next: the rest of a text too
// long for its field is refused, a paste or a full field does not move on,
// and a Tab right after a move moves once.
TEST_F(FramePadraoTeste, DigitacaoNuncaPassaParaOutroCampo)
{
    Sistema::ModoEdicao = 0;
    m_frame.Bloquear(false);
    ASSERT_TRUE(Ativar(m_frame));
    struct Caso {
        const char* Nome;
        QString Antes;     // the text field's text before
        int Cursor;        // where the caret stands (-1: at the end)
        std::function<void()> Fazer;
        QString Texto;     // the text field after
        QString Mascara;   // the masked field after (typed characters)
        QWidget* Foco;
    };
    FrameDeTeste& f = m_frame;
    const Caso casos[] = {
        {"texto longo digitado sem parar", "", 0, [] { QTest::keyClicks(static_cast<QWidget*>(nullptr), "ABC1234"); },
         "ABC", "", f.mascara},
        // A real keyboard presses Shift before each capital: Shift alone is no key of its own.
        {"texto longo com Shift", "", 0,
         [] {
             for (const QChar c : QStringLiteral("ABC1D2E")) {
                 const bool maiuscula = c.isLetter();
                 if (maiuscula)
                     QTest::keyPress(static_cast<QWidget*>(nullptr), Qt::Key_Shift);
                 QTest::keyClicks(static_cast<QWidget*>(nullptr), QString(c), maiuscula ? Qt::ShiftModifier : Qt::NoModifier);
                 if (maiuscula)
                     QTest::keyRelease(static_cast<QWidget*>(nullptr), Qt::Key_Shift, Qt::ShiftModifier);
             }
         },
         "ABC", "", f.mascara},
        {"tecla segurada", "AB", -1,
         [] {
             QTest::keyClicks(static_cast<QWidget*>(nullptr), "1");
             for (int i = 0; i < 5; ++i) {
                 QKeyEvent repetida(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1", true);
                 QApplication::sendEvent(QApplication::focusWidget(), &repetida);
             }
         },
         "AB1", "", f.mascara},
        {"colar texto longo", "", 0,
         [] {
             QApplication::clipboard()->setText("XYZW");
             QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_V, Qt::ControlModifier);
         },
         "XYZ", "", f.texto},
        {"campo cheio recusa a tecla", "ABC", -1, [] { QTest::keyClicks(static_cast<QWidget*>(nullptr), "D"); }, "ABC", "", f.texto},
        {"digitado no meio nao avanca", "AC", 1, [] { QTest::keyClicks(static_cast<QWidget*>(nullptr), "B"); }, "ABC", "", f.texto},
        {"tab logo depois do avanco anda uma vez", "AB", -1,
         [] {
             QTest::keyClicks(static_cast<QWidget*>(nullptr), "C");
             QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
             QTest::keyClicks(static_cast<QWidget*>(nullptr), "7");
         },
         "ABC", "7", f.mascara},
        {"depois de uma pausa o digitado e do campo seguinte", "AB", -1,
         [] {
             QTest::keyClicks(static_cast<QWidget*>(nullptr), "CDE");
             QTest::qWait(TAvancoCampo::PausaMs + 100);
             QTest::keyClicks(static_cast<QWidget*>(nullptr), "12");
         },
         "ABC", "12", f.mascara},
        // A code is complete when full: typing goes on into the next field.
        {"codigo completo segue para a data", "", 0,
         [&f] {
             f.mascara->setFocus();
             f.mascara->setCursorPosition(0);
             QTest::keyClicks(static_cast<QWidget*>(nullptr), "7004001002");
         },
         "", "70040010", f.data},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        f.texto->setText(caso.Antes);
        f.mascara->clear();
        f.data->clear();
        f.texto->setFocus();
        f.texto->setCursorPosition(caso.Cursor < 0 ? caso.Antes.size() : caso.Cursor);
        caso.Fazer();
        EXPECT_EQ(f.texto->text(), caso.Texto);
        EXPECT_EQ(f.mascara->Texto(), caso.Mascara);
        EXPECT_EQ(QApplication::focusWidget(), caso.Foco) << QApplication::focusWidget()->metaObject()->className();
        if (caso.Foco == f.data)
            EXPECT_EQ(f.data->Texto().remove(' ').remove('/'), "02");
        QTest::qWait(TAvancoCampo::PausaMs + 100);  // no run of keys carries into the next case
    }
}

TEST_F(FramePadraoTeste, MensagensComOPrefixoDaTelaEFocoNoCampo)
{
    BancoTeste banco;  // the texts come from the database
    RoteiroInstalado roteiro;
    EXPECT_EQ(m_frame.Codigo("96"), "770096");
    EXPECT_EQ(m_frame.Codigo("0144"), "770144");
    m_frame.Bloquear(false);
    ASSERT_TRUE(Ativar(m_frame));
    m_frame.MostrarErro("0144", m_frame.pesquisa);
    EXPECT_EQ(roteiro->Codigos(), QStringList{"770144"});
    EXPECT_EQ(roteiro->Mostradas.first().Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(m_frame.pesquisa->hasFocus() || m_frame.pesquisa->lineEdit()->hasFocus());
}

// ---- Choosing in a list -----------------------------------------------------------------

namespace {

// What a list reports while the user chooses in it.
struct Escolhas {
    explicit Escolhas(QComboBox& lista)
    {
        QObject::connect(TEscolhaLista::De(&lista), &TEscolhaLista::Escolhida, [this] { ++Escolhidas; });
        QObject::connect(TEscolhaLista::De(&lista), &TEscolhaLista::Concluida, [this] { ++Concluidas; });
    }
    int Escolhidas = 0;
    int Concluidas = 0;
};

QStringList GrausDeInstrucao()
{
    QStringList itens;
    for (int i = 1; i <= 13; ++i)
        itens << QStringLiteral("%1 - Grau %1").arg(i, 2, 10, QLatin1Char('0'));
    return itens;
}

}  // namespace

// Keys typed in a row are the start of an item; the choice is complete when
// one item alone starts so. A pause starts a new prefix.
TEST(EscolhaLista, DigitadoEscolhePeloPrefixo)
{
    struct Caso {
        const char* teclas;
        QString escolhido;
        bool concluida;
    };
    const QList<Caso> casos = {
        {"0", "01 - Grau 01", false},  {"07", "07 - Grau 07", true}, {"1", "10 - Grau 10", false},
        {"13", "13 - Grau 13", true},  {"9", "", false},            {"0x", "01 - Grau 01", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.teclas);
        QComboBox lista;
        lista.addItems(GrausDeInstrucao());
        lista.setCurrentIndex(-1);
        Escolhas escolhas(lista);
        QTest::keyClicks(&lista, caso.teclas);
        EXPECT_EQ(lista.currentText(), caso.escolhido);
        EXPECT_EQ(escolhas.Concluidas, caso.concluida ? 1 : 0);
    }

    QComboBox lista;
    lista.addItems(GrausDeInstrucao());
    Escolhas escolhas(lista);
    QTest::keyClick(&lista, '1');
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClick(&lista, '0');
    EXPECT_EQ(lista.currentText(), "01 - Grau 01");
    EXPECT_EQ(escolhas.Concluidas, 0);
}

// Moving through the items chooses without completing; a choice made in the
// open list completes, as a typed one does.
TEST(EscolhaLista, SetasEscolhemListaAbertaConclui)
{
    QComboBox lista;
    lista.addItems({"1 - CNPJ", "2 - CEI"});
    lista.setCurrentIndex(-1);
    ASSERT_TRUE(Ativar(lista));
    Escolhas escolhas(lista);
    QTest::keyClick(&lista, Qt::Key_Down);
    QTest::keyClick(&lista, Qt::Key_Down);
    EXPECT_EQ(lista.currentIndex(), 1);
    EXPECT_EQ(escolhas.Escolhidas, 2);
    EXPECT_EQ(escolhas.Concluidas, 0);

    lista.showPopup();
    QAbstractItemView* vista = lista.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vista->window()));
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after opening
    const QRect item = vista->visualRect(vista->model()->index(0, 0));
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_FALSE(vista->isVisible());
    EXPECT_EQ(lista.currentIndex(), 0);
    EXPECT_EQ(escolhas.Concluidas, 1);
}

TEST(EscolhaLista, PesquisaConcluiComItemQueNenhumOutroContinua)
{
    TComboBoxPesqRef lista;
    lista.addItems({"I1", "I2", "L", "L1"});
    lista.DefinirTamanhoMaximo(2);
    lista.Limpar();
    Escolhas escolhas(lista);
    QTest::keyClicks(lista.lineEdit(), "i");
    EXPECT_EQ(escolhas.Concluidas, 0);
    QTest::keyClicks(lista.lineEdit(), "2");
    EXPECT_EQ(lista.currentIndex(), 1);
    // Told once the list of suggestions has closed.
    EXPECT_TRUE(QTest::qWaitFor([&escolhas] { return escolhas.Concluidas == 1; }, 1000));
    lista.Limpar();
    QTest::keyClicks(lista.lineEdit(), "L");
    EXPECT_EQ(lista.currentIndex(), 2);
    QTest::qWait(20);
    EXPECT_EQ(escolhas.Concluidas, 1) << "\"L1\" continues \"L\"";
}

// Described items: typed and stored by the code, shown with the description.
TEST(EscolhaLista, ItemDescritoMostraCodigoEDescricao)
{
    TComboBoxPesqRef lista;
    AdicionarItemDescrito(&lista, "I1", "Rescisão sem justa causa");
    AdicionarItemDescrito(&lista, "L", "Outros motivos");
    MostrarItensInteiros(&lista);
    lista.SelecionarTexto("L");
    EXPECT_EQ(lista.Texto(), "L");
    EXPECT_EQ(lista.toolTip(), "L - Outros motivos");
    QStyleOptionViewItem opcao;
    opcao.initFrom(lista.view());
    const int largura = lista.view()->itemDelegate()->sizeHint(opcao, lista.model()->index(0, 0)).width();
    EXPECT_GE(largura, lista.view()->fontMetrics().horizontalAdvance("I1 - Rescisão sem justa causa"));
    EXPECT_GE(lista.view()->minimumWidth(), largura);
}

// ---- Escape in an edit ---------------------------------------------------------------------

// Escape on an open list or calendar closes only that; on the form it is
// "&Cancelar", asked first when something was typed.
TEST_F(FramePadraoTeste, EscapeFechaAListaAbertaSemPerderOFormulario)
{
    BancoTeste banco;
    RoteiroInstalado roteiro;
    Sistema::ModoEdicao = 1;
    m_frame.Bloquear(false);
    ASSERT_TRUE(Ativar(m_frame));
    Digitar(m_frame.texto, "AB");
    ASSERT_TRUE(m_frame.Alterado());
    m_hospede.Chamadas.clear();

    m_frame.lista->setFocus();
    m_frame.lista->showPopup();
    QWidget* aberta = m_frame.lista->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(aberta));
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : aberta, Qt::Key_Escape);
    EXPECT_FALSE(aberta->isVisible());

    m_frame.data->setFocus();
    m_frame.data->AbrirCalendario();
    ASSERT_TRUE(m_frame.data->CalendarioAberto());
    QTest::keyClick(m_frame.data->Calendario(), Qt::Key_Escape);
    EXPECT_FALSE(m_frame.data->CalendarioAberto());

    EXPECT_EQ(Sistema::ModoEdicao, 1);
    EXPECT_TRUE(m_frame.EmEdicao());
    EXPECT_EQ(m_frame.texto->text(), "AB");
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    EXPECT_FALSE(m_hospede.Chamadas.contains("MostrarSelecao"));

    // On the form: the question first; "Não" keeps the edit, "Sim" cancels.
    roteiro->Respostas.enqueue(TBotao::Nao);
    QTest::keyClick(m_frame.texto, Qt::Key_Escape);
    EXPECT_EQ(roteiro->Codigos(), QStringList{"770610"});
    EXPECT_EQ(Sistema::ModoEdicao, 1);
    roteiro->Respostas.enqueue(TBotao::Sim);
    QTest::keyClick(m_frame.texto, Qt::Key_Escape);
    EXPECT_EQ(roteiro->Codigos(), (QStringList{"770610", "770610"}));
    EXPECT_EQ(Sistema::ModoEdicao, 2);
    EXPECT_TRUE(m_hospede.Chamadas.contains("MostrarSelecao"));

    // Nothing typed: Escape cancels at once.
    roteiro->Mostradas.clear();
    Sistema::ModoEdicao = 1;
    m_frame.Bloquear(false);
    QTest::keyClick(m_frame.texto, Qt::Key_Escape);
    EXPECT_TRUE(roteiro->Mostradas.isEmpty());
    EXPECT_EQ(Sistema::ModoEdicao, 2);
}

// A calendar never stays on screen once its field is gone.
TEST_F(FramePadraoTeste, CalendarioFechaComOCampo)
{
    Sistema::ModoEdicao = 1;
    m_frame.Bloquear(false);
    ASSERT_TRUE(Ativar(m_frame));
    m_frame.data->AbrirCalendario();
    ASSERT_TRUE(m_frame.data->CalendarioAberto());
    m_frame.hide();
    EXPECT_FALSE(m_frame.data->CalendarioAberto());
}

// ---- The keyboard back to the window the clerk was in ---------------------------------

// A message closed and the next one opened at once: the keyboard goes to the
// new message, not back to the window under both (which would hide it).
TEST(RetornoFoco, ProximaMensagemFicaComOTeclado)
{
    TRetornoFoco::Instalar();
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    ASSERT_TRUE(Ativar(janela));
    campo->setFocus();

    QDialog primeira(&janela);
    primeira.setModal(true);
    primeira.show();
    QTest::qWaitForWindowActive(&primeira);
    QDialog segunda(&janela);
    segunda.setModal(true);
    primeira.hide();
    segunda.show();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &segunda);

    // Once that one closes too, the window gets the keyboard back, in its field.
    segunda.hide();
    EXPECT_TRUE(QTest::qWaitFor([&janela] { return QApplication::activeWindow() == &janela; }, 1000));
    EXPECT_TRUE(campo->hasFocus());
}
