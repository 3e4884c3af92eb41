// Root of the object model: every object knows its class id, and its class
// name comes from the class-name table. There is no other run-time type
// information: kind tests compare class ids.
#pragma once

#include "ClassIds.h"

class CLowCoreObject {
public:
    virtual ~CLowCoreObject() = default;
    virtual int GetClassID() const { return ClassId::CLowCoreObject; }
    // The entry of the class-name table for GetClassID().
    const char* GetClassName() const;
};
