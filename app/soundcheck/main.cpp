// trevasse-soundcheck [options] INPUT.swf OUTPUT.swf: does every sound of an
// optimised movie still play as in its input? Prints a JSON line per sound
// and one that sums them up. Exit status: 0 every sound measured is within
// the bounds, 1 some sound is outside them, 2 usage, or a movie unreadable.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "LowCoreInterface.h"
#include "ResultLines.h"
#include "SoundCheck.h"

namespace {

constexpr int ExitWithin = 0;
constexpr int ExitOutside = 1;
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    "usage: trevasse-soundcheck [--length-frames N] [--level-db D] [--distortion-db D] [--offset-ms M]\n"
    "                           INPUT.swf OUTPUT.swf\n"
    "Decodes every sound of a movie and of its optimised output and prints, a JSON line each, how\n"
    "they differ in length, level, spectrum and time, then a summary line.\n"
    "  --length-frames N   length bound in MP3 frames of the output's rate (default 1)\n"
    "  --level-db D        level bound (default 1)\n"
    "  --distortion-db D   bound of the log-spectral distance (default 4)\n"
    "  --offset-ms M       bound of the shift in time (default 5)\n";

// The reader's reports are not the check's business: a damaged movie shows
// in its sounds.
class QuietSink : public CLowCoreInterface {
public:
    void AddString(const char*, ...) override {}
    void AddMessage(CLowCoreObject*, int32_t, int64_t, uint8_t, const char*, ...) override {}
    bool containsFilter() override { return false; }
    void foundFilter() override {}
};

// A movie read from a file; its tags view the file's bytes.
struct LoadedMovie {
    CSWFStream bytes;
    CSWF document;
};

std::unique_ptr<LoadedMovie> Load(const char* path, QuietSink& sink) {
    auto movie = std::make_unique<LoadedMovie>();
    movie->bytes.m_pMessages = &sink;
    if (!movie->bytes.LoadFromFile(path) || movie->bytes.GetSize() == 0) return nullptr;
    movie->document.m_pMessages = &sink;
    movie->document.m_ParseActions = false;
    movie->document.ReadSWF(&movie->bytes);
    if (movie->document.m_pTags == nullptr || movie->document.m_pTags->GetSize() == 0) return nullptr;
    return movie;
}

bool ParseBound(const char* text, double& bound) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0)) return false;
    bound = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SoundBounds bounds;
    std::vector<const char*> movies;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        double* bound = argument == "--length-frames"   ? &bounds.lengthFrames
                        : argument == "--level-db"      ? &bounds.levelDb
                        : argument == "--distortion-db" ? &bounds.distortionDb
                        : argument == "--offset-ms"     ? &bounds.offsetMs
                                                        : nullptr;
        if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            return ExitWithin;
        }
        if (bound != nullptr) {
            if (i + 1 == argc || !ParseBound(argv[++i], *bound)) {
                std::fprintf(stderr, "trevasse-soundcheck: %s takes a number not below 0\n", argument.c_str());
                return ExitUsage;
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "trevasse-soundcheck: unknown option %s\n%s", argument.c_str(), Usage);
            return ExitUsage;
        } else {
            movies.push_back(argv[i]);
        }
    }
    if (movies.size() != 2) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    QuietSink sink;
    const auto input = Load(movies[0], sink);
    const auto output = Load(movies[1], sink);
    for (size_t m = 0; m < 2; ++m) {
        if ((m == 0 ? input : output) == nullptr) {
            std::fprintf(stderr, "trevasse-soundcheck: %s could not be read as a movie\n", movies[m]);
            return ExitUsage;
        }
    }

    const std::vector<SoundResult> results = CheckSounds(input->document, output->document, bounds);
    bool outside = false;
    for (const SoundResult& result : results) {
        std::printf("%s\n", ResultLine(result).c_str());
        outside = outside || result.status == SoundStatus::Outside;
    }
    std::printf("%s\n", SummaryLine(results).c_str());
    return outside ? ExitOutside : ExitWithin;
}
