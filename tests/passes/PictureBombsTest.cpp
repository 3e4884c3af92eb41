// Movies whose pictures claim far more memory than their bytes hold: a
// lossless picture of 16384 x 16384 zeros, a gigabyte inflated from a
// megabyte, alone and in eight copies. No player draws such a picture. Each
// movie is read, run through the picture pass at the default preset's
// values, on one thread and on four, and written, in a child process that
// measures it: in under 2 seconds of processor time and 200 MB, with its
// pictures kept as read.
#include <gtest/gtest.h>

#include <cstdio>

#include "ChildCost.h"
#include "DeflatedZeros.h"
#include "PictureFixtures.h"
#include "TagBytes.h"
#include "WorkerPool.h"

namespace {

constexpr uint16_t Side = 16384;
#ifdef TREVASSE_SANITIZED_BUILD
constexpr double SecondsAllowed = 8.0;  // the sanitizers check every access
#else
constexpr double SecondsAllowed = 2.0;
#endif

Bytes BombMovie(int copies, const Bytes& block) {
    Bytes tags;
    for (int id = 1; id <= copies; ++id) {
        const Bytes tag =
            TagRecord(20, Cat({U16(static_cast<uint16_t>(id)), {BitmapFormat::RGB32}, U16(Side), U16(Side), block}));
        tags.insert(tags.end(), tag.begin(), tag.end());
    }
    return MovieImage(8, tags);
}

// Whether every lossless picture of the movie still holds the block as read.
bool KeptAsRead(CSWF& movie, const Bytes& block) {
    int pictures = 0;
    for (int i = 0; i < movie.m_pTags->GetSize(); ++i) {
        const CSWFItem* tag = movie.m_pTags->GetAt(i);
        if (tag->GetClassID() != ClassId::CDefineBitsLossLessTag) continue;
        const CZDumpItem& data = *static_cast<const CBitsLossLessTag*>(tag)->m_pBitsLossLess->m_pData;
        if (!data.m_Compressed || BytesOf(data) != block) return false;
        ++pictures;
    }
    return pictures > 0;
}

TEST(PictureBombs, PicturesPlayersDoNotDrawCostNothing) {
    const Bytes block = DeflatedZeros(uint64_t{Side} * Side * 4);
    const PictureArguments a = DefaultPictureArguments();
    struct Case {
        int copies;
        unsigned threads;
    };
    for (const Case c : {Case{1, 1}, Case{8, 1}, Case{8, 4}}) {
        SCOPED_TRACE(testing::Message() << c.copies << " copies, " << c.threads << " threads");
        const Bytes movie = BombMovie(c.copies, block);
        const ChildCost cost = RunInChild([&] {
            // A regression takes an allocation failure, not the machine.
            LimitAddressSpace(uint64_t{2} << 30);
            CSWF document(nullptr, NoItemStyle, false);
            CSWFStream input;
            Fill(input, movie);
            if (!document.ReadSWF(&input)) return false;
            document.SetTable(new CSWFTable(document.m_pTags));
            WorkerPool workers(c.threads);
            OptimizePictures(&document, a.Ratio, a.Quality, a.Filter, a.Heuristic, a.KeepMetadata, a.ForceJPEG,
                             &workers);
            CSWFStream output;
            return document.WriteSWF(&output) && KeptAsRead(document, block);
        });
        ASSERT_TRUE(cost.finished);
        std::printf("%d copies, %u threads: %zu bytes in, peak +%ld KB, %.3f s (processor %.3f s)\n", c.copies,
                    c.threads, movie.size(), cost.kilobytes, cost.seconds, cost.processorSeconds);
        EXPECT_TRUE(cost.result);
        EXPECT_LT(cost.processorSeconds, SecondsAllowed);
        EXPECT_LT(cost.kilobytes, 200 * 1024);
    }
}

}  // namespace
