// The result of a preview run, held in memory until it is saved or dropped:
// the input and optimised bytes, their statistics and the previewed file.
// And the rules that keep an unsaved result from being lost: saving never
// writes over the input, and closing, quitting or a new run first ask what
// to do with it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ProgressController.h"
#include "TaskRecord.h"

class TaskList;

// The previewed task as it stood before the preview: its record (with the
// "after" of an earlier run, or 0) and why that run failed it, if it did.
struct TaskBeforePreview {
    TaskRecord record;
    std::string failure;
};

struct PreviewResult {
    std::string name;  // path of the previewed task
    MovieBytes data;
    MovieBytes optData;
    std::shared_ptr<const CSWFInfo> info;
    std::shared_ptr<const CSWFInfo> optInfo;
    bool edited = false;  // not saved yet
    TaskBeforePreview taskBefore;

    bool present() const { return optData != nullptr; }
};

// Takes the result of a preview run that optimised its file, with the task
// as it stood before the run; an empty result when it was stopped or failed.
PreviewResult TakePreviewResult(const ProgressController& sheet, TaskBeforePreview taskBefore);

// Where Save writes: the previewed file's name less its extension, plus the
// suffix, plus ".swf", beside it; nothing without a result or a valid name.
std::optional<std::filesystem::path> SavePathFor(const PreviewResult& result, const std::string& suffix);

enum class SaveOutcome { Saved, IsTheInput, NotWritten, NothingToSave };

// Writes the optimised bytes atomically to `target` and clears the edited
// mark; never over the previewed input itself.
SaveOutcome SavePreview(PreviewResult& result, const std::filesystem::path& target);

// Drops the result; an unsaved one gives the task back as it stood before
// the preview, since the preview wrote no file (an earlier run's output may
// still be there).
void DiscardPreview(PreviewResult& result, TaskList& tasks);

enum class UnsavedChoice { Save, DontSave, Cancel };

// What happens to an unsaved result before it would be lost (closing the
// window, quitting, starting a run): true when the caller may go on. With
// an unsaved result `ask` chooses: Save goes on only when `save` succeeded
// (a failed save was shown by it), Don't Save discards, Cancel stops.
bool ResolveUnsaved(PreviewResult& result, TaskList& tasks, const std::function<UnsavedChoice()>& ask,
                    const std::function<bool()>& save);
