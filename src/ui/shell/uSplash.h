#pragma once
// The small window shown while the main window prepares itself: the name of
// the system and one line saying what is being done.

#include <QLabel>
#include <QWidget>

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* pai = nullptr);

    // Changes the line and paints it at once (the caller keeps the thread busy).
    void DefinirMensagem(const QString& texto);
    QString Mensagem() const { return m_mensagem->text(); }

private:
    QLabel* m_mensagem;
};
