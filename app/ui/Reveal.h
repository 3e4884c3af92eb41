// Shows a file in the desktop's file manager.
#pragma once

#include <QString>

// Asks the file manager over D-Bus to select the file; without one that
// answers, opens the folder that holds it.
void RevealFile(const QString& path);
