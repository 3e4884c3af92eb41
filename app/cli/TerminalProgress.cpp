/*
 * Draws a single progress line on a terminal. Each write starts with a carriage return and an ANSI
 * erase, so Draw overwrites the previous line, Print replaces it with a line that stays, and Clear
 * wipes it. Every call flushes, so the line shows at once.
 */
#include "TerminalProgress.h"

#include <algorithm>
#include <filesystem>

#include "ElapsedTime.h"
#include "ProgressController.h"

namespace {

constexpr int BarWidth = 22;
// Erases the line the cursor is on (ANSI), after a carriage return.
constexpr const char* ClearLine = "\r\033[K";

}  // namespace

void TerminalProgress::Draw(size_t file, size_t files, const std::string& path, int32_t step, double seconds) {
    // The step is clamped to 0..LastStep before scaling, and integer division rounds down: halfway
    // fills 11 of the 22 cells. The printed step number is not clamped.
    const int filled = std::clamp(step, 0, ProgressController::LastStep) * BarWidth / ProgressController::LastStep;
    const std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(BarWidth - filled, '-');
    // Only the file's name is shown, not its folder.
    std::fprintf(m_Out, "%s[%zu/%zu] %s [%s] %2d/%d %s", ClearLine, file, files,
                 std::filesystem::path(path).filename().c_str(), bar.c_str(), step, ProgressController::LastStep,
                 ElapsedTimeText(seconds).c_str());
    std::fflush(m_Out);
}

void TerminalProgress::Print(const std::string& line) {
    std::fprintf(m_Out, "%s%s\n", ClearLine, line.c_str());
    std::fflush(m_Out);
}

void TerminalProgress::Clear() {
    std::fputs(ClearLine, m_Out);
    std::fflush(m_Out);
}
