// The progress line on a terminal: file k of n, its name, the step bar of the
// file in work and the clock. It redraws one line in place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class TerminalProgress {
public:
    explicit TerminalProgress(std::FILE* out) : m_Out(out) {}

    void Draw(size_t file, size_t files, const std::string& path, int32_t step, double seconds);
    // Replaces the progress line by a line that stays.
    void Print(const std::string& line);
    void Clear();

private:
    std::FILE* m_Out;
};
