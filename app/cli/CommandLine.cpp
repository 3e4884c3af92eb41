#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DataFolders.h"
#include "OutputPath.h"
#include "ParameterHelp.h"
#include "PresetsFolder.h"

namespace {

std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "yes" || text == "on" || text == "1") return true;
    if (text == "false" || text == "no" || text == "off" || text == "0") return false;
    return std::nullopt;
}

template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// `text` in lines of at most `width` characters, each after `indent` spaces;
// a word longer than a line has one of its own.
std::string Wrapped(const std::string& text, size_t indent, size_t width) {
    std::string wrapped;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            wrapped += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) wrapped += std::string(indent, ' ') + line + "\n";
    return wrapped;
}

// Every setting with what it acts on.
std::string SettingsHelp() {
    std::string help;
    for (const ParameterKey& key : ParameterKeys)
        help += std::string("  ") + key.key + "\n" + Wrapped(ParameterHelp(key.key), 6, 78);
    return help;
}

// " (A, B, C)": the display names of the built-in presets, when there are any.
std::string BuiltInPresetNames() {
    std::string names;
    for (const PresetEntry& entry : ListPresets(BundledPresetsFolder()))
        names += (names.empty() ? " (" : ", ") + entry.name;
    return names.empty() ? names : names + ")";
}

}  // namespace

std::optional<ParameterAssignment> ParseAssignment(const std::string& text, std::string& error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        error = "--set wants KEY=VALUE, not \"" + text + "\"";
        return std::nullopt;
    }
    const std::string key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    const ParameterKey* entry = FindParameterKey(key);
    if (entry == nullptr) {
        error = "unknown parameter \"" + key + "\" (--list-parameters shows them)";
        return std::nullopt;
    }
    std::optional<ParameterValue> parsed;
    switch (entry->stored) {
        case StoredType::Bool:
            if (auto b = ParseBool(value)) parsed = *b;
            break;
        case StoredType::Int:
            if (auto i = ParseNumber<int32_t>(value)) parsed = *i;
            break;
        case StoredType::Double:
            if (auto d = ParseNumber<double>(value); d && std::isfinite(*d)) parsed = *d;
            break;
    }
    if (!parsed) {
        const char* wanted = entry->stored == StoredType::Bool  ? "true or false"
                             : entry->stored == StoredType::Int ? "a whole number"
                                                                : "a number";
        error = "\"" + key + "\" wants " + wanted + ", not \"" + value + "\"";
        return std::nullopt;
    }
    return ParameterAssignment{key, *parsed};
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CliOptions options;
    bool onlyFiles = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        // "--name=value" or "--name value" / "-x value".
        std::string name = argument;
        std::optional<std::string> attached;
        if (const size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (attached) return attached;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        auto missing = [&] { return ParsedCommandLine{std::nullopt, name + " wants a value"}; };

        if (name == "-h" || name == "--help") {
            options.help = true;
        } else if (name == "-q" || name == "--quiet") {
            options.quiet = true;
        } else if (name == "-i" || name == "--info") {
            options.showInfo = true;
        } else if (name == "--list-parameters") {
            options.listParameters = true;
        } else if (name == "-o" || name == "--output-dir") {
            const auto folder = value();
            if (!folder || folder->empty()) return missing();
            options.outputFolder = *folder;
        } else if (name == "-s" || name == "--suffix") {
            const auto suffix = value();
            if (!suffix) return missing();
            if (!IsValidSuffix(*suffix))
                return {std::nullopt, "the suffix must stay inside the file name: no '/' and no \"..\""};
            options.suffix = *suffix;
        } else if (name == "-p" || name == "--preset") {
            const auto preset = value();
            if (!preset || preset->empty()) return missing();
            options.preset = *preset;
        } else if (name == "-D" || name == "--set") {
            const auto assignment = value();
            if (!assignment) return missing();
            std::string error;
            auto parsed = ParseAssignment(*assignment, error);
            if (!parsed) return {std::nullopt, error};
            options.assignments.push_back(std::move(*parsed));
        } else if (name == "-j" || name == "--threads") {
            const auto count = value();
            if (!count) return missing();
            const auto threads = ParseNumber<unsigned>(*count);
            if (!threads || *threads == 0 || *threads > MaxThreads)
                return {std::nullopt, "--threads wants a whole number from 1 to " + std::to_string(MaxThreads) +
                                          ", not \"" + *count + "\""};
            options.threads = *threads;
        } else if (name == "--filters") {
            const auto choice = value();
            if (!choice) return missing();
            if (*choice == "go-on")
                options.filters = FilterChoice::GoOn;
            else if (*choice == "cancel")
                options.filters = FilterChoice::Cancel;
            else
                return {std::nullopt, "--filters wants go-on or cancel, not \"" + *choice + "\""};
        } else {
            return {std::nullopt, "unknown option " + name + " (--help lists them)"};
        }
    }
    if (!options.help && !options.listParameters && options.files.empty())
        return {std::nullopt, "no movie named (--help explains the use)"};
    return {options, {}};
}

std::string HelpText() {
    const std::filesystem::path userPresets = UserPresetsFolder();
    return "Usage: trevasse-cli [OPTION]... FILE...\n"
           "\n"
           "Makes SWF movies smaller. Each FILE is a SWF movie (\"FWS\" or \"CWS\") or a\n"
           "projector that carries one (a Windows .exe, or a Mac projector with any\n"
           "other name). The optimized movie is written next to its input, named after\n"
           "it less its extension, plus the suffix, plus \".swf\": movie.swf gives\n"
           "movie_opt.swf. An input is never overwritten: a file whose output would\n"
           "be the input itself fails.\n"
           "\n"
           "Options:\n"
           "  -o, --output-dir DIR  write the optimized movies into DIR (made when\n"
           "                        missing) instead of next to each input\n"
           "  -s, --suffix TEXT     the suffix of the output names (default \"_opt\");\n"
           "                        it may not hold '/' or \"..\"\n"
           "  -p, --preset PRESET   the parameters to use: a preset file, or the name of\n" +
           Wrapped("one of your presets (in " +
                       (userPresets.empty() ? std::string("the user's data folder") : userPresets.string()) +
                       ") or of the built-in ones" + BuiltInPresetNames() +
                       ", as the Presets menu shows it or as its file is named; default: the built-in "
                       "\"default.plist\"",
                   24, 78) +
           "  -D, --set KEY=VALUE   change one parameter of the preset; may be given\n"
           "                        many times. VALUE is true/false (also yes/no,\n"
           "                        on/off, 1/0), a whole number or a number, as the\n"
           "                        parameter wants. Values outside a parameter's\n"
           "                        range are brought into it.\n"
           "      --filters ANSWER  what to do with a movie that holds graphic\n"
           "                        filters: go-on (default; the movie's log says so)\n"
           "                        or cancel (the run stops at that movie)\n"
           "  -j, --threads N       handle the shapes, glyphs, pictures, sounds and\n"
           "                        videos of a movie on N threads (default: one for\n"
           "                        each of the machine's cores); the output is the\n"
           "                        same for any N\n"
           "      --list-parameters print the parameters that would be used, and stop\n"
           "  -i, --info            after the run, show for each optimized movie what\n"
           "                        it spends its bytes on (shapes, morphs, fonts,\n"
           "                        actions, pictures, sounds, video, other) before\n"
           "                        and after, with each category's share\n"
           "  -q, --quiet           no progress display\n"
           "  -h, --help            show this text, and stop\n"
           "\n"
           "Parameters (KEY of --set; --list-parameters shows what a run would use),\n"
           "and what each acts on. A movie that does not get smaller is written as it\n"
           "was read, and the run's log names every sound and video stream left as it\n"
           "was, and why:\n" +
           SettingsHelp() +
           "\n"
           "On a terminal the progress is shown as it goes (file k of n, and the step of\n"
           "the file in work, 0 to 22). Ctrl-C stops the run after the step in work.\n"
           "At the end come the counts of optimized and omitted files, the sizes before\n"
           "and after, the percentage saved, and the run's log: the messages met in\n"
           "each optimized movie, and for each file that failed a line and the reason\n"
           "under it. A movie cut short (its data ends before its End tag and before\n"
           "the length its header states) is damaged and fails.\n"
           "\n"
           "Exit status: 0 when every file was optimized; 1 when a file failed or the\n"
           "run was stopped; 2 when the command line or the preset is wrong.\n";
}
