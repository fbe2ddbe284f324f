// The main window's ways to a node found elsewhere: the register search
// ("&Localizar") and the complementary data of a link (the movement
// opening's "Deseja Incluir Complemento Saldo?").

#include "business/unNegocioVinculo.h"
#include "uLocalizar.h"
#include "uPrincipal.h"

namespace {

// The node of the search's result; 0 when the tree has none.
int NoDoResultado(const ResultadoLocalizar& achado)
{
    if (achado.TipoInscricao <= 0 || achado.Inscricao <= 0)
        return 0;
    TArvore& arvore = Arvore();
    if (achado.Tipo == 1) {
        return arvore.LocalizarVinculo(achado.TipoInscricao, achado.Inscricao, achado.PIS, achado.Categoria,
                                       achado.DataAdmissao, QStringLiteral("F"))
                   ? arvore.Atual().No
                   : 0;
    }
    if (arvore.LocalizarEmpresa(achado.Inscricao))
        return arvore.Atual().No;
    // A responsible party that employs nobody has only the root.
    const EntradaArvore* raiz = arvore.EntradaDoNo(arvore.NoRaiz());
    if (raiz && raiz->TipoInscricao == achado.TipoInscricao && raiz->Inscricao == achado.Inscricao)
        return raiz->No;
    return 0;
}

}  // namespace

void TfrmPrincipal::Localizar()
{
    if (m_bloqueada)
        return;
    // The window stays locked while the search is open, however it ends.
    struct TDesbloqueio {
        TfrmPrincipal& janela;
        ~TDesbloqueio() { janela.Bloquear(true); }
    };
    std::optional<ResultadoLocalizar> achado;
    Bloquear(false);
    {
        TDesbloqueio desbloqueio{*this};
        achado = LocalizarCadastro(this);
    }
    if (!achado)
        return;
    if (const int no = NoDoResultado(*achado))
        SelecionarNo(no, true);
}

bool TfrmPrincipal::AbrirDadosComplementares(const TChaveVinculo& chave)
{
    if (!Arvore().LocalizarVinculo(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, chave.Admissao,
                                   QStringLiteral("F")))
        return false;
    const int no = Arvore().Atual().No;
    MudarAba(TAbaPrincipal::Movimento);
    SelecionarNo(no, true);
    // Selecting the node the tree already shows does not show it again.
    if (!Painel().EstaVisivel(TFrameDireito::DadosComplementares))
        MostrarSelecao();
    return Painel().EstaVisivel(TFrameDireito::DadosComplementares);
}
