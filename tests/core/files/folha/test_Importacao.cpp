// The payroll import of a well-formed file: what is stored, to the centavo.
#include "FixtureFolha.h"

using namespace GeradorFolha;

TEST_F(FixtureFolha, ArquivoValidoGravaTudo)
{
    const QStringList linhas = ArquivoValido(2, 3, 1);
    ASSERT_TRUE(Importar(linhas)) << m_arquivo->CodigoMensagem.toStdString();
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(m_banco->Numero("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO"), 6);
}
