/*
 * Tests PresetCommands, which lists the preset files in a folder, tracks the current preset by
 * file name, and saves, selects, replaces and deletes presets. The fixture seeds a built-in folder
 * with default.plist, copies it into the user's folder next to Web.plist, and rescans. Most tests
 * change files directly and then call rescan(), because the list only reflects the folder as of
 * the last rescan. The default preset is protected under any spelling of its file name, and a
 * stored current name is only ever matched against listed files, never opened as a path.
 */
#include <gtest/gtest.h>

#include <string>

#include "Preset.h"
#include "PresetCommands.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace fs = std::filesystem;

namespace {

// A set holding only the JPEG quality, which is enough to tell presets apart on disk.
ParameterSet Quality(double quality) {
    ParameterSet params;
    params.Set(JPEGQualityKey, quality);
    return params;
}

// A presets folder with the built-in default and one preset of the user's.
class PresetCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_BuiltIn);
        fs::create_directories(m_Folder);
        ASSERT_TRUE(WritePresetFile(m_BuiltIn / "default.plist", {"Default", Quality(80)}));
        fs::copy_file(m_BuiltIn / "default.plist", m_Folder / "default.plist");
        ASSERT_TRUE(WritePresetFile(m_Folder / "Web.plist", {"Web", Quality(50)}));
        m_Commands.rescan();
    }

    // File names in the order presets() lists them, which is byte order: capitals sort before
    // lower case.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const PresetEntry& entry : m_Commands.presets()) files.push_back(entry.file);
        return files;
    }

    TempFolder m_Temp;
    fs::path m_BuiltIn = m_Temp / "builtin";
    fs::path m_Folder = m_Temp / "presets";
    PresetCommands m_Commands{m_Folder, m_BuiltIn};
};

TEST_F(PresetCommandsTest, NamesThatAreNoPlainFileNameAreRefused) {
    // 249 characters plus ".plist" make a 255-character file name, the longest that is accepted.
    const std::string longest(255 - 6, 'n');
    struct Case {
        std::string name;
        PresetNameCheck check;
    };
    // Matching "default" ignores case, but Replaces needs the exact display name, so "web" does
    // not replace "Web".
    const Case cases[] = {
        {"Print", PresetNameCheck::Accepted},  {"Print 2.0", PresetNameCheck::Accepted},
        {longest, PresetNameCheck::Accepted},  {longest + "n", PresetNameCheck::Invalid},
        {"", PresetNameCheck::Empty},          {"../escape", PresetNameCheck::Invalid},
        {"a/b", PresetNameCheck::Invalid},     {".hidden", PresetNameCheck::Invalid},
        {"..", PresetNameCheck::Invalid},      {std::string("nul\0x", 5), PresetNameCheck::Invalid},
        {"default", PresetNameCheck::Default}, {"DeFault", PresetNameCheck::Default},
        {"Web", PresetNameCheck::Replaces},    {"web", PresetNameCheck::Accepted},  // names compare exactly
    };
    for (const Case& c : cases) EXPECT_EQ(m_Commands.checkName(c.name), c.check) << c.name;

    // Every accepted name can be saved, the longest too.
    EXPECT_TRUE(m_Commands.saveAs(longest, Quality(1)));
    EXPECT_TRUE(fs::remove(m_Folder / (longest + ".plist")));
    m_Commands.rescan();
    EXPECT_FALSE(m_Commands.saveAs("../escape", Quality(1)));
    // Both the path escape and a case variant of the default are refused without writing anything.
    EXPECT_FALSE(m_Commands.saveAs("DEFAULT", Quality(1)));
    EXPECT_FALSE(fs::exists(m_Temp / "escape.plist"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Web.plist", "default.plist"}));
}

TEST_F(PresetCommandsTest, SaveAsMakesTheNewPresetCurrentAndSelectBringsItBack) {
    ASSERT_TRUE(m_Commands.saveAs("Print", Quality(92.5)));
    EXPECT_EQ(m_Commands.currentPreset(), "Print.plist");
    ASSERT_TRUE(m_Commands.presetID());
    EXPECT_EQ(m_Commands.presets()[*m_Commands.presetID()].name, "Print");
    EXPECT_TRUE(m_Commands.canChangeCurrent());

    // "Print.plist" sorts before "Web.plist" and "default.plist", so it is at index 0.
    const auto selected = m_Commands.select(0);  // "Print.plist" sorts first
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->GetDouble(JPEGQualityKey), 92.5);
    // select() returns the stored set completed with the missing keys, not the file's bare
    // contents.
    EXPECT_TRUE(selected->Contains(SoundsBitrateKey));  // made whole

    ASSERT_TRUE(m_Commands.save(Quality(40)));
    EXPECT_EQ(ReadPresetFile(m_Folder / "Print.plist")->parameters.GetDouble(JPEGQualityKey), 40.0);
    EXPECT_EQ(ReadPresetFile(m_Folder / "Print.plist")->name, "Print");
}

TEST_F(PresetCommandsTest, ReplacingAPresetByItsDisplayNameWritesItsOwnFile) {
    // Built-in presets are not named after their display names.
    ASSERT_TRUE(WritePresetFile(m_Folder / "smallest.plist", {"Smallest", Quality(40)}));
    ASSERT_TRUE(WritePresetFile(m_Folder / "other.plist", {"Web", Quality(45)}));
    m_Commands.rescan();
    ASSERT_EQ(m_Commands.checkName("Smallest"), PresetNameCheck::Replaces);
    // The existing file named by the matching display name is overwritten, and no "Smallest.plist"
    // is made.
    ASSERT_TRUE(m_Commands.saveAs("Smallest", Quality(30)));
    EXPECT_EQ(m_Commands.currentPreset(), "smallest.plist");
    EXPECT_EQ(ReadPresetFile(m_Folder / "smallest.plist")->parameters.GetDouble(JPEGQualityKey), 30.0);
    // The file of the typed name comes first.
    ASSERT_TRUE(m_Commands.saveAs("Web", Quality(35)));
    EXPECT_EQ(m_Commands.currentPreset(), "Web.plist");
    EXPECT_EQ(ReadPresetFile(m_Folder / "other.plist")->parameters.GetDouble(JPEGQualityKey), 45.0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Web.plist", "default.plist", "other.plist", "smallest.plist"}));
}

TEST_F(PresetCommandsTest, TheDefaultPresetIsNeverWrittenNorDeleted) {
    const Bytes before = ReadFile(m_Folder / "default.plist");
    m_Commands.setCurrentPreset("default.plist");
    EXPECT_FALSE(m_Commands.canChangeCurrent());
    EXPECT_FALSE(m_Commands.save(Quality(1)));
    EXPECT_FALSE(m_Commands.remove());
    // Another spelling of the same name is protected as well.
    ASSERT_TRUE(WritePresetFile(m_Folder / "DEFAULT.PLIST", {"Shout", Quality(2)}));
    m_Commands.rescan();
    m_Commands.setCurrentPreset("DEFAULT.PLIST");
    EXPECT_FALSE(m_Commands.save(Quality(1)));
    EXPECT_FALSE(m_Commands.remove());

    // removeAll() deletes every user preset but leaves both spellings of the default and makes
    // default.plist current.
    EXPECT_TRUE(m_Commands.removeAll());
    EXPECT_EQ(ReadFile(m_Folder / "default.plist"), before);
    EXPECT_TRUE(fs::exists(m_Folder / "DEFAULT.PLIST"));
    EXPECT_FALSE(fs::exists(m_Folder / "Web.plist"));
    EXPECT_EQ(m_Commands.currentPreset(), "default.plist");
}

TEST_F(PresetCommandsTest, AStalePresetKeepsItsNameButSaveAndDeleteTouchNothing) {
    m_Commands.setCurrentPreset("Web.plist");
    fs::remove(m_Folder / "Web.plist");
    m_Commands.rescan();
    EXPECT_EQ(m_Commands.currentPreset(), "Web.plist");
    // The stored name stays current, but presetID() points at the default's entry, so the list
    // shows a real preset.
    EXPECT_EQ(m_Commands.presets()[*m_Commands.presetID()].file, "default.plist");
    EXPECT_FALSE(m_Commands.canChangeCurrent());
    EXPECT_FALSE(m_Commands.save(Quality(1)));
    EXPECT_FALSE(fs::exists(m_Folder / "Web.plist"));

    // A name read back from the defaults is never taken as a path.
    for (const char* stored : {"../outside.plist", "/etc/passwd", "Missing.plist"}) {
        m_Commands.setCurrentPreset(stored);
        EXPECT_FALSE(m_Commands.canChangeCurrent()) << stored;
        EXPECT_FALSE(m_Commands.save(Quality(1))) << stored;
        EXPECT_FALSE(m_Commands.remove()) << stored;
    }
    EXPECT_TRUE(fs::exists(m_Folder / "default.plist"));
    // The file back in the folder: it is current again.
    ASSERT_TRUE(WritePresetFile(m_Folder / "Web.plist", {"Web", Quality(50)}));
    m_Commands.setCurrentPreset("Web.plist");
    m_Commands.rescan();
    EXPECT_TRUE(m_Commands.canChangeCurrent());
}

TEST_F(PresetCommandsTest, DamagedFilesAreSkippedNamelessOnesShownByFileName) {
    WriteFile(m_Folder / "broken.plist", Bytes{'<', 'x'});
    ASSERT_TRUE(WritePropertyListFile(m_Folder / "Nameless.plist", {{"JPEGQuality", 60.0}}));
    WriteFile(m_Folder / "notes.txt", Bytes{'n'});
    fs::remove(m_Folder / "default.plist");  // seeded again by the rescan
    m_Commands.rescan();
    // The damaged file is skipped and non-plist files are ignored. A file without a name is shown
    // by its file name without the extension, and the default is copied back from the built-in
    // folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Nameless.plist", "Web.plist", "default.plist"}));
    EXPECT_EQ(m_Commands.presets()[0].name, "Nameless");
    EXPECT_EQ(m_Commands.presets()[2].name, "Default");

    // A preset that cannot be read any more when chosen: the default becomes current.
    WriteFile(m_Folder / "Web.plist", Bytes{'?'});
    // A preset that fails to read when chosen makes the default current; an index past the list
    // simply fails.
    EXPECT_FALSE(m_Commands.select(1));
    EXPECT_EQ(m_Commands.currentPreset(), "default.plist");
    EXPECT_FALSE(m_Commands.select(99));
}

TEST_F(PresetCommandsTest, ProposedNamesSkipTakenNamesAndFiles) {
    ASSERT_TRUE(WritePresetFile(m_Folder / "a.plist", {"Preset 1", {}}));
    ASSERT_TRUE(WritePresetFile(m_Folder / "b.plist", {"Preset 3", {}}));
    m_Commands.rescan();
    // Numbers count up from 1, skipping any taken display name: 1 and 3 are taken, so 2 is
    // proposed.
    EXPECT_EQ(m_Commands.proposedName("Preset"), "Preset 2");
    ASSERT_TRUE(WritePresetFile(m_Folder / "preset 2.plist", {"Other", {}}));
    m_Commands.rescan();
    // A file "preset 2.plist", even spelled in other case, also blocks 2, and 3 is a display name,
    // so 4 follows.
    EXPECT_EQ(m_Commands.proposedName("Preset"), "Preset 4");
}

TEST(PresetCommands, WithoutAFolderEveryCommandFails) {
    // Empty folder paths leave the commands unavailable, so rescan lists nothing and every action
    // fails.
    PresetCommands none({}, {});
    none.rescan();
    EXPECT_FALSE(none.available());
    EXPECT_TRUE(none.presets().empty());
    EXPECT_FALSE(none.presetID());
    EXPECT_FALSE(none.select(0));
    EXPECT_FALSE(none.saveAs("New", {}));
    EXPECT_FALSE(none.removeAll());
}

}  // namespace
