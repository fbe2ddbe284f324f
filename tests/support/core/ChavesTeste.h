#pragma once
// An identification-key occurrence file for tests: a header of a file the
// bank accepted (state 1), one employer and two workers (the first with its
// key, the second refused with message 0101), 500 characters a line, every
// field where the bank writes it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ChavesTeste {

// The file identification of Valido(): 20 digits, past what 64 bits hold.
inline const QString Identificacao = QStringLiteral("98765432109876543210");

// A record: the fields at their 1-based positions over blanks, the
// five-digit line number at 496-500.
QString Registro(const QList<QPair<int, QString>>& campos, int numero);
// The text at a 1-based position replaced.
QString Trocar(QString linha, int posicao, const QString& texto);

QString Cabecalho(const QString& identificacao = Identificacao);
QString Empresa(int numero);
QString Trabalhador(int numero, const QString& pis, const QString& nome, const QString& chave,
                    const QString& mensagem = QStringLiteral("0000"));
QStringList Valido(const QString& identificacao = Identificacao);

// Windows-1252, CR LF after every line.
QByteArray Bytes(const QStringList& linhas);

}  // namespace ChavesTeste
