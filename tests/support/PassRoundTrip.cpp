#include "PassRoundTrip.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "MovieBytes.h"
#include "SWFTable.h"

namespace {

// The movie as the driver holds it before its passes: read with scripts as
// bytes, the dictionary attached.
bool ReadForPasses(const Bytes& bytes, CSWF& document, RecordingSink& sink) {
    document.m_ParseActions = false;
    if (!ReadMovie(bytes, document, sink).read) return false;
    document.SetTable(new CSWFTable(document.m_pTags));
    return true;
}

}  // namespace

PassTotals ExpectPassRoundTrips(const std::function<void(CSWF&)>& pass, int stride, int offset) {
    return ExpectPassRoundTrips(pass, EveryNthFile(CorpusFiles(), stride, offset));
}

PassTotals ExpectPassRoundTrips(const std::function<void(CSWF&)>& pass, const std::vector<CorpusFile>& files) {
    PassTotals totals;
    for (const CorpusFile& file : files) {
        if (file.signature != "FWS" && file.signature != "CWS") continue;
        SCOPED_TRACE(file.name);
        const Bytes bytes = ReadWholeFile(file.path);

        RecordingSink sink;
        CSWF plain(nullptr, NoItemStyle, false);
        if (!ReadForPasses(bytes, plain, sink)) continue;
        const Bytes unchanged = WriteUncompressed(plain);
        if (unchanged.empty()) continue;  // the library's own round trip test owns this case

        CSWF document(nullptr, NoItemStyle, false);
        if (!ReadForPasses(bytes, document, sink)) {
            ADD_FAILURE() << "the movie read once but not twice";
            continue;
        }
        pass(document);
        const Bytes written = WriteUncompressed(document);
        ++totals.movies;
        if (written.empty()) {
            ADD_FAILURE() << "the movie no longer writes after the pass";
            continue;
        }
        RecordingSink again;
        CSWF reread(nullptr, NoItemStyle, false);
        if (!ReadMovie(written, reread, again).read) {
            ADD_FAILURE() << "the output does not read back";
            continue;
        }
        EXPECT_EQ(WriteUncompressed(reread), written) << "the output does not write the same bytes again";
        if (written != unchanged) {
            ++totals.changed;
            totals.before += unchanged.size();
            totals.after += written.size();
        }
    }
    return totals;
}

void PrintPassTotals(const std::string& name, const PassTotals& totals) {
    std::printf("%s: %d movies, %d changed, their uncompressed bytes %llu -> %llu\n", name.c_str(), totals.movies,
                totals.changed, static_cast<unsigned long long>(totals.before),
                static_cast<unsigned long long>(totals.after));
}
