#include "Pictures.h"

#include <cmath>
#include <memory>
#include <new>
#include <unordered_set>

#include "AssetTags.h"
#include "BitmapTags.h"
#include "ControlTags.h"
#include "Document.h"
#include "FillStyles.h"
#include "ItemsInOrder.h"
#include "JPEGCanonizer.h"
#include "JpegDecoder.h"
#include "LosslessPictures.h"
#include "MatrixItem.h"
#include "MorphStyles.h"
#include "PictureStandIn.h"
#include "PixelConversion.h"
#include "Scaling.h"
#include "SpriteTag.h"

namespace {

// The two marker bytes each side drops when tables and image are joined:
// the tables' end of image and the image's start of image.
constexpr uint32_t kJoinMarkerBytes = 2;

const std::vector<uint8_t> NoBytes;

std::span<const uint8_t> BytesOf(CSWFStream* stream) {
    if (stream == nullptr || stream->GetData() == nullptr) return {};
    return {stream->GetData(), stream->GetSize()};
}

// Whether a tag list, or a sprite within it, still holds a DefineBits.
bool HoldsDefineBits(const CTagsItem* tags) {
    for (int i = 0; tags != nullptr && i < tags->GetSize(); ++i) {
        const CSWFItem* tag = tags->GetAt(i);
        if (tag == nullptr) continue;
        if (tag->GetClassID() == ClassId::CDefineBitsTag) return true;
        if (tag->GetClassID() == ClassId::CDefineSpriteTag &&
            HoldsDefineBits(static_cast<const CDefineSpriteTag*>(tag)->m_pControlTags))
            return true;
    }
    return false;
}

// The DefineBitsJPEG2 made of the tables and a DefineBits; null when either
// is too short to drop the marker bytes between them.
CDefineBitsJPEG2Tag* JoinTables(std::span<const uint8_t> tables, CDefineBitsTag* bits) {
    std::span<const uint8_t> image = BytesOf(bits->m_pJPEGData->m_pStream);
    std::vector<uint8_t> joined;
    if (tables.empty()) {
        joined.assign(image.begin(), image.end());
    } else {
        if (tables.size() < kJoinMarkerBytes || image.size() < kJoinMarkerBytes) return nullptr;
        joined.assign(tables.begin(), tables.end() - kJoinMarkerBytes);
        joined.insert(joined.end(), image.begin() + kJoinMarkerBytes, image.end());
    }
    auto* jpeg2 = new CDefineBitsJPEG2Tag(bits->m_pOwner, bits->m_Style);
    jpeg2->m_Code = 21;
    jpeg2->m_CharacterID = bits->m_CharacterID;
    jpeg2->m_DataType = ImageDataType::JPEG;
    SetDumpBytes(jpeg2->m_pJPEGData, joined);
    return jpeg2;
}

// Calls visit(matrix) for every matrix of the bitmap fills that show id.
template <class Visit>
bool ForEachFillMatrix(CSWFTable* table, int id, Visit visit) {
    if (table == nullptr || id < 0 || id > 0xFFFF) return true;
    const auto character = static_cast<uint16_t>(id);
    for (uint32_t i = 0; i < table->GetLinksCount(character); ++i) {
        CSWFObject* link = table->GetLink(character, static_cast<int>(i));
        if (link == nullptr) continue;
        switch (link->GetClassID()) {
            case ClassId::CFillBitMapItem:
            case ClassId::CTiledBitMapItem:
            case ClassId::CClippedBitMapItem:
            case ClassId::CNoSmoothTiledBitMapItem:
            case ClassId::CNoSmoothClippedBitMapItem:
                if (!visit(static_cast<CFillBitMapItem*>(link)->m_pMatrix)) return false;
                break;
            case ClassId::CMorphFillBitMapItem:
            case ClassId::CMorphTiledBitMapItem:
            case ClassId::CMorphClippedBitMapItem:
            case ClassId::CMorphNoSmoothTiledBitMapItem:
            case ClassId::CMorphNoSmoothClippedBitMapItem: {
                auto* morph = static_cast<CMorphFillBitMapItem*>(link);
                if (!visit(morph->m_pStartMatrix) || !visit(morph->m_pEndMatrix)) return false;
                break;
            }
            default: break;
        }
    }
    return true;
}

// Ids that scripts reach by name: exported, or bound to a script class.
// Scripts draw such a picture at its pixel size, so it must keep it.
std::vector<bool> NamedCharacters(CSWF* doc) {
    std::vector<bool> named(0x10000, false);
    for (int i = 0; i < doc->m_pTags->GetSize(); ++i) {
        const CSWFItem* tag = doc->m_pTags->GetAt(i);
        if (tag == nullptr) continue;
        if (tag->GetClassID() == ClassId::CExportAssetsTag) {
            const CAssetsItem* assets = static_cast<const CAssetTag*>(tag)->m_pAssets;
            for (int k = 0; k < assets->GetSize(); ++k) named[static_cast<CAssetItem*>(assets->GetAt(k))->m_ID] = true;
        } else if (tag->GetClassID() == ClassId::CSymbolClassTag) {
            const CIdNameMapItem* map = static_cast<const CSymbolClassTag*>(tag)->m_pMap;
            for (int k = 0; k < map->GetSize(); ++k) named[static_cast<CIdNameRecordItem*>(map->GetAt(k))->m_ID] = true;
        }
    }
    return named;
}

// How often each id is defined in the dictionary's bitmap list.
std::vector<uint8_t> DefinitionCounts(const CObjectList& bitmaps) {
    std::vector<uint8_t> counts(0x10000, 0);
    for (int i = 0; i < bitmaps.GetSize(); ++i) {
        int id = 0;
        if (IsPicture(bitmaps.GetItem(i), id) && counts[id] < 2) ++counts[id];
    }
    return counts;
}

std::unique_ptr<CTag> CopyOf(CSWFObject* tag) {
    CSWFObject* copy = nullptr;
    tag->MakeCopy(tag->m_pOwner, tag->m_Style, copy);
    return std::unique_ptr<CTag>(static_cast<CTag*>(copy));
}

// The inflated alpha block of a JPEG3 or JPEG4 tag, at least `count` bytes;
// the tag is not changed. Nothing when it does not inflate to that many.
std::optional<std::vector<uint8_t>> AlphaValues(CZDumpItem* block, uint64_t count) {
    std::span<const uint8_t> stored = BytesOf(block->m_pStream);
    if (!block->m_Compressed) {
        if (stored.size() < count) return std::nullopt;
        return std::vector<uint8_t>(stored.begin(), stored.begin() + static_cast<long>(count));
    }
    if (stored.empty()) return std::nullopt;
    CSWFStream inflated;
    if (!inflated.WriteBuf(stored.data(), static_cast<uint32_t>(stored.size()))) return std::nullopt;
    inflated.SetPosition(0);
    // Whatever inflates far beyond the picture's size is not its alpha.
    const uint64_t limit = (stored.size() + count) * 2 + 66048;
    bool outOfMemory = false;
    if (!DeCompressComplete(&inflated, static_cast<int64_t>(stored.size()), static_cast<uint32_t>(count), limit,
                            &outOfMemory)) {
        if (outOfMemory) throw std::bad_alloc();
        return std::nullopt;
    }
    std::span<const uint8_t> values = BytesOf(&inflated);
    if (values.size() < count) return std::nullopt;
    return std::vector<uint8_t>(values.begin(), values.begin() + static_cast<long>(count));
}

}  // namespace

bool ConvertDefineBitsToDefineBitsJpeg2(CSWF* doc) {
    if (doc == nullptr) return false;
    CObjectList& list = *doc->m_pTags->m_pItems;
    int tablesIndex = -1;
    for (int i = 0; i < list.GetSize(); ++i) {
        const CSWFObject* tag = list.GetItem(i);
        if (tag != nullptr && tag->GetClassID() == ClassId::CJPEGTablesTag) tablesIndex = i;
    }
    if (tablesIndex < 0) return false;
    const CSWFObject* tablesTag = list.GetItem(tablesIndex);
    std::span<const uint8_t> tables = BytesOf(static_cast<const CJPEGTablesTag*>(tablesTag)->m_pJPEGData->m_pStream);

    for (int i = 0; i < list.GetSize(); ++i) {
        CSWFObject* tag = list.GetItem(i);
        if (tag == nullptr || tag->GetClassID() != ClassId::CDefineBitsTag) continue;
        CDefineBitsJPEG2Tag* jpeg2 = JoinTables(tables, static_cast<CDefineBitsTag*>(tag));
        if (jpeg2 == nullptr) continue;
        list.DeleteObject(i);
        list.InsertObject(i, jpeg2);
    }
    // A DefineBits left as it was still needs the tables.
    if (!HoldsDefineBits(doc->m_pTags)) list.DeleteObject(list.IndexOf(tablesTag));
    return true;
}

bool IsPicture(CSWFObject* object, int& id) {
    if (object == nullptr) return false;
    switch (object->GetClassID()) {
        case ClassId::CDefineBitsTag: id = static_cast<CDefineBitsTag*>(object)->m_CharacterID; return true;
        case ClassId::CDefineBitsJPEG2Tag:
        case ClassId::CDefineBitsJPEG3Tag:
        case ClassId::CDefineBitsJPEG4Tag: {
            auto* jpeg = static_cast<CDefineBitsJPEG2Tag*>(object);
            if (jpeg->m_DataType != ImageDataType::JPEG) return false;
            id = jpeg->m_CharacterID;
            return true;
        }
        case ClassId::CDefineBitsLossLessTag:
        case ClassId::CDefineBitsLossLess2Tag: id = static_cast<CBitsLossLessTag*>(object)->m_CharacterID; return true;
        default: return false;
    }
}

void GetMxMyForMatrix(CMatrixItem* matrix, double& mx, double& my) {
    if (matrix == nullptr) return;
    const double columnX = std::hypot(double{matrix->m_ScaleX}, double{matrix->m_RotateSkew0});
    const double columnY = std::hypot(double{matrix->m_RotateSkew1}, double{matrix->m_ScaleY});
    if (columnX > mx) mx = columnX;
    if (columnY > my) my = columnY;
}

void GetMxMy(CSWFTable* table, int id, double& mx, double& my) {
    mx = 0.0;
    my = 0.0;
    ForEachFillMatrix(table, id, [&](CMatrixItem* matrix) {
        GetMxMyForMatrix(matrix, mx, my);
        return true;
    });
    if (mx == 0.0) mx = 1.0;
    if (my == 0.0) my = 1.0;
}

bool SetMxMyForMatrix(CMatrixItem* matrix, double mx, double my) { return SetRatio(matrix, mx, my, false); }

bool FillsTakeMxMy(CSWFTable* table, int id, double mx, double my) {
    return ForEachFillMatrix(table, id, [&](CMatrixItem* matrix) {
        if (matrix == nullptr) return true;
        CMatrixItem trial;
        trial.m_ScaleX = matrix->m_ScaleX;
        trial.m_ScaleY = matrix->m_ScaleY;
        trial.m_RotateSkew0 = matrix->m_RotateSkew0;
        trial.m_RotateSkew1 = matrix->m_RotateSkew1;
        trial.m_TranslateX = matrix->m_TranslateX;
        trial.m_TranslateY = matrix->m_TranslateY;
        return SetMxMyForMatrix(&trial, mx, my);
    });
}

bool SetMxMy(CSWFTable* table, int id, double mx, double my) {
    if (!FillsTakeMxMy(table, id, mx, my)) return false;
    ForEachFillMatrix(table, id, [&](CMatrixItem* matrix) { return SetMxMyForMatrix(matrix, mx, my); });
    return true;
}

std::optional<imaging::Bitmap> GetJpeg(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& exif,
                                       imaging::JpegForm* form) {
    return imaging::JpegDecoder::Decode(jpeg, &exif, imaging::JpegDecoder::CorruptData::Fail, imaging::kMaxBitmapPixels,
                                        form);
}

std::optional<imaging::Bitmap> CreateJpeg(CJPEGDataItem* data, std::vector<uint8_t>& exif, imaging::JpegForm* form) {
    if (data == nullptr) return std::nullopt;
    return GetJpeg(CanonizeJpeg(data), exif, form);
}

bool ScaleJPEG2(CDefineBitsJPEG2Tag* tag, double& mx, double& my, int quality, int filter, bool keepExif, bool scale) {
    std::vector<uint8_t> exif;
    imaging::JpegForm form;
    std::optional<imaging::Bitmap> bitmap = CreateJpeg(tag->m_pJPEGData, exif, &form);
    if (!bitmap) return false;
    int width = 0, height = 0;
    const bool scaled =
        scale && ScaledPictureSize(*bitmap, mx, my, width, height) && ScalePLBmp(*bitmap, width, height, filter);
    std::optional<std::vector<uint8_t>> jpeg = EncodePicture(*bitmap, quality, keepExif ? exif : NoBytes, form);
    const uint32_t oldSize = tag->m_pJPEGData->m_pStream->GetSize();
    if (!jpeg || oldSize == 0 || jpeg->size() >= oldSize) return false;
    SetDumpBytes(tag->m_pJPEGData, *jpeg);
    tag->CheckDataType();
    return scaled;
}

bool ScaleJPEG3(CDefineBitsJPEG3Tag* tag, double& mx, double& my, int quality, int filter, bool keepExif, bool scale) {
    std::vector<uint8_t> exif;
    imaging::JpegForm form;
    std::optional<imaging::Bitmap> bitmap = CreateJpeg(tag->m_pJPEGData, exif, &form);
    if (!bitmap) return false;
    const uint64_t pixels = static_cast<uint64_t>(bitmap->Width()) * static_cast<uint64_t>(bitmap->Height());
    std::optional<std::vector<uint8_t>> alpha = AlphaValues(tag->m_pBitMapAlphaData, pixels);
    if (!alpha) return false;
    imaging::SetAlphaChannel(*bitmap, *alpha);

    int width = 0, height = 0;
    const bool scaled =
        scale && ScaledPictureSize(*bitmap, mx, my, width, height) && ScalePLBmp(*bitmap, width, height, filter);
    if (scaled) alpha = imaging::ExtractAlpha(*bitmap);
    bitmap->SetHasAlpha(false);
    std::optional<std::vector<uint8_t>> jpeg = EncodePicture(*bitmap, quality, keepExif ? exif : NoBytes, form);
    const uint32_t oldSize = tag->m_pJPEGData->m_pStream->GetSize();
    if (!jpeg || oldSize == 0 || jpeg->size() >= oldSize) return false;
    SetDumpBytes(tag->m_pJPEGData, *jpeg);
    tag->CheckDataType();
    // Unscaled, the alpha block stays as stored: its values are the same.
    if (scaled) SetDumpBytes(tag->m_pBitMapAlphaData, *alpha);
    return scaled;
}

bool ScalePicture(CSWF* doc, CSWFObject* picture, double& mx, double& my, int quality, int filter, bool keepExif,
                  bool scale, bool forceJPEG) {
    if (picture == nullptr) return false;
    switch (picture->GetClassID()) {
        case ClassId::CDefineBitsJPEG2Tag:
            return ScaleJPEG2(static_cast<CDefineBitsJPEG2Tag*>(picture), mx, my, quality, filter, keepExif, scale);
        case ClassId::CDefineBitsJPEG3Tag:
        case ClassId::CDefineBitsJPEG4Tag:
            return ScaleJPEG3(static_cast<CDefineBitsJPEG3Tag*>(picture), mx, my, quality, filter, keepExif, scale);
        case ClassId::CDefineBitsLossLessTag:
            return ScaleLossLess(doc, static_cast<CBitsLossLessTag*>(picture), mx, my, quality, filter, scale,
                                 forceJPEG);
        case ClassId::CDefineBitsLossLess2Tag: {
            auto* lossless = static_cast<CBitsLossLessTag*>(picture);
            if (lossless->m_pBitsLossLess->m_BitmapFormat == BitmapFormat::RGB15)
                return ScaleLossLess(doc, lossless, mx, my, quality, filter, scale, forceJPEG);
            return ScaleLossLess2(doc, lossless, mx, my, quality, filter, scale, forceJPEG);
        }
        default: return false;
    }
}

void OptimizePictures(CSWF* doc, double ratio, int quality, int filter, bool heuristic, bool keepExif, bool forceJPEG,
                      WorkerPool* workers) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    CSWFTable* table = doc->m_pTable;
    CObjectList& bitmaps = *table->m_pBitmaps;
    const std::vector<bool> named = NamedCharacters(doc);
    const std::vector<uint8_t> definitions = DefinitionCounts(bitmaps);
    // Only a tag of the main list can be put back when its fills cannot follow.
    const std::unordered_set<const CSWFObject*> mainTags(doc->m_pTags->m_pItems->m_Items.begin(),
                                                         doc->m_pTags->m_pItems->m_Items.end());
    const double k = Preobr(ratio + 1);
    const double base = 20.0 * k;

    // Each picture is re-encoded on its own, on a worker thread; its fills
    // and its place in the movie change at its turn, in dictionary order.
    // A picture's fills show it alone, so the factors read first are those
    // a picture-by-picture walk would read. The movie's inflate budget was
    // charged when its pixel blocks were inflated, as it was read: the work
    // inflates nothing through it (an alpha plane is inflated on its own,
    // bounded by its picture's size), so no thread's share depends on
    // another's timing.
    struct Picture {
        int index;
        int id;
        CTag* tag;
        double mx;
        double my;
        bool scale;
        std::unique_ptr<PictureStandIn> standIn = nullptr;
        std::unique_ptr<CTag> original = nullptr;
        bool scaled = false;
        bool failed = false;
    };
    std::vector<Picture> pictures;
    for (int i = 0; i < bitmaps.GetSize(); ++i) {
        int id = 0;
        if (!IsPicture(bitmaps.GetItem(i), id)) continue;
        double mx = base, my = base;
        if (heuristic) {
            GetMxMy(table, id, mx, my);
            mx *= k;
            my *= k;
        }
        if (mx >= 1.0) mx = 0.99;
        if (my >= 1.0) my = 0.99;
        // A picture scripts reach by name, or whose id is defined twice,
        // keeps its size: no fill could make up for scaling it.
        const bool scale = ratio > 0 && !named[id] && definitions[id] == 1 && mainTags.contains(bitmaps.GetItem(i));
        pictures.push_back({i, id, static_cast<CTag*>(bitmaps.GetItem(i)), mx, my, scale});
    }

    auto reencode = [&](size_t p) {
        Picture& picture = pictures[p];
        try {
            picture.standIn = std::make_unique<PictureStandIn>(picture.tag, mainTags.contains(picture.tag));
            std::unique_ptr<CTag> original = picture.scale ? CopyOf(picture.tag) : nullptr;
            picture.scaled = ScalePicture(picture.standIn->Document(), picture.tag, picture.mx, picture.my, quality,
                                          filter, keepExif, picture.scale, forceJPEG);
            // Only the picture's own fills are read, and only its turn
            // changes them. The copy waits for that turn only when it is
            // needed then, so that waiting pictures hold little memory.
            if (picture.scaled && !FillsTakeMxMy(table, picture.id, picture.mx, picture.my))
                picture.original = std::move(original);
        } catch (const std::bad_alloc&) {
            throw;  // memory ran out: the movie fails rather than pass for optimised
        } catch (const std::exception&) {
            // The kit could not finish this picture: it stays as it is.
            picture.failed = true;
        }
    };
    auto settle = [&](size_t p) {
        Picture& picture = pictures[p];
        const std::unique_ptr<PictureStandIn> standIn = std::move(picture.standIn);
        std::unique_ptr<CTag> original = std::move(picture.original);
        if (picture.failed) return;
        try {
            standIn->PutBack(doc, picture.id);
            if (!picture.scaled) return;
            // Its work kept the original only for fills that cannot follow.
            if (original == nullptr) {
                SetMxMy(table, picture.id, picture.mx, picture.my);
                return;
            }
            // A fill would take a matrix term past what the format holds:
            // the picture keeps its size and is only re-encoded.
            auto* scaled = static_cast<CTag*>(bitmaps.GetItem(picture.index));
            if (ReplacePicuresTags(doc, scaled, original.get(), picture.id)) original.release();
            double keepX = 1.0, keepY = 1.0;
            ScalePicture(doc, bitmaps.GetItem(picture.index), keepX, keepY, quality, filter, keepExif, false,
                         forceJPEG);
        } catch (const std::bad_alloc&) {
            throw;  // memory ran out: the movie fails rather than pass for optimised
        } catch (const std::exception&) {
            // The kit could not finish this picture: it stays as it is.
        }
    };
    RunItemsInOrder(doc, workers, pictures.size(), reencode, settle);
}
