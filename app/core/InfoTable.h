// The figures the info sheet shows for a movie, or for a movie before and
// after optimisation: per category the bytes and their share of the whole,
// and the stored file lengths.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSWFInfo;

struct InfoRow {
    std::string label;
    const char* labelKey = "";  // its text in the window
    uint32_t bytes[2] = {0, 0};
    double percent[2] = {0.0, 0.0};
};

struct InfoTable {
    std::vector<InfoRow> rows;  // shapes, morphs, fonts, actions, pictures, sounds, video, other, file
    uint32_t fileLength[2] = {0, 0};
    // The two lengths as bars of one scale, from 0 to 1: both share the
    // maximum, a tenth of a byte above the larger length, so the larger bar
    // is almost full and two empty movies show two empty bars.
    double barFraction[2] = {0.0, 0.0};
    bool hasSecond = false;
};

// The statistics of a movie's bytes; nothing without bytes or for more bytes
// than a movie can hold.
std::unique_ptr<CSWFInfo> MovieStatistics(const std::optional<std::vector<uint8_t>>& bytes);

// The table for `first` and, when given, `second`. Shares are of each
// record's own total (the file row shows 100, or 0 for an empty movie).
InfoTable MakeInfoTable(const CSWFInfo& first, const CSWFInfo* second);

// The table as text columns, for a terminal.
std::string FormatInfoTable(const InfoTable& table, const std::string& title);
