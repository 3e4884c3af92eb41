/*
 * Splits what a drop or paste carries into local paths and other names, taking the URL list when
 * there is one and otherwise the text line by line.
 */
#include "MimeFiles.h"

#include <QMimeData>
#include <QUrl>

namespace {

void Offer(const QUrl& url, const QString& original, OfferedFiles& offered) {
    if (url.isLocalFile())
        offered.paths << url.toLocalFile();
    else
        offered.nonLocal << original;
}

}  // namespace

OfferedFiles FilesOffered(const QMimeData& data) {
    OfferedFiles offered;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) Offer(url, url.toString(), offered);
        return offered;
    }
    if (!data.hasText()) return offered;
    for (const QString& line : data.text().split('\n', Qt::SkipEmptyParts)) {
        const QString name = line.trimmed();
        if (name.isEmpty()) continue;
        // A bare absolute path is taken as it stands; anything else counts as local only when it
        // parses as a file URL, and otherwise its text as written is reported.
        if (name.startsWith('/'))
            offered.paths << name;
        else
            Offer(QUrl(name), name, offered);
    }
    return offered;
}
