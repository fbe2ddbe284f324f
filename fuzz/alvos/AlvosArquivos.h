#pragma once
// Targets of the line files read against the register (see AlvosFuzz.h).
#include <QByteArray>
#include <QList>

namespace AlvosArquivos {
void PrepararFolha();
bool Folha(const QByteArray& entrada);
QList<QByteArray> SementesFolha();

void PrepararCargaSaldo();
bool CargaSaldo(const QByteArray& entrada);
QList<QByteArray> SementesCargaSaldo();

void PrepararRetornoGuia();
bool RetornoGuia(const QByteArray& entrada);
QList<QByteArray> SementesRetornoGuia();
bool CamposGuia(const QByteArray& entrada);
bool ReenvioRejeitado(const QByteArray& entrada);
QList<QByteArray> SementesReenvioRejeitado();

void PrepararChaves();
bool ChaveIdentificacao(const QByteArray& entrada);
QList<QByteArray> SementesChaveIdentificacao();

bool Instituicoes(const QByteArray& entrada);
QList<QByteArray> SementesInstituicoes();

void Encerrar();
}  // namespace AlvosArquivos
