#pragma once
// Splits an SQL script into statements: ";" ends a statement outside quoted
// text and comments; comments are dropped.

#include <QString>
#include <QStringList>

QStringList DividirScript(const QString& script);
