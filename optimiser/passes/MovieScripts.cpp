/*
 * Scans a movie's tags for scripts and records three facts: whether any script exists, whether
 * ActionScript 3 is present, and whether a script or a text variable may name the root timeline.
 * ScanScripts passes every tag to Scanner::Visit. Visit reads a raw tag body when RawBody yields
 * one, and the parsed action lists otherwise. Parsed actions are written back to bytes, so both
 * paths end in ActionsNameRoot, which walks the action records and gives each record's operands to
 * OperandsNameRoot. A record or operand that cannot be read counts as naming the root.
 */
#include "MovieScripts.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <vector>

#include "ActionTags.h"
#include "BasicTags.h"
#include "Buttons.h"
#include "ClipActions.h"
#include "ControlTags.h"
#include "DisplayList.h"
#include "EditTextTag.h"
#include "SWFStream.h"
#include "StringItems.h"
#include "TagWalk.h"

namespace {

constexpr uint16_t DoActionCode = 12;
constexpr uint16_t DoInitActionCode = 59;
constexpr uint16_t DoAbcCode = 72;
constexpr uint16_t SymbolClassCode = 76;
constexpr uint16_t DoAbc2Code = 82;
constexpr uint16_t FileAttributesCode = 69;
// The ActionScript 3 bit of the first byte of FileAttributes.
constexpr uint8_t ActionScript3Flag = 0x08;

// Only the text side is lowered before comparing, so word must be passed in lower case.
bool ContainsNoCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }) != text.end();
}

// Example: "/clip", "_ROOT.x" and "my_level2" all count.
bool NamesRoot(std::string_view text) {
    return (!text.empty() && text.front() == '/') || ContainsNoCase(text, "_root") || ContainsNoCase(text, "_level");
}

// Reads the NUL-terminated strings of an action's operands.
class Operands {
public:
    explicit Operands(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}
    bool AtEnd() const { return m_Position >= m_Bytes.size(); }
    bool Skip(size_t n) {
        // Compares n with the bytes left instead of adding it to the position, so a huge n cannot
        // wrap past the end.
        if (m_Bytes.size() - m_Position < n) return false;
        m_Position += n;
        return true;
    }
    bool Byte(uint8_t& value) {
        if (AtEnd()) return false;
        value = m_Bytes[m_Position++];
        return true;
    }
    // Fails with the position unchanged when no NUL lies ahead; on success the position moves past
    // the NUL and never passes the end.
    bool String(std::string_view& text) {
        const auto* start = m_Bytes.data() + m_Position;
        const auto* end = std::find(start, m_Bytes.data() + m_Bytes.size(), uint8_t{0});
        if (end == m_Bytes.data() + m_Bytes.size()) return false;
        text = std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(end - start));
        m_Position += text.size() + 1;
        return true;
    }

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
};

// Whether the operands of one action name the root; true when they cannot
// be read.
bool OperandsNameRoot(uint8_t code, std::span<const uint8_t> bytes) {
    Operands operands(bytes);
    std::string_view text;
    switch (code) {
        case 0x83:  // GetURL: URL and target
            // Both strings must read and neither may name the root; a missing target string counts
            // as naming it.
            return !operands.String(text) || NamesRoot(text) || !operands.String(text) || NamesRoot(text);
        case 0x8B:  // SetTarget
        case 0x8C:  // GotoLabel
            return !operands.String(text) || NamesRoot(text);
        case 0x88: {  // ConstantPool
            uint8_t low = 0, high = 0;
            if (!operands.Byte(low) || !operands.Byte(high)) return true;
            // The count is a little-endian 16-bit value: low 2 and high 1 give 258 strings, and
            // each one must read.
            for (unsigned n = low | unsigned{high} << 8; n > 0; --n)
                if (!operands.String(text) || NamesRoot(text)) return true;
            return false;
        }
        case 0x96: {  // Push: typed values
            // Bytes a value of each type takes after its type byte; strings
            // (type 0) are read on their own.
            constexpr int Sizes[] = {-1, 4, 0, 0, 1, 1, 8, 4, 1, 2};
            // Each value is a type byte followed by its payload. An unknown type, a string without
            // a NUL, or a payload running past the operands ends the walk as naming the root.
            while (!operands.AtEnd()) {
                uint8_t type = 0;
                operands.Byte(type);
                if (type >= std::size(Sizes)) return true;
                if (type == 0) {
                    if (!operands.String(text) || NamesRoot(text)) return true;
                } else if (!operands.Skip(static_cast<size_t>(Sizes[type]))) {
                    return true;
                }
            }
            return false;
        }
        default: return false;
    }
}

// Action bytes of a parsed script, written out; empty when they do not write.
std::vector<uint8_t> WrittenActions(CActionsItem* actions) {
    CSWFStream out;
    // A stream with no data also yields empty bytes, which Parsed treats as unreadable.
    if (actions == nullptr || !actions->WriteSWF(&out) || out.GetData() == nullptr) return {};
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

class Scanner {
public:
    MovieScripts result;

    // Tag codes that mean ActionScript 3, or a parsed FileAttributes with its flag set, end the
    // visit at once. Other tags are read from their raw body when the driver kept one, else
    // through their parsed actions.
    void Visit(CSWFItem& tag) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        const uint16_t code = static_cast<CTag&>(tag).m_Code;
        if (code == DoAbcCode || code == DoAbc2Code || code == SymbolClassCode) {
            result.any = result.actionScript3 = true;
            return;
        }
        if (tag.GetClassID() == ClassId::CFileAttributesTag && static_cast<CFileAttributesTag&>(tag).m_ActionScript3) {
            result.actionScript3 = true;
            return;
        }
        if (RawBody(tag, data, size)) {
            if (code == FileAttributesCode && size >= 1 && (data[0] & ActionScript3Flag) != 0)
                result.actionScript3 = true;
            if (code == DoActionCode) Raw(std::span(data, size));
            // A DoInitAction body opens with the two-byte id of the sprite it initialises; a
            // shorter body still counts as a script with no actions.
            if (code == DoInitActionCode) Raw(size >= 2 ? std::span(data + 2, size - 2) : std::span<const uint8_t>());
            return;
        }
        switch (tag.GetClassID()) {
            case ClassId::CDoActionTag: Parsed(static_cast<CDoActionTag&>(tag).m_pActions); break;
            case ClassId::CDoInitActionsTag: Parsed(static_cast<CDoInitActionsTag&>(tag).m_pActions); break;
            case ClassId::CDefineButtonTag: Parsed(static_cast<CDefineButtonTag&>(tag).m_pActions); break;
            case ClassId::CDefineButton2Tag: {
                const CButtonCondActionsItem* conditions = static_cast<CDefineButton2Tag&>(tag).m_pActions;
                for (int i = 0; conditions != nullptr && i < conditions->GetSize(); ++i)
                    if (auto* condition = static_cast<CButtonCondActionItem*>(conditions->GetAt(i)))
                        Parsed(condition->m_pActions);
                break;
            }
            case ClassId::CPlaceObject2Tag:
            case ClassId::CPlaceObject3Tag: {
                const CClipActionsItem* clip = static_cast<CPlaceObject2Tag&>(tag).m_pClipActions;
                const CClipActionsRecordsItem* records = clip != nullptr ? clip->m_pClipActionsRecords : nullptr;
                for (int i = 0; records != nullptr && i < records->GetSize(); ++i)
                    if (auto* record = static_cast<CClipActionsRecordItem*>(records->GetAt(i)))
                        Parsed(record->m_pActions);
                break;
            }
            case ClassId::CDefineEditTextTag: {
                const C0TrmStringItem* variable = static_cast<CDefineEditTextTag&>(tag).m_pVariableName;
                // A text field's variable name is checked like a script target, but it does not
                // set any.
                if (variable != nullptr && NamesRoot(variable->GetText())) result.namesRoot = true;
                break;
            }
            default: break;
        }
    }

private:
    void Raw(std::span<const uint8_t> actions) {
        // A raw frame script counts even when its bytes are empty; the root check is skipped once
        // some script has already named the root.
        result.any = true;
        if (!result.namesRoot && ActionsNameRoot(actions)) result.namesRoot = true;
    }
    void Parsed(CActionsItem* actions) {
        if (actions == nullptr || actions->GetSize() == 0) return;
        result.any = true;
        if (result.namesRoot) return;
        const std::vector<uint8_t> bytes = WrittenActions(actions);
        // Actions that fail to write back count as naming the root, as an unreadable script does.
        if (bytes.empty() || ActionsNameRoot(bytes)) result.namesRoot = true;
    }
};

}  // namespace

bool ActionsNameRoot(std::span<const uint8_t> actions) {
    size_t position = 0;
    // A record is a code byte; codes from 0x80 up add a little-endian 16-bit length and that many
    // operand bytes. So 8C 03 00 'a' 'b' 00 is a GotoLabel of "ab" six bytes long, and a code of 0
    // ends the walk.
    while (position < actions.size()) {
        const uint8_t code = actions[position++];
        if (code == 0) return false;
        if (code < 0x80) continue;
        // The checks compare with what is left, so a length field or operands cut off by the end
        // count as naming the root.
        if (actions.size() - position < 2) return true;
        const size_t length = actions[position] | size_t{actions[position + 1]} << 8;
        position += 2;
        if (actions.size() - position < length) return true;
        if (OperandsNameRoot(code, actions.subspan(position, length))) return true;
        position += length;
    }
    return false;
}

MovieScripts ScanScripts(CTagsItem* tags) {
    Scanner scanner;
    ForEachTag(tags, [&scanner](CSWFItem& tag) { scanner.Visit(tag); });
    return scanner.result;
}
