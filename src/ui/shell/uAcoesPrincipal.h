#pragma once
// The commands of the main window, each named once by an identifier: a
// misspelt one does not build. The table in uPrincipal.cpp gives every
// command its caption, shortcut, menu, handler and enabling rule, and the
// menus, the tool bar and the tree's pop-up are made from it.

#include <QKeyCombination>
#include <QStyle>

class TfrmPrincipal;
struct TEstadoComando;
struct TRegrasSelecao;

enum class TAcao {
    // "&Arquivo"
    NovaEmpresa,
    NovoTrabalhador,
    Alterar,
    Excluir,
    ImportarFolha,
    Sair,
    // "&Editar"
    Marcar,
    Desmarcar,
    Retirar,
    Simulacao,
    Localizar,
    // "E&xibir"
    Atualizar,
    ArquivosEnviados,
    SaldoRescisorio,
    ReenvioRejeitado,
    // "&Relatórios"
    RelEmpresa,
    RelTrabalhador,
    RelAlteracao,
    IncFolha,
    IncFechamento,
    IncSaldo,
    IncGuias,
    RelOcorrenciaSaldo,
    RelOcorrenciaChave,
    RelGuias,
    // "&Ferramentas"
    CargaGuias,
    CargaSaldo,
    CargaOcorrencia,
    CargaIndices,
    CargaInstituicao,
    SolicitarSaldo,
    SolicitarReenvio,
    Backup,
    Restaurar,
    RestaurarAntigo,
    CertificadoDigital,
    CertificadoDemonstracao,
    // "Rece&ber Arquivos"
    Receber,
    // "A&juda"
    Ajuda,
    Site,
    Sobre,
    // The tree's pop-up
    PopNovoEmpresa,
    PopNovoTrabalhador,
    PopAlterar,
    PopExcluir,
    PopImprimirGuia,
    PopMarcar,
    PopDesmarcar,
    PopRetirar,
    PopSimulacao,
    PopLocalizar,
    Quantidade
};
constexpr int QuantidadeAcoes = static_cast<int>(TAcao::Quantidade);

// The menus, parents before their sub-menus; the tree's pop-up last.
enum class TMenu {
    Arquivo,
    Novo,
    Editar,
    Exibir,
    Relatorios,
    RelCadastro,
    RelInconsistencia,
    Ferramentas,
    Carga,
    Solicitar,
    Demonstracao,
    Receber,
    Ajuda,
    Popup,
    PopupNovo,
    Quantidade  // also: "no menu" (the menu bar itself, or no drop-down)
};
constexpr int QuantidadeMenus = static_cast<int>(TMenu::Quantidade);

// When a command can work at all, beside its rule: the editing commands only
// when the frame that carries them edits.
enum class TOferta { Sempre, FrameEmpresa, FrameTrabalhador, FrameDoNivel, Oculta };

using TRegraAcao = TEstadoComando (*)(const TRegrasSelecao&);

struct TDefinicaoAcao {
    TAcao Id;
    const char* Nome;  // object name
    const char* Legenda;
    QKeyCombination Atalho;  // Qt::Key_unknown: none
    TMenu Menu;
    bool SeparadorAntes;
    void (*Executar)(TfrmPrincipal&);
    TRegraAcao Regra;  // nullptr: follows only the window's lock
    TOferta Oferta;
};

struct TDefinicaoMenu {
    TMenu Id;
    TMenu Pai;  // TMenu::Quantidade: on the menu bar (or the pop-up itself)
    const char* Nome;
    const char* NomeAcao;  // object name of the menu's own item, or nullptr
    const char* Legenda;
    TRegraAcao Regra;
};

// A tool button runs a command or drops a menu down; no name: a separator.
struct TDefinicaoBotao {
    const char* Nome;
    const char* Legenda;
    QStyle::StandardPixmap Figura;
    TAcao Acao;  // TAcao::Quantidade: none
    TMenu Menu;  // TMenu::Quantidade: none
};

// Each table lists every identifier once, in the order of the enumeration.
template <class TTabela, class TId>
constexpr bool TabelaEmOrdem(const TTabela& tabela, TId)
{
    int i = 0;
    for (const auto& linha : tabela)
        if (static_cast<int>(linha.Id) != i++)
            return false;
    return i == static_cast<int>(TId::Quantidade);
}
