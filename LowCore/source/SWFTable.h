// The character dictionary of a document: what each character id names and
// who refers to it. Built from the tag list and attached to the document.
#pragma once

#include "LowCoreObject.h"

class CSWFTable : public CLowCoreObject {
public:
    int GetClassID() const override { return ClassId::CSWFTable; }
};
