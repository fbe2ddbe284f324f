/*
 * Defines TAplicacao::Executar, whose body here runs no statements.
 */
#include "uAplicacao.h"

void TAplicacao::Executar()
{
}
