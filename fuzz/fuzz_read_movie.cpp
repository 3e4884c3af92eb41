// Reads any bytes as a movie, with and without parsing the scripts, and
// writes what was read.
#include "MovieInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool parseActions : {false, true}) {
        CSWF document(nullptr, NoItemStyle, parseActions);
        CSWFStream input;
        if (!ReadMovie(data, size, document, input)) continue;
        CSWFStream output;
        document.WriteSWF(&output);
    }
    return 0;
}
