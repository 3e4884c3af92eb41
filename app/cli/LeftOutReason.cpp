#include "LeftOutReason.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

std::string LeftOutReason(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = name.empty() ? fs::file_status(fs::file_type::not_found) : fs::status(name, error);
    if (status.type() == fs::file_type::not_found) return "does not exist";
    if (error) return "cannot be read (" + error.message() + ")";
    if (fs::is_directory(status)) return "is a folder";
    if (fs::is_regular_file(status)) {
        // Opening asks the system what reading would meet (a denied
        // permission, say); it never waits, and nothing is read.
        const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) return "cannot be read (" + std::generic_category().message(errno) + ")";
        close(descriptor);
    }
    return "is not a movie file (swf, exe or projector)";
}
