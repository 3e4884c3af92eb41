/*
 * Tests PreferencesSheet. Preferences come back from the sheet unchanged, and the refining check
 * box is indented and disabled with its parent. A suffix that could leave the folder is refused
 * with a message. The remembered filter answer can be forgotten, and a failed restore of defaults
 * reports an error.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ModalAnswers.h"
#include "PreferencesSheet.h"
#include "UiText.h"

namespace {

TEST(PreferencesSheet, ValuesComeBackAsTheyWereGiven) {
    PreferencesSheet sheet(nullptr);
    // Equality is checked on the whole struct, so a field the sheet drops or mixes up makes the
    // comparison fail.
    const Preferences given{"-web", true, false, true, true, false, 2, 5, true};
    sheet.setPreferences(given);
    EXPECT_EQ(sheet.preferences(), given);
    // The second box counts only while the first is on, and keeps its state.
    sheet.hideWindowBox()->click();
    EXPECT_FALSE(sheet.onlyIfNoErrorsBox()->isEnabled());
    EXPECT_FALSE(sheet.preferences().hideIfNoErrors);
}

// The option that refines another is set in under it; its neighbours are
// not.
TEST(PreferencesSheet, TheRefiningOptionIsSetInUnderItsParent) {
    PreferencesSheet sheet(nullptr);
    sheet.show();
    // Both coordinates are mapped into the sheet, so boxes in different nested layouts compare on
    // the same axes.
    const auto left = [&](const QWidget* box) { return box->mapTo(&sheet, QPoint()).x(); };
    const auto top = [&](const QWidget* box) { return box->mapTo(&sheet, QPoint()).y(); };
    QCheckBox* parent = sheet.hideWindowBox();
    QCheckBox* refinement = sheet.onlyIfNoErrorsBox();
    EXPECT_GT(left(refinement), left(parent));
    EXPECT_GT(top(refinement), top(parent));
    // Every box other than the refinement must start at the parent's left edge.
    for (QCheckBox* box : sheet.findChildren<QCheckBox*>()) {
        if (box == refinement) continue;
        EXPECT_EQ(left(box), left(parent)) << box->text().toStdString();
    }
}

TEST(PreferencesSheet, SuffixesThatLeaveTheFolderAreRefused) {
    // An empty suffix, a path from the root and one with ".." are refused; only "_small" is
    // accepted.
    for (const char* suffix : {"", "/x", "a/../b", "_small"}) {
        SCOPED_TRACE(suffix);
        PreferencesSheet sheet(nullptr);
        int result = -1;
        QObject::connect(&sheet, &QDialog::finished, [&](int code) { result = code; });
        sheet.show();
        sheet.suffixField()->setText(suffix);
        ModalAnswers answers(Text("OKButton"));
        sheet.okAction();
        const bool good = std::string(suffix) == "_small";
        // A refused suffix shows exactly one message and the sheet stays open, so finished never
        // fires and `result` stays -1.
        EXPECT_EQ(answers.count, good ? 0 : 1);
        EXPECT_EQ(result, good ? QDialog::Accepted : -1);
    }
}

TEST(PreferencesSheet, TheRememberedFilterAnswerCanBeForgotten) {
    PreferencesSheet sheet(nullptr);
    sheet.setFilterCancelFlag(true);
    // The forget button is enabled only while a remembered answer exists.
    ASSERT_TRUE(sheet.forgetButton()->isEnabled());
    sheet.forgetButton()->click();
    EXPECT_FALSE(sheet.filterCancelFlag());
    EXPECT_FALSE(sheet.forgetButton()->isEnabled());
}

TEST(PreferencesSheet, DefaultReportsAFailureAndStaysOpen) {
    PreferencesSheet sheet(nullptr);
    int restores = 0;
    bool works = false;
    // The callback returns whether the restore worked. Here the first click fails and the second
    // succeeds.
    sheet.setRestorePresets([&] {
        ++restores;
        return works;
    });
    ModalAnswers answers(Text("OKButton"));
    sheet.defaultButton()->click();
    works = true;
    sheet.defaultButton()->click();
    EXPECT_EQ(restores, 2);
    // Both clicks call the restore, but only the failed one shows a message.
    EXPECT_EQ(answers.count, 1);
}

}  // namespace
