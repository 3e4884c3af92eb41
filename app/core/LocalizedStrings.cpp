#include "LocalizedStrings.h"

#include <array>
#include <utility>

namespace {

// Only keys whose text differs from the key itself need an entry.
constexpr std::array<std::pair<std::string_view, std::string_view>, 81> Table = {{
    {"AfterColumn", "After"},
    {"AllFilesFilter", "All files (*)"},
    {"BackTooltip", "One frame back"},
    {"BeforeColumn", "Before"},
    {"BytesString", "%@ bytes"},
    {"CancelButton", "Cancel"},
    {"CanceledString", "Optimization of file \"%@\" was cancelled"},
    {"CantCopyPresetsMessage",
     "The presets folder could not be prepared; presets are unavailable until Trevasse quits."},
    {"CantSaveMessage", "The optimised movie could not be written to \"%@\"."},
    {"CantWriteLogMessage", "The log could not be written to \"%@\"."},
    {"ContinueButton", "Optimize It"},
    {"CountString", "%@ of %@"},
    {"DeleteAllCommand", "Delete All Tasks"},
    {"DeleteCommand", "Delete Task"},
    {"DetailsButton", "Log"},
    {"DoneTitle", "Done"},
    {"DontAskAgain", "Do not ask again"},
    {"DontSaveButton", "Don't Save"},
    {"DragTooltip", "Move the movie by hand"},
    {"EditMenu", "&Edit"},
    {"ErrorLog", "ErrorLog"},
    {"ErrorTitle", "Trevasse"},
    {"FileLabel", "File:"},
    {"FileMenu", "&File"},
    {"FilesLabel", "Files:"},
    {"FilterMessage", "The movie \"%@\" uses graphic filters. Optimising it may change how the filtered objects look."},
    {"FilterTitle", "Graphic filters"},
    {"FitTooltip", "Fit the movie into the player"},
    {"ForwardTooltip", "One frame on"},
    {"FramesString", "%@/%@"},
    {"HelpCommand", "Trevasse Help"},
    {"HelpMenu", "&Help"},
    {"HidePreviewTooltip", "Hide the overview"},
    {"KeptAsReadString", "The movie did not get smaller: it was written as it was read"},
    {"MovieFilesFilter", "Movies (*.swf *.SWF *.exe *.EXE)"},
    {"NameColumn", "File"},
    {"NoMovieString", "No movie"},
    {"NotSupportedFileMessage", "Only SWF movies and projectors can be optimised."},
    {"NotSupportedFileTitle", "\"%@\" is not a movie Trevasse can optimise."},
    {"NotSupportedFilesTitle", "%@ files are not movies Trevasse can optimise."},
    {"NumberColumn", "#"},
    {"OmittedLabel", "Omitted:"},
    {"OpenCommand", "Add Files…"},
    {"OpenTitle", "Add Movies"},
    {"OptimizeAllCommand", "Optimize All"},
    {"OptimizedLabel", "Optimized:"},
    {"OptimizedSize", "Optimised: %@ bytes"},
    {"OriginalSize", "Original: %@ bytes"},
    {"OriginalSizeTooltip", "Show the movie at its own size"},
    {"PasteCommand", "Paste"},
    {"PauseTooltip", "Pause"},
    {"PlayTooltip", "Play"},
    {"PreviewCommand", "Preview"},
    {"ProgressTitle", "Optimizing"},
    {"QuitCommand", "Quit"},
    {"RevealCommand", "Show in Folder"},
    {"SaveAsCommand", "Save As…"},
    {"SaveAsTitle", "Save Optimised Movie"},
    {"SaveButton", "Save"},
    {"SaveCommand", "Save"},
    {"SaveLogButton", "Save Log…"},
    {"SaveLogTitle", "Save Log"},
    {"SaveOverInputMessage", "\"%@\" is the movie that was previewed; the optimised movie is never written over it."},
    {"SavedLabel", "Saved:"},
    {"ShowPreviewTooltip", "Show the overview"},
    {"SizeAfterLabel", "Size after:"},
    {"SizeBeforeLabel", "Size before:"},
    {"StepLabel", "Step:"},
    {"StopButton", "Stop the Run"},
    {"StopSheetTitle", "Stop optimizing?"},
    {"StopTitle", "Stop"},
    {"StopTooltip", "Stop and empty the players"},
    {"SwfFilesFilter", "SWF movies (*.swf)"},
    {"SwitchTooltip", "Switch between the original and the optimised movie"},
    {"TasksMenu", "&Tasks"},
    {"TextFilesFilter", "Text files (*.txt)"},
    {"TimeLabel", "Time:"},
    {"ToOptimizeLabel", "To optimize:"},
    {"ToolbarTitle", "Commands"},
    {"WindowCloseMessage", "The previewed movie has not been saved. Save it before going on?"},
    {"ZoomString", "%@ %"},
}};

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
