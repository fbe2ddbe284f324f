#pragma once
// Targets whose reader needs no database (see AlvosFuzz.h).
#include <QByteArray>
#include <QList>

namespace AlvosTexto {
bool LinhaDigitavel(const QByteArray& entrada);
QList<QByteArray> SementesLinhaDigitavel();
bool Configuracao(const QByteArray& entrada);
QList<QByteArray> SementesConfiguracao();
bool InsercoesBackup(const QByteArray& entrada);
QList<QByteArray> SementesInsercoesBackup();
bool ConfServidor(const QByteArray& entrada);
QList<QByteArray> SementesConfServidor();
}  // namespace AlvosTexto
