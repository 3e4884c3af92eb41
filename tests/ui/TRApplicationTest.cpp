/*
 * Tests TRApplication's help. helpURL must name a local file that exists. openHelp is driven with
 * an opener lambda that counts its calls and answers as each case says. ModalAnswers, given the OK
 * button's text, counts the messages shown and keeps their texts and details, so each case can
 * check whether a message appeared and what it said.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "ModalAnswers.h"
#include "TRApplication.h"
#include "TempFolder.h"
#include "UiText.h"

namespace {

TEST(TRApplication, HelpIsAPageShippedWithTheProgram) {
    const QUrl help = TRApplication::helpURL();
    ASSERT_TRUE(help.isLocalFile());
    EXPECT_TRUE(QFileInfo(help.toLocalFile()).isFile()) << help.toLocalFile().toStdString();
}

// When no browser takes the guide, or the guide is missing, a message names
// the page's path; a browser that takes it shows nothing more.
TEST(TRApplication, HelpThatCannotBeOpenedSaysWhereTheGuideLies) {
    TempFolder folder;
    // Only index.html is written; gone.html is never created, so it serves as the missing guide.
    const QString present = QString::fromStdString((folder / "index.html").string());
    QFile page(present);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const QString missing = QString::fromStdString((folder / "gone.html").string());

    struct Case {
        QString path;
        bool browserTakesIt;
        int opened;            // calls of the opener
        const char* titleKey;  // of the message, none when no message
    };
    const Case cases[] = {
        {present, true, 1, nullptr},
        {present, false, 1, "HelpNotOpenedTitle"},
        {missing, true, 0, "HelpMissingTitle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleKey ? c.titleKey : "opened");
        int opened = 0;
        QUrl asked;
        // The opener records the URL it was asked for and returns the case's answer, in place of a
        // browser.
        const auto opener = [&](const QUrl& url) {
            ++opened;
            asked = url;
            return c.browserTakesIt;
        };
        ModalAnswers answers(Text("OKButton"));
        const bool shown = TRApplication::openHelp(QUrl::fromLocalFile(c.path), opener, nullptr);
        EXPECT_EQ(shown, c.titleKey == nullptr);
        EXPECT_EQ(opened, c.opened);
        // For a missing file the opener is never called, so the asked URL is checked only when it
        // was.
        if (opened > 0) {
            EXPECT_EQ(asked, QUrl::fromLocalFile(c.path));
        }
        if (c.titleKey == nullptr) {
            EXPECT_EQ(answers.count, 0);
            continue;
        }
        ASSERT_EQ(answers.count, 1);
        EXPECT_EQ(answers.texts.first(), Text(c.titleKey));
        // The details must contain the path, so the user can find the guide without the browser.
        EXPECT_TRUE(answers.details.first().contains(c.path)) << answers.details.first().toStdString();
    }
}

}  // namespace
