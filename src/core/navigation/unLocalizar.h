#pragma once
// The register search "Localizar Empresa/Trabalhador" without its window:
// which content the chosen key accepts, the columns of the result list, and
// the search itself, by name or by number, over employers or workers. The
// row chosen is handed back as a ResultadoLocalizar, from which the main
// window selects the node in the navigation tree.

#include <QList>
#include <QString>
#include <QStringList>

#include "base/unDatas.h"

// One row of the search, as the main window needs it to find the node.
struct ResultadoLocalizar {
    int Tipo = 0;                 // 0 employer, 1 worker
    qint16 TipoInscricao = 0;     // employer's registration type
    qint64 Inscricao = 0;         // employer's registration number
    qint64 PIS = 0;               // workers only
    qint16 Categoria = 0;         // workers only
    TDateTime DataAdmissao = DataNula;  // workers only
    bool operator==(const ResultadoLocalizar&) const = default;
};

namespace Localizacao {

// " Chave de Pesquisa ".
enum class TChave { Nome, CNPJ, CEI, PIS };
// "Procurar Por:".
enum class TProcurarPor { Empresa = 0, Trabalhador = 1 };

// What "Conteúdo:" accepts for a key, and what "Procurar Por:" becomes.
struct TRegraConteudo {
    int TamanhoMaximo = 0;
    bool SomenteDigitos = false;
    bool ProcurarPorLivre = true;  // "Procurar Por:" can be changed
    TProcurarPor ProcurarPor = TProcurarPor::Empresa;
};
// A name accepts 115 characters for an employer and 70 for a worker; a CNPJ
// 14 digits and a CEI 12, both over employers; a PIS 11 digits over workers.
TRegraConteudo RegraConteudo(TChave chave, TProcurarPor procurarPor);

// The headers of the result list.
QStringList Colunas(TProcurarPor procurarPor);

struct TLinha {
    QStringList Textos;  // one per column
    ResultadoLocalizar Resultado;
};
struct TPesquisa {
    QString Codigo;  // empty with rows; "0405" no content, "0092" nothing found, "0144" database error
    QList<TLinha> Linhas;
};
// How a name is matched: from its start, or anywhere in it ("contém").
enum class TComparacaoNome { Inicio, Contem };
// Employers by a part of their name (upper-cased) or by their CNPJ or CEI;
// workers by the start of their name, or with Contem by any part of it
// (upper-cased), or by their PIS, one row per employment link. The content
// reaches the SQL only as a quoted literal or as a number; "%" and "_" in a
// name match themselves.
TPesquisa Pesquisar(TChave chave, TProcurarPor procurarPor, const QString& conteudo,
                    TComparacaoNome comparacao = TComparacaoNome::Inicio);

}  // namespace Localizacao
