/*
 * Looks up a setting's help text under its key plus "Help".
 */
#include "ParameterHelp.h"

#include "LocalizedStrings.h"

std::string ParameterHelp(std::string_view key) { return LocalizedString(std::string(key) + "Help"); }
