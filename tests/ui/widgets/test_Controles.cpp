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
#include <QFrame>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "ApresentadorRoteiro.h"
#include "Datilografo.h"
#include "TelasTeste.h"
#include "base/unSistema.h"
#include "uControlesEdicao.h"
#include "uFramePadrao.h"
#include "uRetornoFoco.h"
#include "uSortStringGrid.h"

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

// A frame with a field of each kind on its first tab, a second tab with a
// read-only field, a disabled one, a grid and a last code, and a third tab
// with nothing the keyboard can reach.
class FrameDeTeste : public TFramePadrao {
public:
    FrameDeTeste()
    {
        Prefixo = "77";
        QWidget* aba = AdicionarAba("Dados", "tabDados");
        texto = new TEdicao(aba);
        texto->setObjectName("texto");
        texto->setMaxLength(3);
        codigo = new TEdicao(aba);
        codigo->setObjectName("codigo");
        codigo->setMaxLength(3);
        SomenteNumeros(codigo);
        mascara = new TMaskEdicao(aba);
        mascara->setObjectName("mascara");
        mascara->DefinirMascara("99999-999;0; ");
        data = new TDataEdicao(aba);
        data->setObjectName("data");
        lista = new QComboBox(aba);
        lista->setObjectName("lista");
        lista->addItems({"1 - Um", "2 - Dois"});
        pesquisa = new TComboBoxPesqRef(aba);
        pesquisa->setObjectName("pesquisa");
        pesquisa->addItems({"004110", "005143", "005144"});
        pesquisa->DefinirTamanhoMaximo(6);
        SomenteNumeros(pesquisa);
        moeda = new TEdicaoMoeda(aba);
        moeda->setObjectName("moeda");
        rotulo = new QLabel("fica", aba);
        auto* layout = new QVBoxLayout(aba);
        for (QWidget* w : std::initializer_list<QWidget*>{texto, codigo, mascara, data, lista, pesquisa, moeda, rotulo})
            layout->addWidget(w);
        LigarProximoCampo(texto);
        LigarProximoCampo(codigo);
        LigarProximoCampo(mascara);
        LigarProximoCampoData(data);
        LigarProximoCampoCombo(lista);
        LigarProximoCampoCombo(pesquisa);

        QWidget* mais = AdicionarAba("Mais", "tabMais");
        soLeitura = new TEdicao(mais);
        soLeitura->setObjectName("soLeitura");
        soLeitura->setReadOnly(true);
        desabilitado = new TEdicao(mais);
        desabilitado->setObjectName("desabilitado");
        grade = new TSortStringGrid(mais);
        grade->setObjectName("grade");
        grade->setColumnCount(2);
        grade->setRowCount(2);
        ultimo = new TEdicao(mais);
        ultimo->setObjectName("ultimo");
        ultimo->setMaxLength(2);
        SomenteNumeros(ultimo);
        LigarProximoCampo(ultimo);
        auto* layoutMais = new QVBoxLayout(mais);
        for (QWidget* w : std::initializer_list<QWidget*>{soLeitura, desabilitado, grade, ultimo})
            layoutMais->addWidget(w);

        QWidget* vazia = AdicionarAba("Vazia", "tabVazia");
        inerte = new TEdicao(vazia);
        inerte->setObjectName("inerte");
        (new QVBoxLayout(vazia))->addWidget(inerte);
    }

    // Editing, with the fields that the screen's rules would lock locked.
    void Editar()
    {
        Sistema::ModoEdicao = 0;
        Bloquear(false);
        desabilitado->setEnabled(false);
        inerte->setEnabled(false);
    }

    void Preencher()
    {
        texto->setText("ABC");
        codigo->setText("123");
        mascara->DefinirTexto("70040010");
        data->DefinirData(Datas::Codificar(2024, 1, 2));
        moeda->DefinirValor(10.5);
        lista->setCurrentIndex(1);
        pesquisa->SelecionarTexto("005143");
    }

    void Esvaziar()
    {
        for (QLineEdit* campo : std::initializer_list<QLineEdit*>{texto, codigo, mascara, data, ultimo})
            campo->clear();
        moeda->DefinirValor(0);
        lista->setCurrentIndex(-1);
        pesquisa->Limpar();
    }

    TEdicao* texto;
    TEdicao* codigo;
    TMaskEdicao* mascara;
    TDataEdicao* data;
    TEdicaoMoeda* moeda;
    QComboBox* lista;
    TComboBoxPesqRef* pesquisa;
    QLabel* rotulo;
    TEdicao* soLeitura;
    TEdicao* desabilitado;
    TSortStringGrid* grade;
    TEdicao* ultimo;
    TEdicao* inerte;
};

class FramePadraoTeste : public ::testing::Test {
protected:
    FramePadraoTeste() : m_modo(Sistema::ModoEdicao) { m_frame.DefinirHospede(&m_hospede); }
    ~FramePadraoTeste() override { Sistema::ModoEdicao = m_modo; }

    int m_modo;
    HospedeGravador m_hospede;
    FrameDeTeste m_frame;
};

// The name of the widget with the keyboard (a searchable list's text: the list).
std::string Foco()
{
    QWidget* foco = QApplication::focusWidget();
    if (foco && qobject_cast<QComboBox*>(foco->parentWidget()))
        foco = foco->parentWidget();
    return foco ? foco->objectName().toStdString() : "(nenhum)";
}

// Keys as the window system delivers them: each to the widget with the
// keyboard (or the open popup) at the moment it is handled.
void Teclar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    Pressionar(tecla, modificadores);
}

void Teclar(const char* texto)
{
    Datilografar(QString::fromLatin1(texto), TRitmo::DeUmaVez);
}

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

namespace {

// The fields of the test frame as "name=value" (empty ones too) and where the keyboard is.
QStringList Retrato(FrameDeTeste& f)
{
    auto digitos = [](QString texto) { return texto.remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
    return {QStringLiteral("texto=") + f.texto->text(),
            QStringLiteral("codigo=") + f.codigo->text(),
            QStringLiteral("mascara=") + f.mascara->Texto(),
            QStringLiteral("data=") + digitos(f.data->displayText()),
            QStringLiteral("lista=") + f.lista->currentText(),
            QStringLiteral("pesquisa=") + f.pesquisa->Texto(),
            QStringLiteral("moeda=") + (f.moeda->Valor() != 0 ? QString::number(f.moeda->Valor(), 'f', 2) : QString()),
            QStringLiteral("foco=") + QString::fromStdString(Foco())};
}

// The portrait with the values given and every other field empty.
QStringList Esperado(const QStringList& valores, const QString& foco)
{
    QStringList retrato = {"texto=", "codigo=", "mascara=", "data=", "lista=", "pesquisa=", "moeda="};
    for (const QString& valor : valores) {
        const QString campo = valor.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString& linha : retrato) {
            if (linha == campo)
                linha = valor;
        }
    }
    return retrato << QStringLiteral("foco=") + foco;
}

}  // namespace

// The one rule of typing, on a field of each kind, typed at once and with
// the program's work done between keys: the keys go to the field with the
// keyboard; codes, masks and dates move on when a typed key completes them
// (also typed over, also corrected); free text and money never do; a full
// field refuses a key rather than pass it on; a Tab after a move moves once
// more; an open list of suggestions or calendar never eats a key.
TEST_F(FramePadraoTeste, RegraDaDigitacao)
{
    const QString hoje = Datas::ParaQDate(Datas::Hoje()).toString("ddMMyyyy");
    struct Caso {
        const char* nome;
        QWidget* campo;    // where the keyboard starts (emptied first)
        QString antes;     // its text before, the caret at the end
        int cursor;        // or at this position (-1: the end)
        QString roteiro;
        QStringList valores;
        QString foco;
        bool sugestoes = false;  // the searchable list's suggestions left open
    };
    FrameDeTeste& f = m_frame;
    const QList<Caso> casos = {
        {"codigo cheio segue e o resto vai ao seguinte", f.codigo, "", -1, "12345", {"codigo=123", "mascara=45"}, "mascara"},
        {"filtro descarta letras", f.codigo, "", -1, "1a2b39", {"codigo=123", "mascara=9"}, "mascara"},
        {"texto livre cheio recusa e fica", f.texto, "", -1, "ABCDE", {"texto=ABC"}, "texto"},
        {"texto livre termina com Tab", f.texto, "", -1, "ABCDE{Tab}7", {"texto=ABC", "codigo=7"}, "codigo"},
        {"Tab logo depois do avanco anda mais um", f.codigo, "", -1, "123{Tab}7", {"codigo=123", "data=7"}, "data"},
        {"codigo completo no meio recusa", f.codigo, "123", 1, "9", {"codigo=123"}, "codigo"},
        {"Insert sobrescreve e completa", f.codigo, "123", 0, "{Ins}456{Ins}", {"codigo=456"}, "mascara"},
        {"mascara completa segue", f.mascara, "", 0, "010010003", {"mascara=01001000", "data=3"}, "data"},
        {"mascara corrigida por cima segue", f.mascara, "01001000", -1, "{Home}70040010", {"mascara=70040010"}, "data"},
        {"data invalida fica", f.data, "", 0, "31022024", {"data=31022024"}, "data"},
        {"data corrigida por cima segue", f.data, "", 0, "31022024{Home}29022024{Tab}",
         {"data=29022024", "lista="}, "pesquisa"},
        {"data corrigida com backspace segue", f.data, "", 0, "29022023{BS}4", {"data=29022024"}, "lista"},
        {"data T e hoje e segue", f.data, "", 0, "t", {"data=" + hoje}, "lista"},
        {"calendario aberto: o digito vai para a data", f.data, "", 0, "{F4}3", {"data=3"}, "data"},
        {"calendario aberto: Tab fecha e segue", f.data, "", 0, "{F4}{Tab}", {}, "lista"},
        {"calendario escolhido segue", f.data, "", 0, "{F4}{Enter}", {"data=" + hoje}, "lista"},
        {"lista pelo codigo segue", f.lista, "", -1, "2004110", {"lista=2 - Dois", "pesquisa=004110"},
         "moeda"},
        {"lista sem item para a tecla fica", f.lista, "", -1, "9", {}, "lista"},
        {"pesquisa completa fecha as sugestoes sem comer tecla", f.pesquisa, "", -1, "00514325",
         {"pesquisa=005143", "moeda=25.00"}, "moeda"},
        {"pesquisa ainda incompleta fica", f.pesquisa, "", -1, "00514", {"pesquisa=00514"}, "pesquisa", true},
        {"pesquisa incompleta: Tab fecha as sugestoes e segue", f.pesquisa, "", -1, "00514{Tab}25",
         {"pesquisa=00514", "moeda=25.00"}, "moeda"},
        {"dinheiro nunca segue sozinho", f.moeda, "", -1, "1234567", {"moeda=1234567.00"}, "moeda"},
    };
    f.Editar();
    ASSERT_TRUE(Ativar(f));
    for (const TRitmo ritmo : {TRitmo::DeUmaVez, TRitmo::ComPausas}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + ", " + NomeRitmo(ritmo));
            f.Esvaziar();
            TEdicao::DefinirSobrescrever(false);
            f.FocarCampo(caso.campo);
            if (auto* texto = qobject_cast<QLineEdit*>(caso.campo)) {
                texto->setText(caso.antes);
                texto->setCursorPosition(caso.cursor < 0 ? static_cast<int>(caso.antes.size()) : caso.cursor);
            }
            Datilografar(caso.roteiro, ritmo);
            EXPECT_EQ(Retrato(f), Esperado(caso.valores, caso.foco));
            EXPECT_EQ(QApplication::activePopupWidget() != nullptr, caso.sugestoes);
            if (QWidget* aberta = QApplication::activePopupWidget())
                aberta->hide();
        }
    }
    TEdicao::DefinirSobrescrever(false);
}

// A key held down fills the field but never carries on into the next; a
// paste never moves on.
TEST_F(FramePadraoTeste, TeclaSeguradaEColagemNaoMudamDeCampo)
{
    FrameDeTeste& f = m_frame;
    f.Editar();
    ASSERT_TRUE(Ativar(f));
    f.FocarCampo(f.codigo);
    Teclar("1");
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1", true);
        QApplication::sendEvent(QApplication::focusWidget(), &repetida);
    }
    EXPECT_EQ(f.codigo->text(), "111");
    EXPECT_EQ(Foco(), "codigo");
    EXPECT_EQ(f.mascara->Texto(), "");

    f.codigo->clear();
    QApplication::clipboard()->setText("4567");
    Teclar(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.codigo->text(), "456");
    EXPECT_EQ(Foco(), "codigo");
}

// A masked field or a date reached from the keyboard with its value in it
// (an alteration) has it all selected: the value typed replaces it and moves
// on, as in an empty field, where the caret at the end of a full mask would
// refuse every key.
TEST_F(FramePadraoTeste, MascaraCheiaAlcancadaPeloTecladoETrocadaAoDigitar)
{
    FrameDeTeste& f = m_frame;
    f.Editar();
    ASSERT_TRUE(Ativar(f));
    for (const TRitmo ritmo : {TRitmo::DeUmaVez, TRitmo::ComPausas}) {
        SCOPED_TRACE(NomeRitmo(ritmo));
        f.Esvaziar();
        f.mascara->DefinirTexto("01001000");
        f.data->DefinirData(Datas::Codificar(2024, 1, 2));
        f.FocarCampo(f.codigo);
        Datilografar("123" "70040010" "02022024", ritmo);
        EXPECT_EQ(f.mascara->Texto(), "70040010");
        EXPECT_EQ(f.data->Data(), Datas::Codificar(2024, 2, 2));
        EXPECT_EQ(Foco(), "lista");
        // Shift+Tab back into the date: the same.
        Datilografar("{S-Tab}03032024", ritmo);
        EXPECT_EQ(f.data->Data(), Datas::Codificar(2024, 3, 3));
        EXPECT_EQ(Foco(), "lista");
    }
}

// Tab, Shift+Tab and the fields that move on walk one path: the fields of
// each tab in turn (the read-only and disabled ones and a tab with nothing to
// reach passed over), then "&Salvar" and "&Cancelar", and round again. The
// last field of the last tab leads to "&Salvar".
TEST_F(FramePadraoTeste, TabPercorreAsAbasEChegaAoSalvar)
{
    FrameDeTeste& f = m_frame;
    f.Editar();
    f.Esvaziar();
    ASSERT_TRUE(Ativar(f));
    f.FocarCampo(f.texto);
    const QStringList adiante = {"codigo", "mascara", "data", "lista", "pesquisa", "moeda", "grade",
                                 "ultimo", "btnSalvar", "btnCancelar", "texto"};
    QStringList visto;
    QList<int> abas;
    for (int i = 0; i < adiante.size(); ++i) {
        Teclar(Qt::Key_Tab);
        visto << QString::fromStdString(Foco());
        abas << f.Abas()->currentIndex();
    }
    EXPECT_EQ(visto, adiante);
    EXPECT_EQ(abas, (QList<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}));

    QStringList voltando;
    for (int i = 0; i < 4; ++i) {
        Teclar(Qt::Key_Backtab, Qt::ShiftModifier);
        voltando << QString::fromStdString(Foco());
    }
    EXPECT_EQ(voltando, (QStringList{"btnCancelar", "btnSalvar", "ultimo", "grade"}));

    // Moving on by itself follows the same path: from the last field of a
    // tab into the next tab, from the last tab to "&Salvar".
    f.FocarCampo(f.pesquisa);
    Teclar("005143");
    EXPECT_EQ(Foco(), "moeda");
    f.FocarCampo(f.ultimo);
    Teclar("42");
    EXPECT_EQ(Foco(), "btnSalvar");
    EXPECT_EQ(f.Abas()->currentIndex(), 1);

    // Tabs that are views of their own: Tab stays on the tab shown and goes
    // on to the buttons; Ctrl+Tab still changes tabs.
    f.AbasDeUmRegistro = false;
    f.FocarCampo(f.moeda);
    Teclar(Qt::Key_Tab);
    EXPECT_EQ(Foco(), "btnSalvar");
    EXPECT_EQ(f.Abas()->currentIndex(), 0);
    Datilografar("{C-Tab}", TRitmo::DeUmaVez);
    EXPECT_EQ(Foco(), "grade");
    Teclar(Qt::Key_Tab);
    Teclar(Qt::Key_Tab);
    EXPECT_EQ(Foco(), "btnSalvar");
    EXPECT_EQ(f.Abas()->currentIndex(), 1);
    f.AbasDeUmRegistro = true;

    // A click on another tab while a field has the keyboard: that tab stays
    // in front, the keyboard on one of its fields.
    f.FocarCampo(f.grade);
    QTabBar* barra = f.Abas()->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
    EXPECT_EQ(f.Abas()->currentIndex(), 0);
    EXPECT_EQ(f.AbaDe(QApplication::focusWidget()), 0) << Foco();
}

// Ctrl+Tab and Ctrl+PageDown show the next tab, Ctrl+Shift+Tab and
// Ctrl+PageUp the one before, from any control (text, masked, date, closed
// and searchable lists, a grid, a button), with the keyboard on the first
// field of the tab; a tab with nothing to type into is shown with the
// keyboard on the tabs, never on a page out of sight.
TEST_F(FramePadraoTeste, AtalhosTrocamDeAbaDeQualquerControle)
{
    FrameDeTeste& f = m_frame;
    f.Editar();
    ASSERT_TRUE(Ativar(f));
    const std::string barra = f.Abas()->tabBar()->objectName().toStdString();
    struct Caso {
        const char* roteiro;
        int aba;
        std::string foco;
    };
    const QList<Caso> adiante = {{"{C-Tab}", 1, "grade"}, {"{C-PgDn}", 1, "grade"},
                                 {"{C-S-Tab}", 2, barra}, {"{C-PgUp}", 2, barra}};
    for (QWidget* controle : std::initializer_list<QWidget*>{f.texto, f.mascara, f.data, f.lista, f.pesquisa,
                                                             f.moeda, f.BotaoSalvar()}) {
        for (const Caso& caso : adiante) {
            SCOPED_TRACE(controle->objectName().toStdString() + " " + caso.roteiro);
            f.Abas()->setCurrentIndex(0);
            f.FocarCampo(controle);
            controle->setFocus();
            Datilografar(caso.roteiro, TRitmo::DeUmaVez);
            EXPECT_EQ(f.Abas()->currentIndex(), caso.aba);
            EXPECT_EQ(Foco(), controle == f.BotaoSalvar() && caso.aba == 2 ? "btnSalvar" : caso.foco);
        }
    }
    // From the grid and from the tabs themselves.
    f.FocarCampo(f.grade);
    Datilografar("{C-PgUp}", TRitmo::DeUmaVez);
    EXPECT_EQ(f.Abas()->currentIndex(), 0);
    EXPECT_EQ(Foco(), "texto");
    f.FocarCampo(f.grade);
    Datilografar("{C-Tab}", TRitmo::DeUmaVez);
    EXPECT_EQ(f.Abas()->currentIndex(), 2);
    EXPECT_EQ(Foco(), barra);
    Datilografar("{C-Tab}", TRitmo::DeUmaVez);
    EXPECT_EQ(f.Abas()->currentIndex(), 0);
    EXPECT_EQ(Foco(), "texto");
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
// one item alone starts so. No clock: a row ends with a complete choice, a
// character no item continues (which starts a row of its own), another key,
// or the keyboard leaving the list.
TEST(EscolhaLista, DigitadoEscolhePeloPrefixo)
{
    struct Caso {
        const char* teclas;
        QString escolhido;
        int concluidas;
    };
    const QList<Caso> casos = {
        {"0", "01 - Grau 01", 0},  {"07", "07 - Grau 07", 1}, {"1", "10 - Grau 10", 0},
        {"13", "13 - Grau 13", 1}, {"9", "", 0},             {"0x", "01 - Grau 01", 0},
        {"10", "10 - Grau 10", 1}, {"19", "10 - Grau 10", 0}, {"0713", "13 - Grau 13", 2},
    };
    for (const TRitmo ritmo : {TRitmo::DeUmaVez, TRitmo::ComPausas}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.teclas) + ", " + NomeRitmo(ritmo));
            QComboBox lista;
            lista.addItems(GrausDeInstrucao());
            lista.setCurrentIndex(-1);
            Escolhas escolhas(lista);
            bool primeira = true;
            for (const char c : std::string(caso.teclas)) {
                // A pause longer than a list's old search interval between keys.
                if (ritmo == TRitmo::ComPausas && !primeira)
                    QTest::qWait(QApplication::keyboardInputInterval() + 100);
                primeira = false;
                QTest::keyClick(&lista, c);
            }
            EXPECT_EQ(lista.currentText(), caso.escolhido);
            EXPECT_EQ(escolhas.Concluidas, caso.concluidas);
        }
    }

    // The keyboard leaving the list ends the row; an arrow does too.
    QComboBox lista;
    lista.addItems(GrausDeInstrucao());
    Escolhas escolhas(lista);
    QTest::keyClick(&lista, '1');
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&lista, &saida);
    QTest::keyClick(&lista, '3');
    EXPECT_EQ(lista.currentText(), "10 - Grau 10") << "\"3\" alone starts no item";
    QTest::keyClick(&lista, '1');
    QTest::keyClick(&lista, Qt::Key_Down);
    QTest::keyClick(&lista, '3');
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
    ASSERT_TRUE(Ativar(lista));
    Escolhas escolhas(lista);
    lista.setFocus();
    QTest::keyClick(static_cast<QWidget*>(nullptr), 'i');
    EXPECT_EQ(escolhas.Concluidas, 0);
    // The second key goes through the open suggestions, as a clerk's does;
    // the choice is told at once, the suggestions closed before.
    QTest::keyClick(static_cast<QWidget*>(nullptr), '2');
    EXPECT_EQ(lista.currentIndex(), 1);
    EXPECT_EQ(escolhas.Concluidas, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    lista.Limpar();
    QTest::keyClick(static_cast<QWidget*>(nullptr), 'L');
    EXPECT_EQ(lista.currentIndex(), 2);
    QCoreApplication::processEvents();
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

// A key the window system still addresses to a popup that has just closed
// (it tells the program so only a moment later) goes to the field with the
// keyboard, the one the clerk is typing into: not to the list that closed.
TEST(RetornoFoco, TeclaParaUmPopupFechadoVaiAoCampoComOTeclado)
{
    TRetornoFoco::Instalar();
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    auto* lista = new QLineEdit(&janela);
    (new QVBoxLayout(&janela))->addWidget(campo);
    janela.layout()->addWidget(lista);
    ASSERT_TRUE(Ativar(janela));
    QFrame popup(lista, Qt::Popup);
    auto* dentro = new QLineEdit(&popup);
    popup.show();
    popup.hide();
    campo->setFocus();
    QTest::keyClicks(dentro, "76");
    EXPECT_EQ(campo->text(), "76");
    EXPECT_EQ(dentro->text(), "");

    // While it is open the popup keeps its keys.
    popup.show();
    QTest::keyClicks(dentro, "5");
    EXPECT_EQ(dentro->text(), "5");
    popup.hide();
}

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

