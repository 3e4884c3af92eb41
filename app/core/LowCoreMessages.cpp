#include "LowCoreMessages.h"

#include <cstdarg>
#include <cstdio>

#include "LocalizedStrings.h"
#include "LowCoreObject.h"

namespace {

// The localised format filled with the arguments. Texts from the library are
// ASCII; any other byte (it may come from the movie) is shown as '?', so a
// log line never carries control characters or broken UTF-8 to a terminal
// or a log file.
std::string FormatLibraryText(const char* format, va_list args) {
    const std::string localized = LocalizedString(format);
    va_list counting;
    va_copy(counting, args);
    const int length = std::vsnprintf(nullptr, 0, localized.c_str(), counting);
    va_end(counting);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), localized.c_str(), args);
    text.resize(static_cast<size_t>(length));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return text;
}

}  // namespace

void CLowCoreMessages::AddString(const char* format, ...) {
    if (!m_pLogArray || format == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::string text = FormatLibraryText(format, args);
    va_end(args);
    m_pLogArray->push_back("\t" + text);
}

void CLowCoreMessages::AddMessage(CLowCoreObject* source, int32_t code, int64_t value, uint8_t level,
                                  const char* format, ...) {
    m_LastCode = code;
    if (level == MessageLevel::Fatal && m_FatalCode == 0) m_FatalCode = code;
    if (level >= MessageLevel::Error && m_FirstErrorCode == 0) {
        m_FirstErrorCode = code;
        if (source != nullptr) m_FirstErrorSource = source->GetClassName();
    }
    if (!m_pLogArray) return;

    std::string message = LocalizedString(GetErrorMessage(static_cast<uint32_t>(code)));
    if (code == MessageCode::Unknown) message += std::to_string(code);
    std::string line = std::to_string(m_Depth) + " " + LocalizedString(ConvertErrorType(level)) + " " + message;
    if (source != nullptr) line += ", " + LocalizedString("class name") + ": " + source->GetClassName();
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        line += ", " + LocalizedString("with message") + ": " + FormatLibraryText(format, args);
        va_end(args);
    }
    if (value != 0) line += ", (\"" + std::to_string(value) + "\")";
    m_pLogArray->push_back("\t" + line);
}
