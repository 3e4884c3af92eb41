// The parameter set of a command-line run: a preset, completed as the
// parameters window completes it, with the settings given by --set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "ParameterSet.h"

// The preset file that `preset` names: an existing file, else a preset of
// the user's, else a built-in one, by file name (with or without ".plist")
// or by display name; the built-in "default.plist" when `preset` is empty.
// Nothing when none exists.
std::optional<std::filesystem::path> FindPresetFile(const std::string& preset);

// The settings of the run, or nothing with a message in `error`.
std::optional<ParameterSet> RunParameters(const CliOptions& options, std::string& error);

// One line per setting, in the parameters window's order: "KEY = VALUE".
std::string ParametersListing(const ParameterSet& params);
