#include "LocalizedStrings.h"

#include <utility>

namespace {

// Only keys whose text differs from the key itself need an entry.
constexpr std::pair<std::string_view, std::string_view> Table[] = {
    {"AboutCommand", "About Trevasse"},
    {"AfterColumn", "After"},
    {"AllFilesFilter", "All files (*)"},
    {"BeforeColumn", "Before"},
    {"BothPlayersCommand", "Both Players"},
    {"BytesString", "%@ bytes"},
    {"CancelButton", "Cancel"},
    {"CanceledString", "Optimization of file \"%@\" was cancelled"},
    {"CantCopyPresetsMessage",
     "The presets folder could not be prepared; presets are unavailable until Trevasse quits."},
    {"CantSaveMessage", "The optimised movie could not be written to \"%@\"."},
    {"CantWriteLogMessage", "The log could not be written to \"%@\"."},
    {"CompressionSettingsLabel", "Settings"},
    {"ContinueButton", "Optimize It"},
    {"CountString", "%@ of %@"},
    {"DeleteAllCommand", "Delete All Tasks"},
    {"DeleteAllPresetsCommand", "Delete All Presets"},
    {"DeleteCommand", "Delete Task"},
    {"DeletePresetCommand", "Delete Preset"},
    {"DetailsButton", "Log"},
    {"DoneTitle", "Done"},
    {"DontAskAgain", "Do not ask again"},
    {"DontSaveButton", "Don't Save"},
    {"EditMenu", "&Edit"},
    {"ErrorLog", "ErrorLog"},
    {"ErrorTitle", "Trevasse"},
    {"FileLabel", "File:"},
    {"FileMenu", "&File"},
    {"FilesLabel", "Files:"},
    {"FilterMessage", "The movie \"%@\" uses graphic filters. Optimising it may change how the filtered objects look."},
    {"FilterTitle", "Graphic filters"},
    {"HelpCommand", "Trevasse Help"},
    {"HelpMenu", "&Help"},
    {"HideCompressionSettingsTooltip", "Hide the compression settings"},
    {"HighQualityCommand", "High"},
    {"InfoCommand", "Movie Info"},
    {"KeptAsReadString", "The movie did not get smaller: it was written as it was read"},
    {"LayoutSubmenu", "Players"},
    {"LowQualityCommand", "Low"},
    {"MediumQualityCommand", "Medium"},
    {"MovieFilesFilter", "Movies (*.swf *.SWF *.exe *.EXE)"},
    {"NameColumn", "File"},
    {"NotSupportedFileMessage", "Only SWF movies and projectors can be optimised."},
    {"NotSupportedFileTitle", "\"%@\" is not a movie Trevasse can optimise."},
    {"NotSupportedFilesTitle", "%@ files are not movies Trevasse can optimise."},
    {"NumberColumn", "#"},
    {"OmittedLabel", "Omitted:"},
    {"OnePlayerCommand", "One Player"},
    {"OpenCommand", "Add Files…"},
    {"OpenLabel", "Add Files"},
    {"OpenTitle", "Add Movies"},
    {"OpenTooltip", "Add movies to the task list"},
    {"OptimizeAllCommand", "Optimize All"},
    {"OptimizeAllLabel", "Optimize All"},
    {"OptimizeAllTooltip", "Optimise every movie in the list"},
    {"OptimizedLabel", "Optimized:"},
    {"PasteCommand", "Paste"},
    {"PlayCommand", "Play"},
    {"PlayerMenu", "P&layer"},
    {"PreferencesCommand", "Preferences…"},
    {"PresetsMenu", "&Presets"},
    {"PresetsSubmenu", "Preset"},
    {"PreviewCommand", "Preview"},
    {"PreviewLabel", "Preview"},
    {"PreviewPlaceholder", "Select a movie and choose Preview to optimise it here before saving."},
    {"PreviewResultText", "Preview of %@: %@ bytes before, %@ bytes after. Save writes it beside the movie."},
    {"PreviewTooltip", "Optimise the selected movie and compare it with the original"},
    {"ProgressTitle", "Optimizing"},
    {"QualitySubmenu", "Quality"},
    {"QuitCommand", "Quit"},
    {"RevealCommand", "Show in Folder"},
    {"SWFInfoLabel", "Info"},
    {"SWFInfoTooltip", "What the movie spends its bytes on"},
    {"SaveAsCommand", "Save As…"},
    {"SaveAsLabel", "Save As"},
    {"SaveAsTitle", "Save Optimised Movie"},
    {"SaveAsTooltip", "Save the optimised movie under a name of your choice"},
    {"SaveButton", "Save"},
    {"SaveCommand", "Save"},
    {"SaveLabel", "Save"},
    {"SaveLogButton", "Save Log…"},
    {"SaveLogTitle", "Save Log"},
    {"SaveOverInputMessage", "\"%@\" is the movie that was previewed; the optimised movie is never written over it."},
    {"SavePresetAsCommand", "Save Preset As…"},
    {"SavePresetCommand", "Save Preset"},
    {"SaveTooltip", "Save the optimised movie beside the original"},
    {"SavedLabel", "Saved:"},
    {"ShowCompressionSettingsTooltip", "Show the compression settings"},
    {"ShowOverviewCommand", "Overview"},
    {"ShowSettingsCommand", "Compression Settings"},
    {"SizeAfterLabel", "Size after:"},
    {"SizeBeforeLabel", "Size before:"},
    {"StepBackCommand", "Step Back"},
    {"StepForwardCommand", "Step Forward"},
    {"StepLabel", "Step:"},
    {"StopButton", "Stop the Run"},
    {"StopCommand", "Stop"},
    {"StopSheetTitle", "Stop optimizing?"},
    {"StopTitle", "Stop"},
    {"SwfFilesFilter", "SWF movies (*.swf)"},
    {"TaskSubmenu", "Task"},
    {"TextFilesFilter", "Text files (*.txt)"},
    {"TimeLabel", "Time:"},
    {"ToOptimizeLabel", "To optimize:"},
    {"ToolbarTitle", "Commands"},
    {"ViewMenu", "&View"},
    {"WindowCloseMessage", "The previewed movie has not been saved. Save it before going on?"},
};

}  // namespace

std::string LocalizedString(std::string_view key) {
    for (const auto& [k, text] : Table)
        if (k == key) return std::string(text);
    return std::string(key);
}

std::string FormatString(std::string_view format, std::string_view argument) {
    const size_t at = format.find("%@");
    if (at == std::string_view::npos) return std::string(format);
    std::string text(format.substr(0, at));
    text += argument;
    text += format.substr(at + 2);
    return text;
}
