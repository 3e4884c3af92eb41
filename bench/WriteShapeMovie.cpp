// shape_movie lines|curves|cells EDGES OUT.swf: writes the generated movie
// of one big shape that bench_player draws, for timing a whole program on
// it (trevasse-render, the desktop preview). A developer's tool.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ShapeMovies.h"

int main(int argc, char** argv) {
    const auto kind = argc == 4 ? ShapeKindNamed(argv[1]) : std::nullopt;
    char* end = nullptr;
    const long edges = argc == 4 ? std::strtol(argv[2], &end, 10) : 0;
    if (!kind || end == argv[2] || *end != '\0' || edges < 1 || edges > 1000000) {
        std::fprintf(stderr, "usage: shape_movie lines|curves|cells EDGES OUT.swf (EDGES from 1 to 1000000)\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = ShapeMovie(*kind, static_cast<int>(edges));
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "shape_movie: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
