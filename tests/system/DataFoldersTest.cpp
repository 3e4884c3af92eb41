/*
 * Checks how the data, config, presets, defaults and resources locations are derived from HOME,
 * the XDG variables and a resources override variable. ScopedEnvironment sets or clears one
 * variable and restores its earlier value when destroyed, so nested scopes unwind in reverse order
 * and no test leaves its settings behind for the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "DataFolders.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // m_Name keeps the caller's pointer, so the name must outlive the object, which string
    // literals do; the old value is copied because later setenv calls may change getenv's storage.
    ScopedEnvironment(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        // A null value removes the variable, which is not the same as setting it to an empty
        // string.
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (m_Old)
            setenv(m_Name, m_Old->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST(DataFolders, UserDataFolderFollowsXdgThenHome) {
    ScopedEnvironment home("HOME", "/home/someone");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(UserDataFolder(), "/data");
        EXPECT_EQ(UserPresetsFolder(), "/data/Norvane Software/Trevasse/Presets");
    }
    // Empty and relative values are both ignored and the folder falls back to HOME plus
    // .local/share.
    for (const char* ignored : {"", "relative/path"}) {
        ScopedEnvironment data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share");
    }
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    ScopedEnvironment noHome("HOME", nullptr);
    // Without HOME and XDG_DATA_HOME there is no folder, and the presets folder built on it is
    // empty too, never a relative path.
    EXPECT_TRUE(UserDataFolder().empty());
    EXPECT_TRUE(UserPresetsFolder().empty());
}

TEST(DataFolders, UserConfigFolderFollowsXdgThenHome) {
    ScopedEnvironment home("HOME", "/home/someone");
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/config");
        EXPECT_EQ(UserDefaultsFile(), "/config/Norvane Software/Trevasse.plist");
    }
    ScopedEnvironment relative("XDG_CONFIG_HOME", "relative");
    // A relative XDG_CONFIG_HOME falls back to HOME plus .config, just as the data folder does.
    EXPECT_EQ(UserConfigFolder(), "/home/someone/.config");
    ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_TRUE(UserDefaultsFile().empty());
}

TEST(DataFolders, ResourcesComeFromTheEnvironmentOrBesideTheProgram) {
    {
        ScopedEnvironment resources("TREVASSE_RESOURCES", "/opt/res");
        EXPECT_EQ(ResourcesFolder(), "/opt/res");
        EXPECT_EQ(BundledPresetsFolder(), "/opt/res/Presets");
    }
    ScopedEnvironment resources("TREVASSE_RESOURCES", nullptr);
    // With no override, resources sit under share beside the folder holding the running
    // executable; a program in /usr/bin, for example, gives a folder under /usr/share.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ResourcesFolder(), program.parent_path().parent_path() / "share" / "trevasse");
}

}  // namespace
