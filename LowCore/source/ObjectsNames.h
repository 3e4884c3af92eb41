// The class-name table, indexed by class id.
#pragma once

#include "ClassIds.h"

// One name for every class id.
inline constexpr int ObjectsNamesCount = ClassId::Count;
extern const char* const ObjectsNames[ObjectsNamesCount];
