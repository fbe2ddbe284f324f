#include "navigation/unRegrasPrincipal.h"

#include "business/unApoioRegistro.h"

#include "base/unUtilitarios.h"

namespace {

const TEstadoComando Oculto{false, false, {}};

// A visible command; when it is off, the reason goes with it.
TEstadoComando Visivel(bool habilitado, const QString& motivo = {})
{
    return TEstadoComando{true, habilitado, habilitado ? QString() : motivo};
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

// ---- Why a command is off -------------------------------------------------------------

const QString NaAbaCadastro = QStringLiteral("Disponível na aba Cadastro.");
const QString NaAbaMovimento = QStringLiteral("Disponível na aba Movimento.");
const QString SemFechamento = QStringLiteral("Não há fechamento a retirar aqui.");
const QString SemParticipantes = QStringLiteral("Nenhum vínculo participa do movimento.");

// Why a closed record cannot be altered, and what undoes the closing.
QString MotivoEncerrado(int icone)
{
    const QString retirar =
        QStringLiteral(" Para alterar, retire antes o fechamento (aba Movimento, Editar > Retirar Fechamento).");
    if (icone == IconeArvore::EmpresaEncerrada)
        return QStringLiteral("Todos os vínculos desta empresa estão fechados no movimento.") + retirar;
    if (icone == IconeArvore::VinculoGuiaProcessada)
        return QStringLiteral("A guia deste vínculo já foi processada pela TIRVA.") + retirar;
    return QStringLiteral("Este vínculo está fechado no movimento.") + retirar;
}

QString MotivoMarcar(const TSituacaoSelecao& s)
{
    if (s.Nivel == NivelArvore::Alteracao)
        return QStringLiteral("Alteração cadastral pendente: resolva-a antes na aba Cadastro.");
    if (s.Nivel == NivelArvore::Raiz)
        return QStringLiteral("Nenhum vínculo fora do movimento.");
    if (s.Nivel == NivelArvore::Empresa && !s.TemTrabalhadores)
        return QStringLiteral("Empresa sem trabalhadores.");
    if (s.Icone == IconeArvore::EmpresaEncerrada)
        return QStringLiteral("Todos os vínculos desta empresa já estão fechados.");
    if (Encerrado(s.Icone))
        return QStringLiteral("Este vínculo já está fechado no movimento.");
    return QStringLiteral("Há fechamento a retirar antes de marcar de novo.");
}

void RegrasCadastro(const TSituacaoSelecao& s, TRegrasSelecao& r)
{
    r.PopLocalizar = Visivel(true);
    r.PopAlterar = r.Alterar;
    r.PopExcluir = r.Excluir;
    switch (s.Nivel) {
    case NivelArvore::Raiz:
        r.PopNovo = Visivel(true);
        r.PopNovoEmpresa = Visivel(true);
        r.Frame = TComandosFrame{true, false, true, false, {}};  // "&Nova Empresa" as Novo
        break;
    case NivelArvore::Empresa: {
        const bool encerrada = s.Icone == IconeArvore::EmpresaEncerrada;
        r.PopNovo = Visivel(true);
        r.PopNovoTrabalhador = Visivel(true);
        r.Frame = TComandosFrame{!encerrada, true, true, false, encerrada ? MotivoEncerrado(s.Icone) : QString()};
        break;
    }
    default: {
        const bool fechado =
            s.Icone == IconeArvore::VinculoFechado || s.Icone == IconeArvore::VinculoGuiaProcessada;
        r.PopNovo = Visivel(false, QStringLiteral("Selecione uma empresa para incluir um trabalhador."));
        r.PopImprimirGuia =
            Visivel(s.Icone == IconeArvore::VinculoGuiaProcessada,
                    QStringLiteral("Só há guia para imprimir depois que a TIRVA a processa."));
        r.Frame = TComandosFrame{!fechado, true, false, !fechado, fechado ? MotivoEncerrado(s.Icone) : QString()};
        break;
    }
    }
    // The movement commands live on the other tab.
    r.EdMarcar = Visivel(false, NaAbaMovimento);
    r.EdDesmarcar = Visivel(false, NaAbaMovimento);
    r.EdRetirar = Visivel(false, NaAbaMovimento);
    r.EdSimulacao = Visivel(false, NaAbaMovimento);
}

void RegrasMovimento(const TSituacaoSelecao& s, TRegrasSelecao& r)
{
    const bool alteracao = s.Nivel == NivelArvore::Alteracao;
    const QString motivoMarcar = MotivoMarcar(s);
    if (s.Nivel == NivelArvore::Raiz) {
        r.PopMarcar = Visivel(s.AlgumLivre, motivoMarcar);
        r.PopDesmarcar = s.AlgumParticipando ? Visivel(true) : Oculto;
        r.PopRetirar = Visivel(s.AlgumFechado, SemFechamento);
        r.PopSimulacao = Visivel(s.AlgumParticipando, SemParticipantes);
        r.PopLocalizar = Visivel(true);

        r.EdMarcar = Visivel(s.AlgumLivre, motivoMarcar);
        r.EdDesmarcar = Visivel(s.AlgumParticipando, SemParticipantes);
        r.EdRetirar = Visivel(s.AlgumFechado, SemFechamento);
        r.EdSimulacao = r.PopSimulacao;
        return;
    }

    const bool empresa = s.Nivel == NivelArvore::Empresa;
    if (Participando(s.Icone)) {
        r.PopDesmarcar = Visivel(true);
        r.PopRetirar = Visivel(empresa && s.AlgumFechado, SemFechamento);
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
        r.PopMarcar = Visivel(marcar, motivoMarcar);
        r.PopRetirar = Visivel(retirar, SemFechamento);
        r.PopLocalizar = Visivel(!alteracao, QStringLiteral("Selecione um trabalhador ou uma empresa."));
    }

    // "&Editar": one of mark and unmark, by whether the node takes part. A
    // link whose guide was processed is closed too: its closing can be
    // removed and it cannot be marked, as in the pop-up.
    const bool retirar = empresa ? s.AlgumFechado
                                 : s.Icone == IconeArvore::VinculoFechado
                                       || s.Icone == IconeArvore::VinculoGuiaProcessada;
    r.EdRetirar = Visivel(retirar, SemFechamento);
    if (Participando(s.Icone)) {
        r.EdDesmarcar = Visivel(true);
        r.EdSimulacao = Visivel(true);
    } else {
        // A pending change has no movement state of its own to mark, nor has
        // an employer without links.
        r.EdMarcar = Visivel(!retirar && !alteracao && (!empresa || s.TemTrabalhadores), motivoMarcar);
        r.EdSimulacao = Visivel(false, QStringLiteral("Só se simula o que participa do movimento."));
    }

    if (empresa) {
        r.Frame = TComandosFrame{};  // the employer is only shown here
    } else {
        const bool fechado =
            s.Icone == IconeArvore::VinculoFechado || s.Icone == IconeArvore::VinculoGuiaProcessada;
        r.Frame = TComandosFrame{false, false, !fechado, false, fechado ? MotivoEncerrado(s.Icone) : QString()};
    }
}

}  // namespace

TRegrasSelecao CalcularRegras(const TSituacaoSelecao& s)
{
    TRegrasSelecao r;
    if (s.Nivel == NivelArvore::Nenhum)
        return r;

    const bool cadastro = s.Aba == TAbaPrincipal::Cadastro;
    r.Novo = Visivel(cadastro, NaAbaCadastro);
    r.Empresa = Visivel(cadastro && s.Nivel == NivelArvore::Raiz,
                        cadastro ? QStringLiteral("Selecione o responsável (o primeiro nome da árvore).")
                                 : NaAbaCadastro);
    r.Trabalhador = Visivel(cadastro && s.Nivel == NivelArvore::Empresa,
                            cadastro ? QStringLiteral("Selecione a empresa do trabalhador.") : NaAbaCadastro);
    // A pending change has no frame of its own to alter or delete.
    QString motivoAlterar = NaAbaCadastro;
    if (cadastro)
        motivoAlterar = Encerrado(s.Icone) ? MotivoEncerrado(s.Icone)
                                           : QStringLiteral("Selecione o trabalhador da alteração cadastral.");
    r.Alterar = Visivel(cadastro && s.Nivel <= NivelArvore::Vinculo && !Encerrado(s.Icone), motivoAlterar);
    r.Excluir = Visivel(cadastro && (s.Nivel == NivelArvore::Empresa || s.Nivel == NivelArvore::Vinculo),
                        !cadastro                         ? NaAbaCadastro
                        : s.Nivel == NivelArvore::Raiz ? QStringLiteral("O responsável não pode ser excluído.")
                                                          : QStringLiteral("Selecione uma empresa ou um trabalhador."));

    if (cadastro)
        RegrasCadastro(s, r);
    else
        RegrasMovimento(s, r);
    return r;
}

QString InscricaoLegivel(int tipo, qint64 inscricao)
{
    return Registro::InscricaoLegivel(tipo, inscricao);
}

QString DescricaoNo(const TArvore& arvore, int no)
{
    const EntradaArvore* e = arvore.EntradaDoNo(no);
    if (!e)
        return {};
    const QString inscricao = InscricaoLegivel(e->TipoInscricao, e->Inscricao);
    switch (NivelNo(arvore, no)) {
    case NivelArvore::Raiz: return e->Texto + QStringLiteral(" - responsável, ") + inscricao;
    case NivelArvore::Empresa: return e->Texto + QStringLiteral(" - ") + inscricao;
    case NivelArvore::Alteracao:
        return QStringLiteral("Alteração cadastral pendente: a TIRVA informa o nome ") + e->Texto;
    default: break;
    }
    TUtilitarios& u = Utilitarios();
    const EntradaArvore* empresa = arvore.EntradaDoNo(e->Pai);
    return e->Texto + QStringLiteral(" - PIS ") + u.FormatarPIS(u.ZerosEsquerda(QString::number(e->PIS), 11))
           + QStringLiteral(" - admissão ") + u.DataParaTexto(e->DataAdmissao) + QStringLiteral(" - ")
           + (empresa ? empresa->Texto + QStringLiteral(", ") : QString()) + inscricao;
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
