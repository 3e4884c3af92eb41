#include <gtest/gtest.h>

#include <cmath>

#include "TempFolder.h"
#include "UserDefaults.h"

namespace {

TEST(UserDefaults, EveryValueComesBackAfterAWrite) {
    UserDefaults written;
    written.boxFlashHeight = 240.5;
    written.boxTasksHeight = 300;
    written.isZoomVisible = false;
    written.optimizeTasks = {{"/movies/a.swf", 1200, 800}, {"/movies/b.exe", 99, 0}};
    written.taskFailures = {{"/movies/b.exe", "the file ends at byte 99 of the 400 its header states"}};
    written.preferences = {"-small", true, false, true, true, false, 2, 7, true};
    written.enableSecurity = true;
    written.isVisibleParameters = false;
    written.presetName = "Web.plist";
    written.currentPane = "ParametersSounds";
    ParameterSet params;
    params.Set(JPEGQualityKey, 75.6);
    params.Set(UseZLibKey, true);
    params.Set(SoundsBitrateKey, int32_t{96});
    written.optimizationParameters = params;
    written.appPath = "/usr/bin/trevasse";
    written.filterCancelFlag = true;
    written.mainWindowGeometry = "AdnQywADAAA=";
    written.parametersWindowGeometry = "AdnQywADAAB=";
    written.mainToolbarItems = std::vector<std::string>{"Open ToolbarItem", "NSToolbarFlexibleSpaceItem"};
    written.parametersToolbarItems = std::vector<std::string>{};  // emptied by the user
    written.tasksTableColumns = std::vector<TableColumn>{{"Name", 320}, {"Number", 0}};
    written.recentDocuments = {"/movies/b.exe", "/movies/a.swf"};

    TempFolder folder;
    const auto path = folder / "config" / "Norvane Software" / "Trevasse.plist";
    ASSERT_TRUE(WriteUserDefaults(path, written));
    EXPECT_EQ(ReadUserDefaults(path), written);
}

TEST(UserDefaults, AFirstLaunchAndUnreadableFilesTakeTheDefaults) {
    TempFolder folder;
    const UserDefaults fresh = ReadUserDefaults(folder / "missing.plist");
    const UserDefaults defaults;
    EXPECT_EQ(fresh, defaults);
    EXPECT_EQ(fresh.preferences.fileSuffix, "_opt");
    EXPECT_TRUE(fresh.isVisibleParameters);
    EXPECT_TRUE(fresh.preferences.showInfo);
    EXPECT_EQ(fresh.presetName, "default.plist");
    EXPECT_FALSE(fresh.filterCancelFlag);
    EXPECT_FALSE(fresh.optimizationParameters);
}

TEST(UserDefaults, ValuesOfTheWrongTypeAndBrokenTasksAreDropped) {
    const PropertyNode task{
        PropertyMap{{"name", {std::string("/a.swf")}}, {"before", {int64_t{5}}}, {"after", {int64_t{0}}}}};
    const PropertyNode root{PropertyMap{
        {"optimizeTasks",
         {PropertyArray{
             task,
             {std::string("/not/a/record.swf")},
             {PropertyMap{{"name", {std::string("/b.swf")}}, {"before", {int64_t{5}}}}},  // no "after"
             {PropertyMap{{"name", {int64_t{3}}}, {"before", {int64_t{5}}}, {"after", {int64_t{0}}}}},
             {PropertyMap{{"name", {std::string("/c.swf")}}, {"before", {int64_t{-1}}}, {"after", {int64_t{0}}}}},
         }}},
        {"fileSuffix", {int64_t{7}}},
        {"hideIfNoErrors", {std::string("no")}},
        {"zoomImageUpdateSpeed", {int64_t{1} << 40}},
        {"presetName", {PropertyArray{}}},
        {"optimizationParameters", {std::string("broken")}},
        {"FilterCancelFlag", {int64_t{1}}},
        {"boxFlashHeight", {int64_t{200}}},
        {"boxTasksHeight", {1e300}},
        {"showInfo", {false}},
        {"Trevasse Main Window", {std::string("Open ToolbarItem")}},
        {"Optimization Parameters Toolbar v2.0",
         {PropertyMap{{"TB Item Identifiers", {PropertyArray{{std::string("ParametersSounds")}, {int64_t{4}}}}}}}},
        {"Tasks Table",
         {PropertyArray{
             {PropertyMap{{"identifier", {std::string("Name")}}, {"width", {std::string("wide")}}}},
             {PropertyMap{{"width", {int64_t{40}}}}},  // no identifier
             {std::string("Number")},
         }}},
        {"recentDocuments", {PropertyMap{}}},
    }};
    const UserDefaults read = UserDefaultsFromTree(root);
    ASSERT_EQ(read.optimizeTasks.size(), 1u);
    EXPECT_EQ(read.optimizeTasks[0], (TaskRecord{"/a.swf", 5, 0}));
    EXPECT_EQ(read.preferences.fileSuffix, "_opt");
    EXPECT_TRUE(read.preferences.hideIfNoErrors);
    EXPECT_EQ(read.preferences.zoomImageUpdateSpeed, 3);
    EXPECT_EQ(read.presetName, "default.plist");
    EXPECT_FALSE(read.optimizationParameters);
    EXPECT_FALSE(read.filterCancelFlag);
    EXPECT_EQ(read.boxFlashHeight, 200.0);  // a whole number still counts as a height
    EXPECT_FALSE(read.boxTasksHeight);      // no pixel count
    for (double damaged : {std::nan(""), -1.0, HUGE_VAL})
        EXPECT_FALSE(UserDefaultsFromTree(PropertyNode{PropertyMap{{"boxFlashHeight", {damaged}}}}).boxFlashHeight);
    EXPECT_FALSE(read.preferences.showInfo);
    EXPECT_FALSE(read.mainToolbarItems);
    EXPECT_EQ(read.parametersToolbarItems, std::vector<std::string>{"ParametersSounds"});
    EXPECT_EQ(read.tasksTableColumns, (std::vector<TableColumn>{{"Name", 0}}));
    EXPECT_TRUE(read.recentDocuments.empty());
    // The list of a root that is no dictionary at all.
    const UserDefaults defaults;
    EXPECT_EQ(UserDefaultsFromTree(PropertyNode{PropertyArray{task}}), defaults);
}

TEST(UserDefaults, AFailedTaskIsStoredWithItsReasonBesideTheThreeValues) {
    UserDefaults written;
    written.optimizeTasks = {{"/a.swf", 5, 0}, {"/b.swf", 7, 0}};
    written.taskFailures = {{"/a.swf", "damaged"}};
    // The record keeps its three values, so a reader that knows only those
    // takes it as before.
    const PropertyNode tree = TreeOfUserDefaults(written);
    const auto& tasks = *tree.Member(OptimizeTasksKey)->As<PropertyArray>();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0], (PropertyNode{PropertyMap{{"name", {std::string("/a.swf")}},
                                                  {"before", {int64_t{5}}},
                                                  {"after", {int64_t{0}}},
                                                  {"failure", {std::string("damaged")}}}}));
    EXPECT_EQ(tasks[1].Member(TaskFailureKey), nullptr);

    // A reason that is no text, or is empty, or belongs to a broken record
    // counts as none.
    const auto task = [](const char* name, PropertyNode failure) {
        PropertyMap record{{"name", {std::string(name)}}, {"before", {int64_t{5}}}, {"after", {int64_t{0}}}};
        record.push_back({"failure", std::move(failure)});
        return PropertyNode{std::move(record)};
    };
    const PropertyNode root{
        PropertyMap{{"optimizeTasks",
                     {PropertyArray{
                         task("/a.swf", {int64_t{3}}),
                         task("/b.swf", {std::string()}),
                         {PropertyMap{{"name", {std::string("/c.swf")}}, {"failure", {std::string("damaged")}}}},
                         task("/d.swf", {std::string("cut")}),
                     }}}}};
    const UserDefaults read = UserDefaultsFromTree(root);
    EXPECT_EQ(read.optimizeTasks.size(), 3u);
    EXPECT_EQ(read.taskFailures, (TaskFailures{{"/d.swf", "cut"}}));
}

TEST(UserDefaults, SuffixesThatLeaveTheFolderOrNameTheInputAreRefused) {
    for (const char* good : {"_opt", "-small", ".min", "x"}) EXPECT_TRUE(IsValidFileSuffix(good)) << good;
    for (const char* bad : {"", "/x", "a/b", "..", "_..x"}) EXPECT_FALSE(IsValidFileSuffix(bad)) << bad;
    const PropertyNode root{PropertyMap{{"fileSuffix", {std::string("/../../etc/x")}}}};
    EXPECT_EQ(UserDefaultsFromTree(root).preferences.fileSuffix, "_opt");
}

}  // namespace
