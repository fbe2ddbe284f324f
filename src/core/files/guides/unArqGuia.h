#pragma once
// The processed-guides file's base: its record layouts, the line parser and
// the operations that copy records into the guide objects. The bank's
// returned file is read through it; the termination writer hands it its own
// lines so that the guides of a closing are built from the very text sent.

#include <QString>
#include <memory>

#include "base/unDatas.h"
#include "files/UnArquivo.h"

// The lengths and sequence-number places of the processed-guides file: every
// record is 500 characters with its sequence at 495-500, except the employer
// record, 533 characters with its sequence at 528-533 as the sent file has it.
namespace LayoutGuia {
inline constexpr int TamanhoCurto = 500;
inline constexpr int TamanhoLongo = 533;
inline constexpr int SequenciaCurta = 495;
inline constexpr int SequenciaEmpresa = 528;
inline constexpr int TamanhoSequencia = 6;
inline constexpr int FimDados = 494;  // last position of the data before the sequence
}  // namespace LayoutGuia

class TGuiaEmpresa;
class TGuiaTrabalhador;
class TResponsavel;

// One line cut by the parser. The layouts of all types overlay: a caller
// reads only the fields of the type it sees.
struct TRegistroGuia {
    int Tipo = -1;
    QString Linha;
    // The field at a 1-based position, as the line holds it (no trimming).
    QString Campo(int posicao, int tamanho) const;
};

class TArqGuia : public TArquivo {
public:
    // Kind of the returned processed guides.
    static constexpr int GuiaProcessada = 5;

    // Raises ENegocio "Tipo de Guia não definido." for a kind of 0 or less.
    explicit TArqGuia(int tipoGuia, TDBUtils* conexao = nullptr);
    ~TArqGuia() override;

    void Inicializar() override;
    void Limpar() override;
    // Clears the record-ok and file-ok flags, then records the finding.
    void RegistrarInconsistencia(const QString& conteudo, const QString& registro, int linha, int mensagem,
                                 const QString& tipoInscricaoResponsavel = QString(),
                                 const QString& inscricaoResponsavel = QString(),
                                 const QString& nomeResponsavel = QString(),
                                 const QString& tipoInscricaoEmpresa = QString(),
                                 const QString& inscricaoEmpresa = QString(),
                                 const QString& nomeEmpresa = QString(), const QString& pis = QString(),
                                 const QString& categoria = QString(), const QString& admissao = QString(),
                                 const QString& nomeEmpregado = QString()) override;

    // Cuts a line (index 0-based). A line whose length without its trailing
    // blanks is neither 500 nor 533 records finding 410 and answers false.
    bool LerRegistro(const QString& linha, int indice, TRegistroGuia& registro);

    // Header: the responsible party and the collection date.
    void LerResponsavel(const TRegistroGuia& registro);
    // Employer record: the guide header, keyed by the digitable line of its bar code.
    void CarregarEmpresa(const TRegistroGuia& registro);
    // Worker record: the guide detail (also into its link and termination objects).
    void CarregarTrabalhador(const TRegistroGuia& registro);
    // Amounts record: the twenty amounts and the link's total.
    void CarregarValores(const TRegistroGuia& registro);

    TResponsavel& Responsavel() { return *m_responsavel; }
    TGuiaEmpresa& GuiaEmpresa() { return *m_guiaEmpresa; }
    TGuiaTrabalhador& GuiaTrabalhador() { return *m_guiaTrabalhador; }

    QChar TipoGuia;                        // 'P' for the processed kind
    TDateTime DataRecolhimento = DataNula;  // of the header
    double TotalVinculo = 0;               // of the last amounts record
    bool RegistroValido = true;
    bool ArquivoValido = true;

private:
    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TGuiaEmpresa> m_guiaEmpresa;
    std::unique_ptr<TGuiaTrabalhador> m_guiaTrabalhador;
};
