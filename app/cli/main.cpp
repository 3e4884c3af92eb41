// trevasse-cli: optimises the movies named on the command line in one batch,
// with no window, over the same driver as the desktop program.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "BatchRun.h"
#include "CliFilterAnswer.h"
#include "CommandLine.h"
#include "LeftOutReason.h"
#include "OutputPath.h"
#include "ProgressController.h"
#include "RunQueue.h"
#include "RunReport.h"
#include "Settings.h"
#include "TaskIntake.h"
#include "TerminalProgress.h"
#include "WorkLoop.h"

namespace {

// Code 0 also covers --help and --parameter listing. Code 1 means a name was refused, the run was
// stopped, or some task was not optimised. Code 2 means the run never started.
constexpr int ExitAllOptimized = 0;
constexpr int ExitSomeFailed = 1;
constexpr int ExitUsage = 2;

// It is atomic because the signal handler sets it while RunBatch reads it.
std::atomic<bool> StopRequested{false};

// The first Ctrl-C asks the run to stop after the step in work; a second one
// ends the program at once.
extern "C" void OnInterrupt(int) {
    StopRequested = true;
    std::signal(SIGINT, SIG_DFL);
}

// Returning the usage code lets callers write "return Fail(...)".
int Fail(const std::string& message) {
    std::fprintf(stderr, "trevasse-cli: %s\n", message.c_str());
    return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program's own name, is not passed as an argument.
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) return Fail(parsed.error);
    const CliOptions& options = *parsed.options;
    // Help is answered before any preset is looked up, so it works even when the presets are
    // missing.
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return ExitAllOptimized;
    }

    std::string error;
    const auto params = RunParameters(options, error);
    if (!params) return Fail(error);
    // The listing comes after RunParameters, so it includes the --set assignments.
    if (options.listParameters) {
        std::fputs(ParametersListing(*params).c_str(), stdout);
        return ExitAllOptimized;
    }

    // Refused names are reported and the rest still run, but each refusal makes the exit code 1.
    Intake intake = TakeFiles(options.files, {});
    for (const std::string& name : intake.refused)
        std::fprintf(stderr, "trevasse-cli: %s %s; left out\n", name.c_str(), LeftOutReason(name).c_str());
    if (intake.added.empty()) return Fail("no movie to optimize");
    // This check runs before anything is written, so no input can overwrite another's output.
    if (const auto shared = SharedOutputPath(intake.added, options.suffix, options.outputFolder))
        return Fail("two of the movies would be written to " + shared->string());
    if (!options.outputFolder.empty()) {
        std::error_code folderError;
        // The error from create_directories is not checked; the is_directory test that follows
        // decides, and it also accepts a folder that already exists.
        std::filesystem::create_directories(options.outputFolder, folderError);
        if (!std::filesystem::is_directory(options.outputFolder, folderError))
            return Fail("cannot make the folder " + options.outputFolder.string());
    }

    CliFilterAnswer filters(options.filters);
    WorkLoop loop;
    // RunQueue posts its work to the loop, and RunBatch runs the loop.
    RunQueue queue([&loop](std::function<void()> work) { loop.post(std::move(work)); });
    ProgressController& sheet = queue.sheet();
    sheet.setTasks(std::move(intake.added));
    sheet.setIsPreview(false);
    sheet.setPrefix(options.suffix);
    sheet.setOutputFolder(options.outputFolder);
    sheet.setParameters(*params);
    sheet.setPasses(BuiltPasses(options.threads));
    // The same object both answers the filter question and holds the remembered answer.
    queue.setFilterQuestion(&filters, &filters);

    // The handler is in place only while the batch runs. Once it is reset, a Ctrl-C during the
    // report ends the program at once.
    std::signal(SIGINT, OnInterrupt);
    // Progress is drawn only when stderr is a terminal and --quiet was not given. Otherwise
    // RunBatch receives no display.
    const bool showProgress = !options.quiet && isatty(STDERR_FILENO) == 1;
    TerminalProgress display(stderr);
    // A steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    RunBatch(queue, loop, showProgress ? &display : nullptr, StopRequested);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::signal(SIGINT, SIG_DFL);

    // A stop caused by --filters=cancel is reported in place of the plain "stopped".
    if (!filters.cancelledAt().empty())
        std::fprintf(stderr, "trevasse-cli: stopped at %s, which holds graphic filters (--filters=cancel)\n",
                     filters.cancelledAt().c_str());
    else if (sheet.terminateFlag())
        std::fputs("trevasse-cli: stopped\n", stderr);
    std::fputs(RunReport(sheet, elapsed.count()).c_str(), stdout);
    if (options.showInfo) std::fputs(InfoReport(sheet, options.suffix, options.outputFolder).c_str(), stdout);

    // Success needs every given name taken in, no stop, and every task optimised.
    const bool allOptimized =
        intake.refused.empty() && !sheet.terminateFlag() && sheet.optimizedTasks().size() == sheet.tasks().size();
    return allOptimized ? ExitAllOptimized : ExitSomeFailed;
}
