// Inflating and deflating a stretch of a stream in place.
#include <zlib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "LowCoreInterface.h"
#include "SWFStream.h"

namespace {

// Deflate expands at most about 1032 times; a larger output is not a zlib
// stream that deflate can have written.
constexpr uint64_t MaxInflateRatio = 1032;
constexpr uint64_t InflateSlack = 1 << 16;

struct Inflated {
    std::vector<uint8_t> bytes;
    bool complete = false;  // the input ended one valid zlib stream
};

// Inflates `n` bytes in steps into a growing buffer. The estimate only
// sizes the first step and is trusted no further than the input allows.
// False only when memory ran out.
bool Inflate(const uint8_t* source, uint32_t n, uint32_t estimate, uint64_t cap, Inflated& out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;  // zlib's own state could not be allocated
    zs.next_in = const_cast<uint8_t*>(source);
    zs.avail_in = n;
    uint64_t step = std::min<uint64_t>({uint64_t{estimate} + 64, uint64_t{n} * 4 + InflateSlack, cap});
    int status = Z_OK;
    try {
        while (status == Z_OK) {
            if (out.bytes.size() >= cap) break;
            const size_t before = out.bytes.size();
            const size_t grown = static_cast<size_t>(std::min<uint64_t>(before + std::max<uint64_t>(step, 1), cap));
            out.bytes.resize(grown);
            zs.next_out = out.bytes.data() + before;
            zs.avail_out = static_cast<uInt>(grown - before);
            status = inflate(&zs, Z_NO_FLUSH);
            out.bytes.resize(before + (grown - before - zs.avail_out));
            if (status == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended early
            if (status == Z_BUF_ERROR) status = Z_OK;              // needs more room
            step = std::max<uint64_t>(step, out.bytes.size());     // double each round
        }
    } catch (const std::bad_alloc&) {
        inflateEnd(&zs);
        return false;
    }
    out.complete = status == Z_STREAM_END;
    inflateEnd(&zs);
    return status != Z_MEM_ERROR;
}

uint32_t BytesToReplace(const CSWFStream* stream, int64_t n) {
    const int64_t rest = std::max<int64_t>(0, int64_t{stream->GetSize()} - stream->GetPosition());
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(n), static_cast<uint64_t>(rest)));
}

enum class Replaced { Done, TooLarge, OutOfMemory };

// Replaces `k` bytes at the cursor by `bytes`, leaving the cursor where they start.
Replaced Replace(CSWFStream* stream, uint32_t k, const uint8_t* bytes, size_t m) {
    const uint32_t start = stream->GetPosition();
    if (uint64_t{stream->GetSize()} - k + m > UINT32_MAX) return Replaced::TooLarge;
    // The stream owns its bytes and the size fits: only growing can fail.
    bool done = stream->Insert(static_cast<int64_t>(m) - k);
    done = done && stream->WriteBuf(bytes, static_cast<uint32_t>(m));
    stream->SetPosition(start);
    return done ? Replaced::Done : Replaced::OutOfMemory;
}

uint64_t InflateCap(const CSWFStream* stream, uint32_t k) {
    const uint64_t room = UINT32_MAX - (uint64_t{stream->GetSize()} - k);
    return std::min<uint64_t>(room, uint64_t{k} * MaxInflateRatio + InflateSlack);
}

}  // namespace

namespace {

bool InflateInPlace(CSWFStream* stream, int64_t n, uint32_t estimate, bool keepPartial, uint64_t limit,
                    bool* outOfMemoryFlag) {
    bool unused = false;
    bool& outOfMemory = outOfMemoryFlag != nullptr ? *outOfMemoryFlag : unused;
    outOfMemory = false;
    if (stream == nullptr || n < 0) return false;
    const uint32_t k = BytesToReplace(stream, n);
    if (k == 0) return keepPartial;
    if (!stream->OwnsData()) return false;
    Inflated inflated;
    if (!Inflate(stream->GetCurrent(), k, estimate, std::min(InflateCap(stream, k), limit), inflated)) {
        outOfMemory = true;
        return false;
    }
    if (!inflated.complete) {
        if (!keepPartial || inflated.bytes.empty()) return false;
        if (stream->m_pMessages != nullptr)
            stream->m_pMessages->AddMessage(stream, MessageCode::CantDecompress, 0, MessageLevel::Warning, nullptr);
    }
    const Replaced replaced = Replace(stream, k, inflated.bytes.data(), inflated.bytes.size());
    outOfMemory = replaced == Replaced::OutOfMemory;
    return replaced == Replaced::Done;
}

}  // namespace

bool DeCompress(CSWFStream* stream, int64_t n, uint32_t estimate, bool* outOfMemory) {
    return InflateInPlace(stream, n, estimate, true, UINT64_MAX, outOfMemory);
}

bool DeCompressComplete(CSWFStream* stream, int64_t n, uint32_t estimate, uint64_t limit, bool* outOfMemory) {
    return InflateInPlace(stream, n, estimate, false, limit, outOfMemory);
}

bool Compress(CSWFStream* stream, int64_t n) {
    if (stream == nullptr || n < 0) return false;
    const uint32_t k = BytesToReplace(stream, n);
    if (k == 0) return true;
    if (!stream->OwnsData()) return false;
    std::vector<uint8_t> deflated;
    uLongf length = compressBound(k);
    try {
        deflated.resize(length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (compress2(deflated.data(), &length, stream->GetCurrent(), k, 9) != Z_OK) return false;
    return Replace(stream, k, deflated.data(), length) == Replaced::Done;
}
