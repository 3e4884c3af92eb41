// Inflating and deflating a stretch of a stream in place.
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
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
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    bool complete = false;  // the input ended one valid zlib stream
};

// Inflates `n` bytes into a buffer that starts at the estimate, trusted no
// further than the input allows, and doubles while zlib finds it too small,
// up to `cap`. False only when memory ran out.
bool Inflate(uint8_t* source, uint32_t n, uint32_t estimate, uint64_t cap, Inflated& out) {
    uint64_t room = std::min<uint64_t>({uint64_t{estimate} + 64, uint64_t{n} * 4 + InflateSlack, cap});
    try {
        for (;;) {
            out.bytes.reset();  // the smaller buffer goes before the larger one comes
            out.bytes = std::make_unique_for_overwrite<uint8_t[]>(room);
            unsigned long length = room;
            const int status = my_uncompress(out.bytes.get(), &length, source, n);
            if (status == Z_MEM_ERROR) return false;
            out.size = length;
            if (status == Z_BUF_ERROR && room < cap) {
                room = std::min(room * 2, cap);
                continue;
            }
            out.complete = status == Z_OK;
            return true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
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
                    bool* outOfMemoryFlag, bool* complete) {
    bool unused = false;
    bool& outOfMemory = outOfMemoryFlag != nullptr ? *outOfMemoryFlag : unused;
    outOfMemory = false;
    if (complete != nullptr) *complete = false;
    if (stream == nullptr || n < 0) return false;
    const uint32_t k = BytesToReplace(stream, n);
    if (k == 0) return keepPartial;
    if (!stream->OwnsData()) return false;
    Inflated inflated;
    if (!Inflate(stream->GetCurrent(), k, estimate, std::min(InflateCap(stream, k), limit), inflated)) {
        outOfMemory = true;
        return false;
    }
    if (complete != nullptr) *complete = inflated.complete;
    if (!inflated.complete) {
        if (!keepPartial || inflated.size == 0) return false;
        if (stream->m_pMessages != nullptr)
            stream->m_pMessages->AddMessage(stream, MessageCode::CantDecompress, 0, MessageLevel::Warning, nullptr);
    }
    const Replaced replaced = Replace(stream, k, inflated.bytes.get(), inflated.size);
    outOfMemory = replaced == Replaced::OutOfMemory;
    return replaced == Replaced::Done;
}

}  // namespace

int my_uncompress(unsigned char* dest, unsigned long* destLen, unsigned char* src, unsigned long srcLen) {
    const unsigned long room = *destLen;
    *destLen = 0;
    z_stream zs{};
    int status = inflateInit(&zs);
    if (status != Z_OK) return status;
    // zlib counts what it is given in 32 bits: longer buffers go in parts.
    constexpr unsigned long MaxPart = std::numeric_limits<uInt>::max();
    unsigned long inLeft = srcLen;
    unsigned long outLeft = room;
    zs.next_in = src;
    zs.next_out = dest;
    do {
        if (zs.avail_out == 0) {
            zs.avail_out = static_cast<uInt>(std::min(outLeft, MaxPart));
            outLeft -= zs.avail_out;
        }
        if (zs.avail_in == 0) {
            zs.avail_in = static_cast<uInt>(std::min(inLeft, MaxPart));
            inLeft -= zs.avail_in;
        }
        status = inflate(&zs, Z_NO_FLUSH);
    } while (status == Z_OK);
    const bool roomLeft = outLeft + zs.avail_out > 0;
    *destLen = room - outLeft - zs.avail_out;
    inflateEnd(&zs);
    if (status == Z_STREAM_END) return Z_OK;
    if (status == Z_NEED_DICT) return Z_DATA_ERROR;
    // Stuck with room left: the input ended before the stream did.
    if (status == Z_BUF_ERROR && roomLeft) return Z_DATA_ERROR;
    return status;
}

bool DeCompress(CSWFStream* stream, int64_t n, uint32_t estimate, bool* outOfMemory, bool* complete) {
    return InflateInPlace(stream, n, estimate, true, UINT64_MAX, outOfMemory, complete);
}

bool DeCompressComplete(CSWFStream* stream, int64_t n, uint32_t estimate, uint64_t limit, bool* outOfMemory) {
    return InflateInPlace(stream, n, estimate, false, limit, outOfMemory, nullptr);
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
