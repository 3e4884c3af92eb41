#include <gtest/gtest.h>

#include "TaskList.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

struct TaskListFixture : ::testing::Test {
    std::string Add(const std::string& name) {
        WriteFile(folder / name, Movie());
        return (folder / name).string();
    }
    TempFolder folder;
    TaskList list;
};

using TaskLists = TaskListFixture;

TEST_F(TaskLists, FilesTakenInDuringARunWaitForItsEnd) {
    const auto a = Add("a.swf"), b = Add("b.swf"), c = Add("c.swf");
    list.add({a});
    list.setRunning(true);
    const Intake intake = list.add({b, a, b, (folder / "notes.txt").string()});
    EXPECT_EQ(intake.added.size(), 1u);
    EXPECT_EQ(intake.refused.size(), 1u);
    EXPECT_EQ(list.size(), 1u);
    list.add({c, b});
    EXPECT_EQ(list.waiting().size(), 2u);
    list.setRunning(false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.records()[1].name, b);
    EXPECT_EQ(list.records()[2].name, c);
    EXPECT_TRUE(list.waiting().empty());
}

TEST_F(TaskLists, ARunsRecordGoesBackOnlyWhereItsFileStillIs) {
    const auto a = Add("a.swf"), b = Add("b.swf");
    list.add({a, b});
    const TaskRecord before = list.records()[0];
    EXPECT_FALSE(list.replace(1, {a, before.before, 7}));
    EXPECT_FALSE(list.replace(5, {a, before.before, 7}));
    EXPECT_TRUE(list.replace(0, {a, before.before, 7}));
    EXPECT_EQ(list.records()[0].after, 7);
    EXPECT_EQ(list.find(b), 1u);
    EXPECT_FALSE(list.find(folder / "A.swf"));
}

TEST_F(TaskLists, AFailureStaysBesideItsTaskUntilTheTaskChanges) {
    const auto a = Add("a.swf"), b = Add("b.swf"), c = Add("c.swf");
    list.add({a, b, c});
    const std::vector<TaskRecord> taken = list.records();
    list.replace(0, {a, taken[0].before, 0}, "not valid");
    list.replace(1, {b, taken[1].before, 0}, "damaged");
    list.replace(2, {c, taken[2].before, 0}, "cannot write");
    // The records are as for tasks never run; only the list knows they failed.
    EXPECT_EQ(list.records(), taken);
    list.replace(2, {c, taken[2].before, 9});  // optimised on a later run
    list.remove(0);
    EXPECT_EQ(list.failure(0), "damaged");
    EXPECT_EQ(list.failure(1), "");
    EXPECT_EQ(list.failure(7), "");
    // The same file taken in again starts without a failure.
    list.clear();
    list.add({b});
    EXPECT_EQ(list.failure(0), "");
    list.replace(0, {b, taken[1].before, 0}, "damaged");
    list.restore(taken);
    EXPECT_EQ(list.failure(1), "");
}

TEST_F(TaskLists, AStoredListBringsBackTheFailuresOfItsOwnTasks) {
    const auto a = Add("a.swf"), b = Add("b.swf"), c = Add("c.swf");
    list.add({a, b});
    const std::vector<TaskRecord> stored = list.records();
    list.restore(stored, {{a, "damaged"}, {b, ""}, {c, "cannot write"}});
    EXPECT_EQ(list.failure(0), "damaged");
    EXPECT_EQ(list.failures(), (TaskFailures{{a, "damaged"}}));
    // A file not in the stored list comes in without the failure stored for it.
    list.add({c});
    EXPECT_EQ(list.failure(2), "");
}

TEST_F(TaskLists, ABatchRemovesTheTasksItOptimisedAsTheyStand) {
    const auto a = Add("a.swf"), b = Add("b.swf"), c = Add("c.swf");
    list.add({a, b, c});
    list.replace(0, {a, list.records()[0].before, 5});
    list.replace(2, {c, list.records()[2].before, 5});
    // c changed again after the run: it is no longer the record optimised.
    const std::vector<TaskRecord> optimized = {list.records()[0], {c, list.records()[2].before, 6}};
    list.removeOptimized(optimized);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.records()[0].name, b);
    EXPECT_EQ(list.records()[1].name, c);
    list.remove(9);
    list.remove(0);
    EXPECT_EQ(list.records()[0].name, c);
}

}  // namespace
