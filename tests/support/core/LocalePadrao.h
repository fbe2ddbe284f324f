#pragma once
// Sets the default locale for a scope: the formatters must not follow it.

#include <QLocale>

class LocalePadrao {
public:
    explicit LocalePadrao(const QLocale& locale) : m_anterior(QLocale()) { QLocale::setDefault(locale); }
    ~LocalePadrao() { QLocale::setDefault(m_anterior); }
    LocalePadrao(const LocalePadrao&) = delete;
    LocalePadrao& operator=(const LocalePadrao&) = delete;

private:
    QLocale m_anterior;
};
