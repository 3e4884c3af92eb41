// Answers the message boxes a window opens during a test, as a user would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Clicks the button whose text is `button` on every message box that comes
// up while it lives, and counts the boxes.
class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(QString button) : m_Button(std::move(button)) {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == m_Last) return;
            m_Last = box;
            ++count;
            texts << box->text();
            details << box->informativeText();
            for (QAbstractButton* candidate : box->buttons())
                if (candidate->text() == m_Button) {
                    candidate->click();
                    return;
                }
            box->reject();
        });
        m_Timer.start(5);
    }

    int count = 0;
    QStringList texts;
    QStringList details;  // the informative texts, in the same order

private:
    QString m_Button;
    QTimer m_Timer;
    QMessageBox* m_Last = nullptr;
};
