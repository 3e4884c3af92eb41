// What each setting acts on: which content it changes and which it leaves as
// it is, so that a user who sees no change can tell why. The parameters
// window shows it as the tool tip of the setting's control, the command line
// in its help.
#pragma once

#include <string>
#include <string_view>

// The help text of a setting, from the string table (its key followed by
// "Help").
std::string ParameterHelp(std::string_view key);
