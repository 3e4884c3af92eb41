// What the scripts of a movie may reach beyond the character ids that tags
// name: the restructuring passes must leave alone what a script can touch.
// Scripts are read as the driver holds them: frame and init scripts as bytes
// or parsed, button and clip actions parsed.
#pragma once

#include <cstdint>
#include <span>

class CTagsItem;

struct MovieScripts {
    // Some timeline, button or placement carries a script (ActionScript 3
    // byte code included).
    bool any = false;
    // The movie holds ActionScript 3 (DoABC or SymbolClass) or says it
    // plays under it (FileAttributes).
    bool actionScript3 = false;
    // A script or a text variable names the root timeline (_root, _level,
    // or a target path that starts with '/'), or a script could not be read.
    bool namesRoot = false;
};

// The scripts of the timeline `tags` and of its sprites.
MovieScripts ScanScripts(CTagsItem* tags);

// Whether the action records in `actions` (up to their End action or the
// end of the bytes) name the root timeline: a string of a constant pool, a
// push, a URL, a label or a target that holds "_root" or "_level" (in any
// case) or starts with '/'. Records that do not lie whole in the bytes count
// as naming it.
bool ActionsNameRoot(std::span<const uint8_t> actions);
