#include "InfoTable.h"

#include <cstdio>

#include "SWFInfo.h"

namespace {

struct Category {
    const char* label;
    uint32_t CSWFInfo::*bytes;
};

const Category Categories[] = {
    {"shapes", &CSWFInfo::m_ShapesSize},     {"morphs", &CSWFInfo::m_MorphsSize},
    {"fonts", &CSWFInfo::m_FontsSize},       {"actions", &CSWFInfo::m_ScriptsSize},
    {"pictures", &CSWFInfo::m_BitmapsSize},  {"sounds", &CSWFInfo::m_SoundsSize},
    {"video", &CSWFInfo::m_VideosSize},      {"other", &CSWFInfo::m_OthersSize},
    {"file", &CSWFInfo::m_UnCompressedSize},
};

}  // namespace

InfoTable MakeInfoTable(const CSWFInfo& first, const CSWFInfo* second) {
    InfoTable table;
    table.hasSecond = second != nullptr;
    const CSWFInfo* records[2] = {&first, second};
    for (const Category& category : Categories) {
        InfoRow row;
        row.label = category.label;
        for (int column = 0; column < 2; ++column) {
            const CSWFInfo* info = records[column];
            if (info == nullptr) continue;
            const double total = info->m_UnCompressedSize != 0 ? info->m_UnCompressedSize : 1.0;
            row.bytes[column] = info->*category.bytes;
            row.percent[column] = row.bytes[column] * 100.0 / total;
        }
        table.rows.push_back(row);
    }
    table.fileLength[0] = first.m_InputSize;
    table.fileLength[1] = second != nullptr ? second->m_InputSize : 0;
    return table;
}

std::string FormatInfoTable(const InfoTable& table, const std::string& title) {
    std::string text = title + "\n";
    char line[160];
    if (table.hasSecond)
        std::snprintf(line, sizeof line, "  %-10s %12s %8s %12s %8s\n", "", "original", "", "optimised", "");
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
    if (table.hasSecond)
        std::snprintf(line, sizeof line, "  %-10s %12u %8s %12u\n", "stored", table.fileLength[0], "",
                      table.fileLength[1]);
    else
        std::snprintf(line, sizeof line, "  %-10s %12u\n", "stored", table.fileLength[0]);
    text += line;
    return text;
}
