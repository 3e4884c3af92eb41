#include "SWFInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>

namespace {

constexpr uint32_t ProjectorMagic = 0xFA123456;
constexpr uint64_t TrailerSize = 8;

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t LittleEndian(const uint8_t* p) {
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// The extension of the file name, in lower case ("" when there is none).
std::string ExtensionOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// An open regular file, closed when done. Opening does not wait: a FIFO or
// a device under a movie's name is no regular file and is never read.
class InputFile {
public:
    explicit InputFile(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        struct stat info {};
        if (m_Descriptor >= 0 && fstat(m_Descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0)
            m_Size = static_cast<uint64_t>(info.st_size);
    }
    ~InputFile() {
        if (m_Descriptor >= 0) close(m_Descriptor);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::optional<uint64_t> Size() const { return m_Size; }

    bool Read(uint64_t offset, uint8_t* target, size_t count) const {
        size_t done = 0;
        while (done < count) {
            const ssize_t got = pread(m_Descriptor, target + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

    std::optional<std::vector<uint8_t>> Bytes(uint64_t offset, uint32_t count) const {
        std::vector<uint8_t> bytes(count);
        if (!Read(offset, bytes.data(), bytes.size())) return std::nullopt;
        return bytes;
    }

private:
    int m_Descriptor;
    std::optional<uint64_t> m_Size;
};

std::optional<std::vector<uint8_t>> ProjectorMovie(const InputFile& file, uint64_t size, ProjectorKind kind,
                                                   SWFInputFailure& failure) {
    failure = SWFInputFailure::NoTrailer;
    if (size < TrailerSize) return std::nullopt;
    uint8_t trailer[TrailerSize];
    if (!file.Read(size - TrailerSize, trailer, TrailerSize)) {
        failure = SWFInputFailure::Unreadable;
        return std::nullopt;
    }
    const auto range = ProjectorMovieRange(kind, std::span<const uint8_t, 8>(trailer), size);
    if (!range) return std::nullopt;
    failure = SWFInputFailure::Unreadable;
    return file.Bytes(range->offset, range->length);
}

}  // namespace

std::optional<MovieRange> ProjectorMovieRange(ProjectorKind kind, std::span<const uint8_t, 8> trailer,
                                              uint64_t fileSize) {
    if (fileSize < TrailerSize) return std::nullopt;
    const bool mac = kind == ProjectorKind::Mac;
    const uint32_t magic = mac ? BigEndian(&trailer[4]) : LittleEndian(&trailer[0]);
    const uint32_t length = mac ? BigEndian(&trailer[0]) : LittleEndian(&trailer[4]);
    if (magic != ProjectorMagic || length == 0 || length >= fileSize - TrailerSize) return std::nullopt;
    return MovieRange{fileSize - TrailerSize - length, length};
}

std::optional<std::vector<uint8_t>> dataWithContentsOfSWF(const std::string& path, SWFInputFailure* failure) {
    SWFInputFailure unused{};
    SWFInputFailure& why = failure != nullptr ? *failure : unused;
    why = SWFInputFailure::Unreadable;
    const InputFile file(path);
    const std::optional<uint64_t> size = file.Size();
    if (!size) return std::nullopt;

    const std::string extension = ExtensionOf(path);
    if (extension == "swf" || extension == "flv") {
        if (*size > std::numeric_limits<uint32_t>::max()) {
            why = SWFInputFailure::TooLarge;
            return std::nullopt;
        }
        return file.Bytes(0, static_cast<uint32_t>(*size));
    }
    return ProjectorMovie(file, *size, extension == "exe" ? ProjectorKind::Windows : ProjectorKind::Mac, why);
}

bool IsMovieFile(const std::string& path) {
    const InputFile file(path);
    const std::optional<uint64_t> size = file.Size();
    if (!size) return false;
    const std::string extension = ExtensionOf(path);
    if (extension == "swf" || extension == "exe") return true;
    uint8_t magic[4];
    return *size >= TrailerSize && file.Read(*size - 4, magic, 4) && BigEndian(magic) == ProjectorMagic;
}
