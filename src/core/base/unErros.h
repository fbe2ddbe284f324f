#pragma once
// Error classes of the system. Database errors raise EBancoDados; misuse of a
// business object raises ENegocio. The global error handler logs the class name.

#include <QString>
#include <stdexcept>

class EErro : public std::runtime_error {
public:
    explicit EErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString& Mensagem() const { return m_mensagem; }
    virtual QString NomeClasse() const { return QStringLiteral("EErro"); }

private:
    QString m_mensagem;
};

// The message number left when a database operation failed (its cause is in
// LogErro.log): by every business object, and by the transaction helpers.
inline const QString CodigoErroBanco = QStringLiteral("0144");

class EBancoDados : public EErro {
public:
    using EErro::EErro;
    QString NomeClasse() const override { return QStringLiteral("EBancoDados"); }
};

class ENegocio : public EErro {
public:
    using EErro::EErro;
    QString NomeClasse() const override { return QStringLiteral("ENegocio"); }
};
