// The class-name table, indexed by class id.
#pragma once

inline constexpr int ObjectsNamesCount = 338;
extern const char* const ObjectsNames[ObjectsNamesCount];
