#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Creates a new file beside `path` under a name no one else uses. The name
// does not grow with the target's, so every target name the file system
// holds can be written. It is made with mode 0666 so that the umask gives it
// the usual permissions.
int CreateTemporaryBeside(const std::filesystem::path& path, std::string& name) {
    static std::atomic<uint32_t> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = (path.parent_path() /
                (".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(random())))
                   .string();
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

bool WriteAll(int descriptor, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool ReadAll(int descriptor, uint8_t* target, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(descriptor, target + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return false;  // the file shrank while we read it
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (path.empty() || !path.has_filename()) return false;
    std::string temporary;
    const int descriptor = CreateTemporaryBeside(path, temporary);
    if (descriptor < 0) return false;

    bool ok = true;
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) ok = fchmod(descriptor, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    ok = close(descriptor) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path, uint64_t maxSize) {
    // Non-blocking, so that a named pipe in the file's place is refused below
    // instead of waiting for a writer forever.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return std::nullopt;
    std::optional<std::vector<uint8_t>> result;
    struct stat info {};
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<uint64_t>(info.st_size) <= maxSize) {
        std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
        if (ReadAll(descriptor, bytes.data(), bytes.size())) result = std::move(bytes);
    }
    close(descriptor);
    return result;
}
