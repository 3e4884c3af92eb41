// A message sink that keeps every report, for tests.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "LowCoreInterface.h"
#include "LowCoreObject.h"

struct RecordedMessage {
    int code;
    long value;
    int level;
    std::string source;  // class name of the reporting object
    std::string detail;  // the detail text, filled in
    std::string format;  // the detail text's format as the sink got it
    int depth;
};

class RecordingSink : public CLowCoreInterface {
public:
    void AddString(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        strings.push_back(Format(format, args));
        va_end(args);
        order.push_back('s');
    }
    void AddMessage(CLowCoreObject* source, int32_t code, int64_t value, uint8_t level, const char* format,
                    ...) override {
        m_LastCode = code;
        std::string detail;
        const std::string formatText = format != nullptr ? format : "";
        if (format != nullptr) {
            va_list args;
            va_start(args, format);
            detail = Format(format, args);
            va_end(args);
        }
        messages.push_back(
            {code, static_cast<long>(value), level, source ? source->GetClassName() : "", detail, formatText, m_Depth});
        order.push_back('m');
    }
    bool containsFilter() override { return filters > 0; }
    void foundFilter() override {
        ++filters;
        order.push_back('f');
    }

    int Count(int code) const {
        int n = 0;
        for (const auto& m : messages) n += m.code == code;
        return n;
    }
    const RecordedMessage* Find(int code) const {
        for (const auto& m : messages)
            if (m.code == code) return &m;
        return nullptr;
    }

    std::vector<RecordedMessage> messages;
    std::vector<std::string> strings;
    int filters = 0;
    // One letter for each report, in the order they came: 's' a string,
    // 'm' a coded message, 'f' a filter found.
    std::string order;

private:
    static std::string Format(const char* format, va_list args) {
        char buffer[1024];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        return buffer;
    }
};
