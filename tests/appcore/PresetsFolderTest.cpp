#include <gtest/gtest.h>

#include "PresetsFolder.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

TEST(PresetsFolder, AFirstStartCopiesTheBuiltInPresetsALaterOneNothing) {
    TempFolder folder;
    const auto builtIn = folder / "builtin";
    std::filesystem::create_directory(builtIn);
    WriteFile(builtIn / "default.plist", Bytes{'d'});
    WriteFile(builtIn / "web.plist", Bytes{'w'});
    const auto user = folder / "data" / "Norvane Software" / "Trevasse" / "Presets";

    EXPECT_EQ(PreparePresetsFolder(user, builtIn), user);
    EXPECT_EQ(ReadFile(user / "web.plist"), Bytes{'w'});
    // Present now, even emptied: nothing is copied again.
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    EXPECT_EQ(PreparePresetsFolder(user, builtIn), user);
    EXPECT_TRUE(std::filesystem::is_empty(user));
}

TEST(PresetsFolder, AFolderThatCannotBeMadeOrFilledLeavesNoPresets) {
    TempFolder folder;
    WriteFile(folder / "file", Bytes{'x'});
    std::filesystem::create_directory(folder / "builtin");
    EXPECT_FALSE(PreparePresetsFolder(folder / "file", folder / "builtin"));
    EXPECT_FALSE(PreparePresetsFolder(folder / "file" / "Presets", folder / "builtin"));
    EXPECT_FALSE(PreparePresetsFolder(folder / "new", folder / "no built-in"));
    EXPECT_FALSE(PreparePresetsFolder({}, folder / "builtin"));
    // An empty built-in folder is no failure.
    EXPECT_TRUE(PreparePresetsFolder(folder / "other", folder / "builtin"));
}

TEST(PresetsFolder, TheDefaultButtonRestoresMissingPresetsAndKeepsTheUsers) {
    TempFolder folder;
    const auto builtIn = folder / "builtin";
    std::filesystem::create_directory(builtIn);
    WriteFile(builtIn / "default.plist", Bytes{'d'});
    WriteFile(builtIn / "web.plist", Bytes{'w'});
    const auto user = folder / "presets";
    std::filesystem::create_directory(user);
    WriteFile(user / "web.plist", Bytes{'u'});

    EXPECT_TRUE(CopyBuiltInPresets(user, builtIn));
    EXPECT_EQ(ReadFile(user / "default.plist"), Bytes{'d'});
    EXPECT_EQ(ReadFile(user / "web.plist"), Bytes{'u'});
    EXPECT_FALSE(CopyBuiltInPresets(user, folder / "no built-in"));
    EXPECT_FALSE(CopyBuiltInPresets(folder / "presets" / "web.plist", builtIn));
}

}  // namespace
