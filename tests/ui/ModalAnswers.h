// Answers the message boxes and file dialogs a window opens during a test,
// as a user would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>

// Calls `answer` once for every dialog of the type `Dialog` that comes up as
// the modal window while it lives, and counts them.
template <class Dialog>
class ModalWatch : public QObject {
public:
    explicit ModalWatch(std::function<void(Dialog*)> answer) {
        connect(&m_Timer, &QTimer::timeout, this, [this, answer = std::move(answer)] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog == m_Last) return;
            m_Last = dialog;
            ++count;
            answer(dialog);
        });
        m_Timer.start(5);
    }

    int count = 0;

private:
    QTimer m_Timer;
    Dialog* m_Last = nullptr;
};

// Clicks the button whose text is `button` on every message box that comes
// up while it lives, and keeps the boxes' texts.
class ModalAnswers : public ModalWatch<QMessageBox> {
public:
    explicit ModalAnswers(QString button)
        : ModalWatch([this, button = std::move(button)](QMessageBox* box) {
              texts << box->text();
              details << box->informativeText();
              for (QAbstractButton* candidate : box->buttons())
                  if (candidate->text() == button) {
                      candidate->click();
                      return;
                  }
              box->reject();
          }) {}

    QStringList texts;
    QStringList details;  // the informative texts, in the same order
};

// Types `path` as the name of every file dialog that comes up while it
// lives and accepts it, as the Save button does (the dialog's own accept is
// not public).
class FileDialogAnswer : public ModalWatch<QFileDialog> {
public:
    explicit FileDialogAnswer(const QString& path)
        : ModalWatch([path](QFileDialog* dialog) {
              dialog->selectFile(path);
              static_cast<QDialog*>(dialog)->accept();
          }) {}
};
