// The figures the info sheet shows for a movie, or for a movie before and
// after optimisation: per category the bytes and their share of the whole,
// and the stored file lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CSWFInfo;

struct InfoRow {
    std::string label;
    uint32_t bytes[2] = {0, 0};
    double percent[2] = {0.0, 0.0};
};

struct InfoTable {
    std::vector<InfoRow> rows;  // shapes, morphs, fonts, actions, pictures, sounds, video, other, file
    uint32_t fileLength[2] = {0, 0};
    bool hasSecond = false;
};

// The table for `first` and, when given, `second`. Shares are of each
// record's own total (the file row shows 100, or 0 for an empty movie).
InfoTable MakeInfoTable(const CSWFInfo& first, const CSWFInfo* second);

// The table as text columns, for a terminal.
std::string FormatInfoTable(const InfoTable& table, const std::string& title);
