#include "unRegrasPrincipal.h"

namespace {

constexpr TEstadoComando Oculto{false, false};

TEstadoComando Visivel(bool habilitado)
{
    return TEstadoComando{true, habilitado};
}

bool Encerrado(int icone)
{
    return icone == IconeArvore::VinculoFechado || icone == IconeArvore::EmpresaEncerrada
           || icone == IconeArvore::VinculoGuiaProcessada;
}

bool Participando(int icone)
{
    return icone == IconeArvore::EmpresaParticipando || icone == IconeArvore::VinculoParticipando;
}

void RegrasCadastro(const TSituacaoSelecao& s, TRegrasSelecao& r)
{
    r.PopLocalizar = Visivel(true);
    r.PopAlterar = Visivel(r.Alterar);
    r.PopExcluir = Visivel(r.Excluir);
    switch (s.Nivel) {
    case NivelArvore::Raiz:
        r.PopNovo = Visivel(true);
        r.PopNovoEmpresa = Visivel(true);
        r.Frame = TComandosFrame{true, false, true, false};  // "&Nova Empresa" as Novo
        break;
    case NivelArvore::Empresa:
        r.PopNovo = Visivel(true);
        r.PopNovoTrabalhador = Visivel(true);
        r.Frame = TComandosFrame{s.Icone != IconeArvore::EmpresaEncerrada, true, true, false};
        break;
    default: {
        const bool fechado =
            s.Icone == IconeArvore::VinculoFechado || s.Icone == IconeArvore::VinculoGuiaProcessada;
        r.PopNovo = Visivel(false);
        r.PopImprimirGuia = Visivel(s.Icone == IconeArvore::VinculoGuiaProcessada);
        r.Frame = TComandosFrame{!fechado, true, false, !fechado};
        break;
    }
    }
}

void RegrasMovimento(const TSituacaoSelecao& s, TRegrasSelecao& r)
{
    const bool alteracao = s.Nivel == NivelArvore::Alteracao;
    if (s.Nivel == NivelArvore::Raiz) {
        r.PopMarcar = Visivel(s.AlgumLivre);
        r.PopDesmarcar = s.AlgumParticipando ? Visivel(true) : Oculto;
        r.PopRetirar = Visivel(s.AlgumFechado);
        r.PopSimulacao = Visivel(s.AlgumParticipando);
        r.PopLocalizar = Visivel(true);

        r.EdMarcar = Visivel(s.AlgumLivre);
        r.EdDesmarcar = Visivel(s.AlgumParticipando);
        r.EdRetirar = Visivel(s.AlgumFechado);
        return;
    }

    const bool empresa = s.Nivel == NivelArvore::Empresa;
    if (Participando(s.Icone)) {
        r.PopDesmarcar = Visivel(true);
        r.PopRetirar = Visivel(empresa && s.AlgumFechado);
        r.PopSimulacao = Visivel(true);
        r.PopLocalizar = Visivel(true);
    } else {
        bool marcar = false;
        bool retirar = false;
        if (Encerrado(s.Icone)) {
            retirar = true;
        } else if (empresa) {
            marcar = s.TemTrabalhadores;
            retirar = s.AlgumFechado;
        } else if (!alteracao) {
            marcar = true;  // a link in state 0
        }
        r.PopMarcar = Visivel(marcar);
        r.PopRetirar = Visivel(retirar);
        r.PopLocalizar = Visivel(!alteracao);
    }

    // "&Editar": one of mark and unmark, by whether the node takes part. A
    // link whose guide was processed is closed too: its closing can be
    // removed and it cannot be marked, as in the pop-up.
    const bool retirar = empresa ? s.AlgumFechado
                                 : s.Icone == IconeArvore::VinculoFechado
                                       || s.Icone == IconeArvore::VinculoGuiaProcessada;
    r.EdRetirar = Visivel(retirar);
    if (Participando(s.Icone)) {
        r.EdDesmarcar = Visivel(true);
    } else {
        // A pending change has no movement state of its own to mark, nor has
        // an employer without links.
        r.EdMarcar = Visivel(!retirar && !alteracao && (!empresa || s.TemTrabalhadores));
    }

    if (empresa) {
        r.Frame = TComandosFrame{};  // the employer is only shown here
    } else {
        const bool fechado =
            s.Icone == IconeArvore::VinculoFechado || s.Icone == IconeArvore::VinculoGuiaProcessada;
        r.Frame = TComandosFrame{false, false, !fechado, false};
    }
}

}  // namespace

TRegrasSelecao CalcularRegras(const TSituacaoSelecao& s)
{
    TRegrasSelecao r;
    if (s.Nivel == NivelArvore::Nenhum)
        return r;

    const bool cadastro = s.Aba == TAbaPrincipal::Cadastro;
    r.Novo = cadastro;
    r.Empresa = cadastro && s.Nivel == NivelArvore::Raiz;
    r.Trabalhador = cadastro && s.Nivel == NivelArvore::Empresa;
    // A pending change has no frame of its own to alter or delete.
    r.Alterar = cadastro && s.Nivel <= NivelArvore::Vinculo && !Encerrado(s.Icone);
    r.Excluir = cadastro && (s.Nivel == NivelArvore::Empresa || s.Nivel == NivelArvore::Vinculo);

    if (cadastro)
        RegrasCadastro(s, r);
    else
        RegrasMovimento(s, r);
    return r;
}

int NivelNo(const TArvore& arvore, int no)
{
    const EntradaArvore* entrada = arvore.EntradaDoNo(no);
    if (!entrada)
        return NivelArvore::Nenhum;
    if (entrada->Pai == 0)
        return NivelArvore::Raiz;
    if (entrada->Tipo == QLatin1String("F"))
        return NivelArvore::Vinculo;
    if (entrada->Tipo == QLatin1String("C"))
        return NivelArvore::Alteracao;
    return NivelArvore::Empresa;
}

TSituacaoSelecao SituacaoSelecao(const TArvore& arvore, int no, TAbaPrincipal aba)
{
    TSituacaoSelecao s;
    s.Aba = aba;
    s.Nivel = NivelNo(arvore, no);
    if (s.Nivel == NivelArvore::Nenhum)
        return s;
    s.Icone = arvore.EntradaDoNo(no)->Icone;
    if (s.Nivel == NivelArvore::Raiz) {
        s.AlgumLivre = arvore.ContarEstados({0}, true) > 0;
        s.AlgumParticipando = arvore.ContarEstados({1}, true) > 0;
        s.AlgumFechado = arvore.ContarEstados({2, 3}, true) > 0;
    } else if (s.Nivel == NivelArvore::Empresa) {
        s.AlgumLivre = arvore.ContarEstadosEmpresa(no, {0}) > 0;
        s.AlgumParticipando = arvore.ContarEstadosEmpresa(no, {1}) > 0;
        s.AlgumFechado = arvore.ContarEstadosEmpresa(no, {2, 3}) > 0;
        s.TemTrabalhadores = arvore.ContarTrabalhadores(no) > 0;
    }
    return s;
}
