// The user-visible texts of the window, from the program's string table.
#pragma once

#include <QString>
#include <string>

#include "LocalizedStrings.h"

inline QString Text(const char* key) { return QString::fromStdString(LocalizedString(key)); }

// The text of `key` with its "%@" places filled in order.
inline QString Text(const char* key, std::initializer_list<QString> arguments) {
    std::string text = LocalizedString(key);
    for (const QString& argument : arguments) text = FormatString(text, argument.toStdString());
    return QString::fromStdString(text);
}
