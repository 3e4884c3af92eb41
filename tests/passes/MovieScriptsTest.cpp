// Reading what scripts may reach: names of the root timeline in action
// records, whatever case, and records that do not read count as naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovieScripts.h"

namespace {

// An action record with operands.
std::vector<uint8_t> Record(uint8_t code, const std::vector<uint8_t>& operands) {
    // An action record is its code, then the operand length as two little-endian bytes, then the
    // operands.
    std::vector<uint8_t> bytes{code, static_cast<uint8_t>(operands.size()), static_cast<uint8_t>(operands.size() >> 8)};
    for (uint8_t byte : operands) bytes.push_back(byte);
    return bytes;
}

// String operands end with a zero byte.
std::vector<uint8_t> Text(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts)
        for (uint8_t byte : part) bytes.push_back(byte);
    return bytes;
}

// A push record with one operand: type 0 followed by the string.
std::vector<uint8_t> PushString(const std::string& text) { return Record(0x96, Join({{0}, Text(text)})); }

TEST(ActionsNameRoot, FindsRootNamesInStringOperands) {
    struct Case {
        const char* name;
        std::vector<uint8_t> actions;
        bool namesRoot;
    };
    // true means the script is taken to reach the root timeline: through _root in any case,
    // _level0, a path starting with a slash, or a record the reader cannot finish. That last
    // covers a length past the script's end, an unknown push type, or a pool with fewer strings
    // than its count. A 0 code ends reading, and relative paths, labels and bytes inside numbers
    // do not count.
    const Case cases[] = {
        {"stop, play and the end", {0x07, 0x06, 0x00}, false},
        {"a pushed member name", Join({PushString("score"), {0x1C, 0x00}}), false},
        {"_root pushed", Join({PushString("_root"), {0x1C, 0x00}}), true},
        {"_ROOT in a dotted path", PushString("_ROOT.game.score"), true},
        {"_level0 as a URL target", Record(0x83, Join({Text("a.swf"), Text("_level0")})), true},
        {"a slash path to tell a target", Record(0x8B, Text("/menu")), true},
        {"a relative slash path", Record(0x8B, Text("../menu")), false},
        {"a root variable in a constant pool", Record(0x88, Join({{2, 0}, Text("x"), Text("/:score")})), true},
        {"a label", Record(0x8C, Text("intro")), false},
        {"numbers and a register before a string",
         Record(0x96, Join({{7, 1, 0, 0, 0}, {4, 2}, {6, 0, 0, 0, 0, 0, 0, 0, 0}, {0}, Text("_root")})), true},
        {"a slash in a number is no path", Record(0x96, {7, '/', 0, 0, 0}), false},
        {"names after the end do not count", Join({{0x00}, PushString("_root")}), false},
        {"a record longer than the script", {0x96, 10, 0, 0, '_'}, true},
        {"a push of an unknown type", Record(0x96, {42, 0}), true},
        {"a constant pool that ends early", Record(0x88, Join({{3, 0}, Text("a")})), true},
    };
    for (const Case& c : cases) EXPECT_EQ(ActionsNameRoot(c.actions), c.namesRoot) << c.name;
}

}  // namespace
