#include "JPEGCanonizer.h"

#include <algorithm>

#include "BitmapTags.h"
#include "SWFStream.h"

namespace {

constexpr uint8_t MarkerPrefix = 0xFF;
constexpr uint8_t StartOfImage = 0xD8;
constexpr uint8_t EndOfImage = 0xD9;
constexpr uint8_t App0 = 0xE0;

enum class MarkerKind {
    NotRecognised,
    Standalone,     // no length field: TEM and the restart markers
    ImageBoundary,  // start and end of image, dropped
    WithLength,     // a big-endian 16-bit length follows the code
};

MarkerKind KindOf(uint8_t code) {
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) return MarkerKind::Standalone;
    if (code == StartOfImage || code == EndOfImage) return MarkerKind::ImageBoundary;
    if (code >= 0xE0 && code <= 0xEF) return MarkerKind::WithLength;
    switch (code) {
        // clang-format off
        case 0xC0: case 0xC1: case 0xC2: case 0xC4: case 0xC8: case 0xC9: case 0xCA: case 0xCC:
        case 0xDA: case 0xDB: case 0xDC: case 0xDD: case 0xFE:
            return MarkerKind::WithLength;
        default:
            return MarkerKind::NotRecognised;
            // clang-format on
    }
}

// One segment of the input: its marker and everything up to the next
// recognised marker.
struct CExJpegSegment {
    size_t m_Start;  // offset of the marker's 0xFF byte in the input
    size_t m_Length;
    uint8_t m_Marker;
};

class CExJpegCanonize {
public:
    explicit CExJpegCanonize(const std::vector<uint8_t>& input) : m_Input(input) {}

    void Segmentize();
    std::vector<uint8_t> Store() const;

private:
    // Offset of the first recognised marker at or after `from`; the input's
    // size when there is none.
    size_t NextMarker(size_t from) const;

    const std::vector<uint8_t>& m_Input;
    // APP0 segments come first, the last one met first.
    std::vector<CExJpegSegment> m_App0Segments;
    std::vector<CExJpegSegment> m_Segments;
    uint64_t m_TotalSize = 4;  // the start and end markers
};

size_t CExJpegCanonize::NextMarker(size_t from) const {
    const size_t size = m_Input.size();
    for (size_t q = from; q + 1 < size; ++q)
        if (m_Input[q] == MarkerPrefix && KindOf(m_Input[q + 1]) != MarkerKind::NotRecognised) return q;
    return size;
}

void CExJpegCanonize::Segmentize() {
    const size_t size = m_Input.size();
    size_t p = 0;
    while (size - p > 1) {
        const size_t left = size - p;
        const uint8_t code = m_Input[p + 1];
        const MarkerKind kind = m_Input[p] == MarkerPrefix ? KindOf(code) : MarkerKind::NotRecognised;
        if (kind == MarkerKind::NotRecognised) {
            ++p;  // stray byte
            continue;
        }
        if (kind == MarkerKind::ImageBoundary) {
            p += 2;
            continue;
        }
        size_t length = 2;
        if (kind == MarkerKind::WithLength) {
            if (left < 4) break;  // the length field itself is cut off
            length += size_t{m_Input[p + 2]} << 8 | m_Input[p + 3];
        }
        if (length > left) break;
        // The segment takes what follows it up to the next marker: the
        // entropy-coded data after a scan header or a restart marker. The
        // last segment runs to the end, so data without an end marker stays.
        length = NextMarker(p + length) - p;
        const CExJpegSegment segment{p, length, code};
        (code == App0 ? m_App0Segments : m_Segments).push_back(segment);
        m_TotalSize += length;
        p += length;
    }
}

std::vector<uint8_t> CExJpegCanonize::Store() const {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(m_TotalSize) + 4);
    out.push_back(MarkerPrefix);
    out.push_back(StartOfImage);
    auto append = [&](const CExJpegSegment& s) {
        const auto start = m_Input.begin() + static_cast<std::ptrdiff_t>(s.m_Start);
        out.insert(out.end(), start, start + static_cast<std::ptrdiff_t>(s.m_Length));
    };
    std::for_each(m_App0Segments.rbegin(), m_App0Segments.rend(), append);
    std::for_each(m_Segments.begin(), m_Segments.end(), append);
    out.push_back(MarkerPrefix);
    out.push_back(EndOfImage);
    return out;
}

// A copy of the stream's bytes. A leading end/start pair (0xFF 0xD9 0xFF
// 0xD8) becomes start/end, which the segmentation then drops.
std::vector<uint8_t> FetchData(CSWFStream* stream) {
    stream->SetPosition(0);
    const uint8_t* bytes = stream->GetData();
    std::vector<uint8_t> copy;
    if (bytes != nullptr) copy.assign(bytes, bytes + stream->GetSize());
    if (copy.size() >= 4 && copy[1] == EndOfImage && copy[3] == StartOfImage) {
        copy[1] = StartOfImage;
        copy[3] = EndOfImage;
    }
    return copy;
}

}  // namespace

std::vector<uint8_t> CanonizeJpeg(CJPEGDataItem* data) {
    const std::vector<uint8_t> input = FetchData(data->GetData());
    CExJpegCanonize canonizer(input);
    canonizer.Segmentize();
    return canonizer.Store();
}
