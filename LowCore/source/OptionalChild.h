// Optional parts of a record are owned children whose presence is the flag
// the format writes for them; a SetHas operation makes or drops the child.
#pragma once

#include <cstdint>

#include "SWFObject.h"

// Makes a default child when `present` and there is none; deletes it when
// not. Nothing changes when the presence already matches.
template <class T>
void SetPresence(T*& child, bool present, CSWFObject* owner, uint8_t style) {
    if ((child != nullptr) == present) return;
    if (present) {
        child = new T(owner, style);
    } else {
        delete child;
        child = nullptr;
    }
}
