/*
 * Tests that PresetNameSheet asks a judge function about the typed name and acts on its verdict.
 * Refused names show a message and keep the sheet open. A name that replaces an existing preset
 * depends on the user's answer, and a plain name closes the sheet at once.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ModalAnswers.h"
#include "PresetNameSheet.h"
#include "UiText.h"

namespace {

// Gives each verdict its own input: empty, "Web" as a replacement, "default", and any name with a
// slash. Every other name is accepted.
PresetNameCheck Judge(const std::string& name) {
    if (name.empty()) return PresetNameCheck::Empty;
    if (name == "Web") return PresetNameCheck::Replaces;
    if (name == "default") return PresetNameCheck::Default;
    if (name.find('/') != std::string::npos) return PresetNameCheck::Invalid;
    return PresetNameCheck::Accepted;
}

TEST(PresetNameSheet, RefusedNamesKeepTheSheetOpenAcceptedOnesEndIt) {
    struct Case {
        const char* name;
        const char* answer;
        int result;  // -1: still open
    };
    const Case cases[] = {
        {"", "OK", -1},
        {"a/b", "OK", -1},
        {"default", "OK", -1},
        {"Web", "Cancel", QDialog::Rejected},
        {"Web", "Replace", QDialog::Accepted},
        {"Print", "", QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.answer);
        PresetNameSheet sheet(nullptr, "Preset 1", Judge);
        int result = -1;
        QObject::connect(&sheet, &QDialog::finished, [&](int code) { result = code; });
        sheet.show();
        sheet.nameField()->setText(c.name);
        // OK is enabled only while the field holds a name.
        EXPECT_EQ(sheet.okButton()->isEnabled(), *c.name != '\0');
        ModalAnswers answers(Text(c.answer));
        sheet.okAction();
        EXPECT_EQ(result, c.result);
        // An empty answer means the sheet should open no message box at all.
        EXPECT_EQ(answers.count, *c.answer != '\0' ? 1 : 0);
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(sheet.presetName(), c.name);
        }
    }
}

}  // namespace
