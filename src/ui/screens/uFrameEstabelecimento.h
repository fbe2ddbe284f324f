#pragma once
// What the responsible-party and employer frames share: the registration
// (type, number, name), the address, the telephone, and how those fields
// behave while typed.

#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include "uFramePadrao.h"

class QComboBox;
class QGroupBox;
class TComboBoxPesqRef;
class TEdicao;
class TEstabelecimento;
class TMaskEdicao;
class TNegocio;

class TFrameEstabelecimento : public TFramePadrao {
    Q_OBJECT
public:
    TFrameEstabelecimento(const QString& tituloAba, const QString& nomeAba, QWidget* pai = nullptr);

    static inline const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
    static inline const QString MascaraCEI = QStringLiteral("999999999999;0; ");
    static inline const QString MascaraCEP = QStringLiteral("99999-999;0; ");
    // What the name and address fields accept (their rule is the same).
    static inline const QString OrientacaoTexto = QStringLiteral(
        "Use somente letras sem acento (A a Z), números e espaços, sem espaço no início, sem dois espaços "
        "seguidos e sem a mesma letra três vezes seguidas.");

    // 1 CNPJ, 2 CEI, 0 when none is chosen.
    int TipoEscolhido() const;
    void EscolherTipo(int tipo);
    // The digits of "Número:" as a number (0 when empty).
    qint64 NumeroDigitado() const;
    // The mask of the chosen type; a number typed under the other mask is cleared.
    void AplicarMascaraTipo();
    void PreencherUF();

    // What leaving each field does.
    virtual void SairNumero();
    void SairCEP();
    void SairDDD();

    QComboBox* cbTipo = nullptr;
    TMaskEdicao* edNumero = nullptr;
    TEdicao* edRazaoSocial = nullptr;
    TEdicao* edLogradouro = nullptr;
    TEdicao* edBairro = nullptr;
    TEdicao* edCidade = nullptr;
    TComboBoxPesqRef* cbUF = nullptr;
    TMaskEdicao* edCEP = nullptr;
    TEdicao* edDDD = nullptr;
    TEdicao* edTelefone = nullptr;

protected:
    QWidget* Aba() const { return m_aba; }
    // A titled group of captioned rows; a row may hold several fields side by side.
    struct LinhaGrupo {
        QString Legenda;
        QList<QWidget*> Campos;
    };
    QGroupBox* NovoGrupo(const QString& titulo, const QList<LinhaGrupo>& linhas);
    // " Inscrição ": type, number and name.
    QGroupBox* NovoGrupoInscricao();
    // The order in which Tab walks the fields.
    static void OrdemTab(const QList<QWidget*>& campos);
    // The registration, name, address and telephone of the object in the fields.
    void ExibirEstabelecimento(TEstabelecimento& estabelecimento);
    // And back: the object takes what the fields hold.
    void PreencherEstabelecimento(TEstabelecimento& estabelecimento) const;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // A rule of the form, giving the number of its message when it fails (empty
    // when it holds), and the field that takes the focus then.
    using RegraCampo = std::pair<std::function<QString()>, QWidget*>;
    // Checks the rules in order and shows the first failure; false when one failed.
    bool ConferirRegras(const QList<RegraCampo>& regras, bool focar = true);
    // The number of a failed rule of the business object, or empty when it held.
    static QString Falha(const TNegocio& objeto, bool valido);

private:
    QWidget* m_aba = nullptr;
};
