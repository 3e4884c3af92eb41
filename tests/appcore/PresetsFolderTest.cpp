#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Preset.h"
#include "PresetsFolder.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace fs = std::filesystem;

namespace {

ParameterSet Quality(double quality) {
    ParameterSet params;
    params.Set(JPEGQualityKey, quality);
    return params;
}

// Built-in presets as the program ships them: file names in lower case,
// display names of their own.
struct PresetsFolderTest : ::testing::Test {
    void SetUp() override {
        fs::create_directory(builtIn);
        ASSERT_TRUE(WritePresetFile(builtIn / "default.plist", {"Default", Quality(80)}));
        ASSERT_TRUE(WritePresetFile(builtIn / "web.plist", {"Web", Quality(50)}));
    }

    TempFolder folder;
    const fs::path builtIn = folder / "builtin";
    const fs::path user = folder / "data" / "Norvane Software" / "Trevasse" / "Presets";
};

TEST_F(PresetsFolderTest, EveryStartPutsInTheBuiltInPresetsTheFolderLacks) {
    // A first start.
    EXPECT_EQ(PreparePresetsFolder(user, builtIn), user);
    EXPECT_EQ(ReadFile(user / "web.plist"), ReadFile(builtIn / "web.plist"));
    EXPECT_EQ(ReadFile(user / "default.plist"), ReadFile(builtIn / "default.plist"));

    // A folder from before that lacks a preset added since, and holds the
    // user's own changes to another: only the missing one is copied.
    fs::remove(user / "web.plist");
    ASSERT_TRUE(WritePresetFile(user / "default.plist", {"Default", Quality(10)}));
    const Bytes changed = ReadFile(user / "default.plist");
    EXPECT_EQ(PreparePresetsFolder(user, builtIn), user);
    EXPECT_EQ(ReadFile(user / "web.plist"), ReadFile(builtIn / "web.plist"));
    EXPECT_EQ(ReadFile(user / "default.plist"), changed);
}

TEST_F(PresetsFolderTest, AUsersPresetOfTheSameNameInAnyCaseIsKept) {
    struct Case {
        const char* file;
        const char* name;
    };
    // The same file name, in another case, or another file with the same
    // display name: the user's file stays, the built-in one is not added.
    for (const Case& c : {Case{"web.plist", "Mine"}, Case{"WEB.plist", "Mine"}, Case{"mine.plist", "WEB"}}) {
        SCOPED_TRACE(c.file);
        fs::remove_all(user);
        fs::create_directories(user);
        ASSERT_TRUE(WritePresetFile(user / c.file, {c.name, Quality(5)}));
        const Bytes own = ReadFile(user / c.file);
        EXPECT_TRUE(CopyBuiltInPresets(user, builtIn));
        EXPECT_EQ(ReadFile(user / c.file), own);
        std::set<std::string> files;
        for (const PresetEntry& entry : ListPresets(user)) files.insert(entry.file);
        EXPECT_EQ(files, (std::set<std::string>{c.file, "default.plist"}));
    }
}

TEST_F(PresetsFolderTest, AFolderThatCannotBeMadeOrFilledLeavesNoPresets) {
    WriteFile(folder / "file", Bytes{'x'});
    EXPECT_FALSE(PreparePresetsFolder(folder / "file", builtIn));
    EXPECT_FALSE(PreparePresetsFolder(folder / "file" / "Presets", builtIn));
    EXPECT_FALSE(PreparePresetsFolder(folder / "new", folder / "no built-in"));
    EXPECT_FALSE(PreparePresetsFolder({}, builtIn));
    // An empty built-in folder is no failure.
    fs::create_directory(folder / "empty");
    EXPECT_TRUE(PreparePresetsFolder(folder / "other", folder / "empty"));
    // A folder from before goes on with what it holds.
    fs::create_directories(user);
    EXPECT_EQ(PreparePresetsFolder(user, folder / "no built-in"), user);
}

TEST_F(PresetsFolderTest, TheDefaultButtonRestoresMissingPresetsAndKeepsTheUsers) {
    fs::create_directories(user);
    WriteFile(user / "web.plist", Bytes{'u'});

    EXPECT_TRUE(CopyBuiltInPresets(user, builtIn));
    EXPECT_EQ(ReadFile(user / "default.plist"), ReadFile(builtIn / "default.plist"));
    EXPECT_EQ(ReadFile(user / "web.plist"), Bytes{'u'});
    EXPECT_FALSE(CopyBuiltInPresets(user, folder / "no built-in"));
    EXPECT_FALSE(CopyBuiltInPresets(user / "web.plist", builtIn));
}

TEST_F(PresetsFolderTest, APresetIsFoundByFileNameThenByDisplayName) {
    ASSERT_TRUE(WritePresetFile(builtIn / "Print.plist", {"Web", Quality(90)}));  // a file named as a display name
    WriteFile(builtIn / "notes", Bytes{'n'});
    struct Case {
        const char* name;
        const char* found;  // file name; empty: none
    };
    const Case cases[] = {
        {"web.plist", "web.plist"},
        {"web", "web.plist"},
        {"Default", "default.plist"},  // display name
        {"DEFAULT", "default.plist"},  // display names ignore letter case
        {"Print", "Print.plist"},      // a file name comes before a display name
        {"Web", "Print.plist"},        // "Print.plist" sorts before "web.plist"
        {"notes", "notes"},            // any file of the name
        {"Smallest", ""},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../builtin/web.plist", ""},
    };
    for (const Case& c : cases) {
        const auto found = FindPreset(builtIn, c.name);
        EXPECT_EQ(found ? found->filename().string() : "", c.found) << c.name;
        EXPECT_TRUE(!found || found->parent_path() == builtIn) << c.name;
    }
    EXPECT_FALSE(FindPreset({}, "web"));
}

}  // namespace
