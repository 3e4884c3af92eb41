/*
 * Builds the statistics tables for the info sheet. MovieStatistics reads a movie's bytes through a
 * CSWFStream into a CSWFInfo. MakeInfoTable fills one row for each entry of Categories, in that
 * order, with bytes and shares for one or two movies. FormatInfoTable prints the table in
 * fixed-width columns.
 */
#include "InfoTable.h"

#include <algorithm>
#include <cstdio>

#include "SWFInfo.h"
#include "SWFStream.h"

namespace {

// Each entry's bytes member is a pointer into CSWFInfo, read as info->*bytes, so one loop serves
// every category.
struct Category {
    const char* label;
    const char* labelKey;
    uint32_t CSWFInfo::*bytes;
};

const Category Categories[] = {
    {"shapes", "ShapesInfoLabel", &CSWFInfo::m_ShapesSize},
    {"morphs", "MorphsInfoLabel", &CSWFInfo::m_MorphsSize},
    {"fonts", "FontsInfoLabel", &CSWFInfo::m_FontsSize},
    {"actions", "ActionsInfoLabel", &CSWFInfo::m_ScriptsSize},
    {"pictures", "PicturesInfoLabel", &CSWFInfo::m_BitmapsSize},
    {"sounds", "SoundsInfoLabel", &CSWFInfo::m_SoundsSize},
    {"video", "VideoInfoLabel", &CSWFInfo::m_VideosSize},
    {"other", "OtherInfoLabel", &CSWFInfo::m_OthersSize},
    {"file", "FileInfoLabel", &CSWFInfo::m_UnCompressedSize},
};

}  // namespace

std::unique_ptr<CSWFInfo> MovieStatistics(const std::optional<std::vector<uint8_t>>& bytes) {
    // Sizes above UINT32_MAX are refused because the stream takes a 32-bit length.
    if (!bytes || bytes->size() > UINT32_MAX) return nullptr;
    CSWFStream stream;
    // Empty bytes skip the write, and the statistics come from an empty stream. The position goes
    // back to 0 so CSWFInfo reads from the start.
    if (!bytes->empty() && !stream.WriteBuf(bytes->data(), static_cast<uint32_t>(bytes->size()))) return nullptr;
    stream.SetPosition(0);
    return std::make_unique<CSWFInfo>(&stream);
}

InfoTable MakeInfoTable(const CSWFInfo& first, const CSWFInfo* second) {
    InfoTable table;
    table.hasSecond = second != nullptr;
    const CSWFInfo* records[2] = {&first, second};
    for (const Category& category : Categories) {
        InfoRow row;
        row.label = category.label;
        row.labelKey = category.labelKey;
        // Without a second record, the second column keeps its zeros.
        for (int column = 0; column < 2; ++column) {
            const CSWFInfo* info = records[column];
            if (info == nullptr) continue;
            // A zero total is replaced by 1 so that an empty movie shows 0% rather than dividing
            // by zero.
            const double total = info->m_UnCompressedSize != 0 ? info->m_UnCompressedSize : 1.0;
            row.bytes[column] = info->*category.bytes;
            row.percent[column] = row.bytes[column] * 100.0 / total;
        }
        table.rows.push_back(row);
    }
    table.fileLength[0] = first.m_InputSize;
    table.fileLength[1] = second != nullptr ? second->m_InputSize : 0;
    // For lengths 1000 and 600 the maximum is 1000.1, so the bars are about 0.9999 and 0.5999.
    const double barMaximum = std::max(table.fileLength[0], table.fileLength[1]) + 0.1;
    for (int column = 0; column < 2; ++column) table.barFraction[column] = table.fileLength[column] / barMaximum;
    return table;
}

std::string FormatInfoTable(const InfoTable& table, const std::string& title) {
    std::string text = title + "\n";
    char line[160];
    // The header widths match the rows: 12 for the bytes and 8 for the "%7.1f%%" share.
    if (table.hasSecond)
        std::snprintf(line, sizeof line, "  %-10s %12s %8s %12s %8s\n", "", "original", "", "optimized", "");
    else
        std::snprintf(line, sizeof line, "  %-10s %12s %8s\n", "", "bytes", "");
    text += line;
    for (const InfoRow& row : table.rows) {
        if (table.hasSecond)
            std::snprintf(line, sizeof line, "  %-10s %12u %7.1f%% %12u %7.1f%%\n", row.label.c_str(), row.bytes[0],
                          row.percent[0], row.bytes[1], row.percent[1]);
        else
            std::snprintf(line, sizeof line, "  %-10s %12u %7.1f%%\n", row.label.c_str(), row.bytes[0], row.percent[0]);
        text += line;
    }
    // The last row shows the stored file lengths, which can differ from the "file" row's
    // uncompressed size.
    if (table.hasSecond)
        std::snprintf(line, sizeof line, "  %-10s %12u %8s %12u\n", "stored", table.fileLength[0], "",
                      table.fileLength[1]);
    else
        std::snprintf(line, sizeof line, "  %-10s %12u\n", "stored", table.fileLength[0]);
    text += line;
    return text;
}
