// The file names a drop or a paste offers: local files by their paths;
// addresses of other places are named too, so the intake can refuse them.
#pragma once

#include <QStringList>

class QMimeData;

struct OfferedFiles {
    QStringList paths;     // local files
    QStringList nonLocal;  // anything else offered
};

// From a list of URLs when there is one, else from text with one path or
// file URL a line.
OfferedFiles FilesOffered(const QMimeData& data);
