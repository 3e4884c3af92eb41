/*
 * Asks a modal question with No and Yes in the program's own words, No as the default, and returns
 * true only when Yes closes it.
 */
#include "YesNoQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include "UiText.h"

bool AskYesNo(QWidget* parent, const QString& windowTitle, const QString& question) {
    QMessageBox ask(QMessageBox::Question, windowTitle, question, QMessageBox::No | QMessageBox::Yes, parent);
    ask.button(QMessageBox::No)->setText(Text("NoButton"));
    ask.button(QMessageBox::Yes)->setText(Text("YesButton"));
    ask.setDefaultButton(QMessageBox::No);
    return ask.exec() == QMessageBox::Yes;
}
