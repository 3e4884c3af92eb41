// The error manager shared by the JPEG decoder and encoder: libjpeg's errors
// jump back to the caller instead of ending the process, and nothing is
// printed.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h uses FILE and size_t without declaring them.
#include <jpeglib.h>

namespace imaging {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool failOnWarnings = true;
    bool sawCorruptData = false;  // set by warnings, which do not jump
};

// Installs the manager into a compress or decompress object's err field.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager, bool failOnWarnings);

}  // namespace imaging
