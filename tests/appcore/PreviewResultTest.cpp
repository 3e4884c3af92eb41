#include <gtest/gtest.h>

#include "PreviewResult.h"
#include "TaskList.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

struct PreviewFixture : ::testing::Test {
    PreviewFixture() {
        WriteFile(input, Movie());
        tasks.add({input.string()});
        tasks.replace(0, {input.string(), tasks.records()[0].before, 3});
        result.name = input.string();
        result.data = std::make_shared<const std::vector<uint8_t>>(Movie());
        result.optData = std::make_shared<const std::vector<uint8_t>>(Bytes{1, 2, 3});
        result.edited = true;
        result.taskBefore = {{input.string(), tasks.records()[0].before, 7}, {}};
    }
    TempFolder folder;
    const std::filesystem::path input = folder / "movie.swf";
    TaskList tasks;
    PreviewResult result;
};

using Preview = PreviewFixture;

TEST_F(Preview, SaveWritesBesideTheInputButNeverOverIt) {
    const auto path = SavePathFor(result, "_opt");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder / "movie_opt.swf");
    // An empty suffix leads back to the input: refused, nothing written.
    EXPECT_EQ(SavePreview(result, *SavePathFor(result, "")), SaveOutcome::IsTheInput);
    EXPECT_EQ(ReadFile(input), Movie());
    EXPECT_TRUE(result.edited);
    EXPECT_EQ(SavePreview(result, folder / "missing" / "x.swf"), SaveOutcome::NotWritten);
    EXPECT_TRUE(result.edited);
    EXPECT_EQ(SavePreview(result, *path), SaveOutcome::Saved);
    EXPECT_EQ(ReadFile(*path), (Bytes{1, 2, 3}));
    EXPECT_FALSE(result.edited);
    PreviewResult none;
    EXPECT_EQ(SavePreview(none, *path), SaveOutcome::NothingToSave);
    EXPECT_FALSE(SavePathFor(none, "_opt"));
}

TEST_F(Preview, AnUnsavedResultIsNeverDroppedSilently) {
    struct Case {
        UnsavedChoice choice;
        bool saves;
        bool goesOn;
        bool kept;      // the result is still held afterwards
        int64_t after;  // the task's "after" afterwards
    };
    const Case cases[] = {
        {UnsavedChoice::Save, true, true, true, 3},
        {UnsavedChoice::Save, false, false, true, 3},
        {UnsavedChoice::DontSave, false, true, false, 7},
        {UnsavedChoice::Cancel, false, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        PreviewResult held = result;
        TaskList list = tasks;
        int asked = 0;
        const bool goesOn = ResolveUnsaved(
            held, list,
            [&] {
                ++asked;
                return c.choice;
            },
            [&] {
                if (c.saves) held.edited = false;
                return c.saves;
            });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(goesOn, c.goesOn);
        EXPECT_EQ(held.present(), c.kept);
        EXPECT_EQ(list.records()[0].after, c.after);
    }
    // Dropped, an unsaved result gives the task back as it stood before the
    // preview: an earlier run's size (above), or no size and the reason an
    // earlier run failed it.
    const TaskRecord failed{input.string(), tasks.records()[0].before, 0};
    PreviewResult afterFailure = result;
    afterFailure.taskBefore = {failed, "It is damaged."};
    TaskList list = tasks;
    DiscardPreview(afterFailure, list);
    EXPECT_FALSE(afterFailure.present());
    EXPECT_EQ(list.records()[0], failed);
    EXPECT_EQ(list.failure(0), "It is damaged.");

    // A saved result, or none, goes without a question.
    PreviewResult saved = result;
    saved.edited = false;
    PreviewResult none;
    for (PreviewResult* held : {&saved, &none})
        EXPECT_TRUE(ResolveUnsaved(
            *held, tasks, [] { return UnsavedChoice::Cancel; }, [] { return false; }));
}

}  // namespace
