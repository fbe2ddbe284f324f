#include "persistence/unAcessoBanco.h"

#include <QFileInfo>

#include "base/unContaEscritorio.h"
#include "base/unErros.h"
#include "base/unMensagem.h"
#include "base/unSistema.h"
#include "base/unUtilitarios.h"
#include "persistence/unFBUtils.h"

namespace AcessoBanco {

namespace {

QString SemConta(const QString& arquivoBanco)
{
    return QStringLiteral("Falta a conta do escritório no servidor: defina ISC_USER e ISC_PASSWORD, ou entre uma vez "
                          "pelo programa nesta estação (a senha fica em %1).")
        .arg(ContaEscritorio::ArquivoConta(arquivoBanco));
}

// What the clerk typed and the server accepted is kept for the next start;
// a desk that cannot keep it only asks again then.
void Guardar(const QString& arquivoBanco, const TContaEscritorio& conta)
{
    QString erro;
    if (!ContaEscritorio::GravarArquivo(ContaEscritorio::ArquivoConta(arquivoBanco), conta, erro))
        Utilitarios().RegistrarErro(erro, QStringLiteral("EErro"));
}

}  // namespace

bool ContaRecusada(const QString& mensagemMotor)
{
    return mensagemMotor.contains(QLatin1String("user name and password are not defined"), Qt::CaseInsensitive);
}

bool Conectar(TIbxUtils& conexao, const QString& arquivoBanco, bool perguntar)
{
    if (!ContaEscritorio::CaminhoServidor(conexao.DatabasePath)) {
        conexao.Account = QString::fromLatin1(ContaBanco);
        conexao.Password = QString::fromLatin1(SenhaBanco);
        conexao.Connect();
        return true;
    }
    TContaEscritorio conta = ContaEscritorio::Encontrar(arquivoBanco);
    QString aviso = QStringLiteral("Informe o usuário e a senha da conta do escritório neste servidor.");
    bool digitada = false;
    for (;;) {
        if (!conta.Completa()) {
            if (!perguntar)
                throw EBancoDados(SemConta(arquivoBanco));
            TPedidoConta pedido{conexao.DatabasePath, aviso, conta.Usuario, QString()};
            if (!Apresentador().PedirConta(pedido))
                return false;
            conta = {pedido.Usuario.trimmed(), pedido.Senha};
            aviso = QStringLiteral("Informe o usuário e a senha: nenhum dos dois pode ficar em branco.");
            digitada = true;
            continue;
        }
        conexao.Account = conta.Usuario;
        conexao.Password = conta.Senha;
        try {
            conexao.Connect();
            break;
        } catch (const EBancoDados& erro) {
            if (!perguntar || !ContaRecusada(erro.Mensagem()))
                throw;
        }
        aviso = QStringLiteral("O servidor recusou o usuário ou a senha. Confira e digite de novo.");
        conta.Senha.clear();
    }
    if (digitada)
        Guardar(arquivoBanco, conta);
    return true;
}

void ConectarComo(TIbxUtils& conexao, const TIbxUtils& primeira)
{
    conexao.DatabasePath = primeira.DatabasePath;
    conexao.Account = primeira.Account;
    conexao.Password = primeira.Password;
    conexao.Connect();
}

TDestino DestinoFerramenta(const QString& caminho)
{
    if (ContaEscritorio::CaminhoServidor(caminho))
        return {caminho, Sistema::ArquivoBanco()};
    const QString banco = QFileInfo(caminho).absoluteFilePath();
    const ContaEscritorio::TPonteiro ponteiro = ContaEscritorio::LerPonteiro(banco);
    if (!ponteiro.Caminho.isEmpty())
        return {ponteiro.Caminho, banco};
    return {caminho, banco};
}

}  // namespace AcessoBanco
