// The save panel of the program's exports: a name typed without an
// extension gets the panel's own (".swf" for a movie, ".txt" for a log).
#pragma once

#include <QString>

class QWidget;

// The path chosen, or an empty string when the panel was cancelled.
// `proposed` is the name (or path) offered, `extension` has no dot.
QString AskSavePath(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                    const QString& extension);
