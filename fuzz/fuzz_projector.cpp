// Finds the movie in any file taken as a Windows or a Mac projector.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "SWFInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 8) {
        std::span<const uint8_t, 8> trailer(data + size - 8, 8);
        for (ProjectorKind kind : {ProjectorKind::Mac, ProjectorKind::Windows}) {
            if (auto range = ProjectorMovieRange(kind, trailer, size)) {
                if (range->offset + range->length > size - 8) __builtin_trap();
            }
        }
    }
    // The whole road from a file, by the name's extension.
    static const std::string folder = [] {
        char name[] = "/tmp/trevasse-fuzz-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    for (const char* name : {"/movie.exe", "/movie", "/movie.swf"}) {
        const std::string path = folder + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        dataWithContentsOfSWF(path);
    }
    return 0;
}
