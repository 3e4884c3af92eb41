/*
 * Checks that FilesOffered splits dropped or pasted data into local file paths and other
 * addresses, whether the data carries URLs or plain lines of text.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "MimeFiles.h"

namespace {

TEST(MimeFiles, LocalFilesFromURLsOrTextLinesAndTheRestNamed) {
    QMimeData urls;
    urls.setUrls(
        {QUrl::fromLocalFile("/d/a.swf"), QUrl("https://example.org/b.swf"), QUrl::fromLocalFile("/d/c d.swf")});
    const OfferedFiles fromUrls = FilesOffered(urls);
    EXPECT_EQ(fromUrls.paths, (QStringList{"/d/a.swf", "/d/c d.swf"}));
    EXPECT_EQ(fromUrls.nonLocal, (QStringList{"https://example.org/b.swf"}));

    QMimeData text;
    text.setText("/d/a.swf\n  file:///d/b%20c.swf \n\nsmb://host/x.swf\n");
    const OfferedFiles fromText = FilesOffered(text);
    EXPECT_EQ(fromText.paths, (QStringList{"/d/a.swf", "/d/b c.swf"}));
    EXPECT_EQ(fromText.nonLocal, (QStringList{"smb://host/x.swf"}));

    EXPECT_TRUE(FilesOffered(QMimeData()).paths.isEmpty());
}

}  // namespace
