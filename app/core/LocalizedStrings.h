// The string table of user-visible texts, looked up by key.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

// Every entry of the string table, key and text, in key order.
std::span<const std::pair<std::string_view, std::string_view>> StringTable();

// The text for `key`; a key without an entry stands for itself.
std::string LocalizedString(std::string_view key);

// `format` with its first "%@" replaced by `argument` (the argument is never
// read as a format itself, so paths with '%' in them come out as they are).
std::string FormatString(std::string_view format, std::string_view argument);
