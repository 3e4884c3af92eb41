/*
 * Helpers for the picture pass: choosing a scaled size, resizing a bitmap, encoding it as JPEG,
 * swapping a picture tag in a document, and replacing a dump's bytes. ScaledPictureSize settles
 * the size that ScalePLBmp then resizes to. EncodePicture produces bytes that a caller stores with
 * SetDumpBytes or in a new tag swapped in by ReplacePicuresTags.
 */
#include "PictureTools.h"

#include <utility>

#include "Document.h"
#include "DumpItem.h"
#include "JpegEncoder.h"
#include "Resize.h"
#include "SWFTable.h"
#include "Scaling.h"

void SetDumpBytes(CDumpItem* dump, std::span<const uint8_t> bytes) {
    CSWFStream stream;
    if (!bytes.empty()) stream.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Empty bytes leave the dump with no data and a reading size of 0; either way the reading
    // position returns to the start.
    dump->SetData(bytes.empty() ? nullptr : &stream);
    dump->SetReadingSize(static_cast<uint32_t>(bytes.size()));
    dump->m_pStream->SetPosition(0);
}

bool ScaledPictureSize(const imaging::Bitmap& bitmap, double& mx, double& my, int& width, int& height) {
    ChangeRange(bitmap.Width(), bitmap.Height(), mx, my);
    const int64_t w = ScaleRound(bitmap.Width(), mx);
    const int64_t h = ScaleRound(bitmap.Height(), my);
    // Rejects a side that rounds to zero or grows; a side equal to the original passes.
    if (w <= 0 || h <= 0 || w > bitmap.Width() || h > bitmap.Height()) return false;
    // The fills follow the factors the picture really got, not the ones
    // asked for: rounding a small picture's size moves them far apart.
    mx = static_cast<double>(w) / bitmap.Width();
    my = static_cast<double>(h) / bitmap.Height();
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ScalePLBmp(imaging::Bitmap& bitmap, int width, int height, int filter) {
    imaging::ResizeFilter kind;
    switch (filter) {
        case PictureFilter::Bilinear: kind = imaging::ResizeFilter::Bilinear; break;
        case PictureFilter::Box: kind = imaging::ResizeFilter::Box; break;
        case PictureFilter::Gaussian: kind = imaging::ResizeFilter::Gaussian; break;
        case PictureFilter::Hamming: kind = imaging::ResizeFilter::Hamming; break;
        default: return false;
    }
    std::optional<imaging::Bitmap> resized = imaging::Resize(bitmap, width, height, kind);
    if (!resized) return false;
    bitmap = std::move(*resized);
    return true;
}

std::optional<std::vector<uint8_t>> EncodePicture(const imaging::Bitmap& bitmap, int quality,
                                                  std::span<const uint8_t> exif, const imaging::JpegForm& form) {
    imaging::JpegForm baseline = form;
    baseline.progressive = false;
    // Baseline is always encoded; the progressive form is returned only when it is strictly
    // smaller, or when the baseline encoding failed.
    std::optional<std::vector<uint8_t>> jpeg = imaging::JpegEncoder::Encode(bitmap, quality, true, exif, baseline);
    if (!form.progressive) return jpeg;
    // Only a movie whose picture was progressive already is read by players
    // that take progressive scans.
    std::optional<std::vector<uint8_t>> progressive = imaging::JpegEncoder::Encode(bitmap, quality, true, exif, form);
    if (progressive && (!jpeg || progressive->size() < jpeg->size())) return progressive;
    return jpeg;
}

bool ReplacePicuresTags(CSWF* doc, CTag* old, CTag* replacement, int id) {
    CObjectList& list = *doc->m_pTags->m_pItems;
    const int index = list.IndexOf(old);
    if (index < 0) return false;
    if (CSWFTable* table = doc->m_pTable) {
        // The dictionary is repointed before old leaves the list. Its object slot changes only
        // when it holds old under this id.
        if (table->m_pObjects->GetItem(id) == old) table->m_pObjects->SetItem(id, replacement);
        const int j = table->m_pBitmaps->IndexOf(old);
        if (j >= 0) table->m_pBitmaps->SetItem(j, replacement);
    }
    list.DeleteObject(index);
    list.InsertObject(index, replacement);
    return true;
}
