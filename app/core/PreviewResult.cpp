/*
 * Takes a finished preview's bytes and statistics out of the progress sheet and holds them until
 * they are saved or dropped. The edited flag links the functions: TakePreviewResult sets it,
 * SavePreview clears it, and DiscardPreview and ResolveUnsaved restore the task or ask the user
 * only while it is set.
 */
#include "PreviewResult.h"

#include <utility>

#include "AtomicFile.h"
#include "OutputPath.h"
#include "TaskList.h"

PreviewResult TakePreviewResult(const ProgressController& sheet, TaskBeforePreview taskBefore) {
    PreviewResult result;
    // A result is taken only when the run was not stopped, skipped no task and optimised at least
    // one; otherwise present() stays false.
    if (sheet.terminateFlag() || !sheet.omittedTasks().empty() || sheet.optimizedTasks().empty()) return result;
    if (!sheet.data() || !sheet.optData()) return result;
    result.name = sheet.optimizedTasks().front().name;
    result.data = sheet.data();
    result.optData = sheet.optData();
    result.info = sheet.info();
    result.optInfo = sheet.optInfo();
    result.edited = true;
    result.taskBefore = std::move(taskBefore);
    return result;
}

std::optional<std::filesystem::path> SavePathFor(const PreviewResult& result, const std::string& suffix) {
    if (!result.present()) return std::nullopt;
    return OutputPathFor(result.name, suffix, {});
}

SaveOutcome SavePreview(PreviewResult& result, const std::filesystem::path& target) {
    if (!result.present()) return SaveOutcome::NothingToSave;
    // Checked before writing, so the input is never replaced by its own preview.
    if (IsSameFile(target, result.name)) return SaveOutcome::IsTheInput;
    if (!WriteFileAtomically(target, *result.optData)) return SaveOutcome::NotWritten;
    result.edited = false;
    return SaveOutcome::Saved;
}

void DiscardPreview(PreviewResult& result, TaskList& tasks) {
    if (result.edited) {
        // A task no longer in the list is left as it is.
        if (const auto row = tasks.find(result.name))
            tasks.replace(*row, result.taskBefore.record, result.taskBefore.failure);
    }
    // The cleared result has no optimised bytes, so present() becomes false.
    result = {};
}

bool ResolveUnsaved(PreviewResult& result, TaskList& tasks, const std::function<UnsavedChoice()>& ask,
                    const std::function<bool()>& save) {
    if (!result.present() || !result.edited) return true;
    switch (ask()) {
        case UnsavedChoice::Save: return save();
        case UnsavedChoice::DontSave: DiscardPreview(result, tasks); return true;
        // Cancel, and any value outside the enum, return false so the caller stops.
        case UnsavedChoice::Cancel: break;
    }
    return false;
}
