#pragma once
// The bank's rejection notice: what comes back instead of a processed-guides
// file when the bank refused a file or a resend request. Lines of 500
// characters: a header (0), one record per refused guide (1) with its
// rejection code, and a trailer (9) with their count. Format problems are
// finding 385 (113 and 135 for a wrong record type or order); each known
// rejection code records its own message.

#include <QStringList>

#include "files/UnArquivo.h"

class TProgresso;

class TArqReeenvioRejeitado : public TArquivo {
public:
    // `tipoArquivo`: the caller's file kind, under which the findings go.
    TArqReeenvioRejeitado(int tipoArquivo, TDBUtils* conexao = nullptr);

    void Inicializar() override {}
    void Limpar() override {}

    // Reads Linhas: structure, identification, records, then the rejections,
    // each pass only when the one before succeeded. The rejections are all
    // or nothing: an unknown code leaves none of them. True when the notice
    // is well formed and every rejection code is known; CodigoMensagem then
    // holds the message of the first rejection (empty when nothing was refused).
    bool Processar(TProgresso& progresso);

    // The message number of a rejection code ("01" ... "16"); 0 when unknown.
    static int MensagemRecusa(const QString& codigo);

    QString Identificador;  // the request's control number, from the header
    int Rejeicoes = 0;      // guides refused by the notice

private:
    bool ValidarEstrutura();
    bool ValidarIdentificacao();
    bool ValidarRegistros(TProgresso& progresso);
    bool GravarRejeicoes();
    void SalvarCopia() const;
    // Records a finding at line `indice` (0-based; -1 for none), with the
    // header's responsible party and, for a guide record, its employer.
    void Registrar(int mensagem, int indice, const QString& conteudo) override;
    QString Tipo(int indice) const { return Linhas[indice].left(1); }
};
