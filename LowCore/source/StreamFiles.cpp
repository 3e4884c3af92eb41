// Loading a stream from a file and saving it, atomically, to a path.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "SWFStream.h"

uint64_t CSWFStream::GetFileSize(FILE* file) {
    if (file == nullptr) return 0;
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < 0) return 0;
    return static_cast<uint64_t>(end);
}

bool CSWFStream::WriteFile(FILE* file, uint32_t n) {
    if (file == nullptr || n == 0 || !m_OwnsData) return false;
    const uint64_t end = uint64_t{GetPosition()} + n;
    if (end > UINT32_MAX) return false;
    if (end > GetSize() && !SetSize(static_cast<uint32_t>(end))) return false;
    if (std::fread(m_pData + m_Position, 1, n, file) != n) return false;
    SetPosition(end);
    return true;
}

bool CSWFStream::LoadFromFile(FILE* file) {
    if (file == nullptr || !m_OwnsData) return false;
    std::rewind(file);
    const uint64_t size = GetFileSize(file);
    if (size > UINT32_MAX) return false;
    if (size == 0) {
        PSetSize(0);
        return true;
    }
    if (!SetSize(GetPosition() + static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX - GetPosition()))))
        return false;
    const bool read = WriteFile(file, static_cast<uint32_t>(size));
    SetBit(8);
    SetPosition(0);
    return read;
}

bool CSWFStream::LoadFromFile(const char* path) {
    if (path == nullptr) return false;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    const bool loaded = LoadFromFile(file);
    std::fclose(file);
    return loaded;
}

bool CSWFStream::SaveToFile(FILE* file) const {
    if (file == nullptr) return false;
    std::rewind(file);
    const uint32_t size = GetSize();
    if (size != 0 && std::fwrite(m_pData, 1, size, file) != size) return false;
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

bool CSWFStream::SaveToFile(const char* path) const {
    if (path == nullptr || *path == '\0') return false;
    std::string temporary = std::string(path) + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool saved = SaveToFile(file) && fsync(fileno(file)) == 0;
    saved = (std::fclose(file) == 0) && saved;
    if (saved) saved = std::rename(temporary.c_str(), path) == 0;
    if (!saved) unlink(temporary.c_str());
    return saved;
}
