// The program's Yes/No questions: No is the default and the buttons carry
// the program's own "Yes" and "No" texts.
#pragma once

#include <QString>

class QWidget;

// True when the user answers Yes.
bool AskYesNo(QWidget* parent, const QString& windowTitle, const QString& question);
