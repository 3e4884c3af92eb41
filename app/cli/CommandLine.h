// The options of trevasse-cli.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ParameterSet.h"

enum class FilterChoice { GoOn, Cancel };

// The most threads --threads takes.
inline constexpr unsigned MaxThreads = 256;

struct ParameterAssignment {
    std::string key;
    ParameterValue value;
};

struct CliOptions {
    std::vector<std::string> files;
    std::filesystem::path outputFolder;  // empty: beside each input
    std::string suffix = "_opt";
    std::string preset;  // file or preset name; empty: the built-in default
    std::vector<ParameterAssignment> assignments;
    FilterChoice filters = FilterChoice::GoOn;
    unsigned threads = 0;  // for the passes' items; 0: the machine's cores
    bool listParameters = false;
    bool showInfo = false;  // statistics of each movie before and after
    bool quiet = false;
    bool help = false;
};

// The options, or a message saying what is wrong with the command line.
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// "KEY=VALUE" for one of the 44 keys, the value written as the key's stored
// type wants it (a boolean as true/false, yes/no, on/off or 1/0; an integer;
// a number). Nothing when the key is unknown or the value does not fit.
std::optional<ParameterAssignment> ParseAssignment(const std::string& text, std::string& error);

// The text of --help.
std::string HelpText();
