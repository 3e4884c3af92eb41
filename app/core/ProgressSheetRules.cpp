#include "ProgressSheetRules.h"

#include "ProgressController.h"

std::vector<std::string> RunLogLines(const ProgressController& sheet) {
    std::vector<std::string> lines = sheet.logStrings();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string LogFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

SheetEnd EndOfBatch(bool hideWindow, bool onlyIfNoErrors, bool showLog, bool logEmpty) {
    if (hideWindow && (!onlyIfNoErrors || logEmpty)) return SheetEnd::Close;
    if (showLog && !logEmpty) return SheetEnd::ShowLog;
    return SheetEnd::Stay;
}
