// The picture pass: DefineBits pictures made self-contained, JPEG pictures
// re-encoded and scaled down, and the bitmap fills that show a scaled picture
// compensated so it keeps its size on the stage. Lossless pictures go
// through LosslessPictures.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap.h"
#include "JpegForm.h"

class CDefineBitsJPEG2Tag;
class CDefineBitsJPEG3Tag;
class CDumpItem;
class CJPEGDataItem;
class CMatrixItem;
class CSWF;
class CSWFObject;
class CSWFTable;
class CTag;

// Resize filter codes of the pass's settings.
namespace PictureFilter {
inline constexpr int Bilinear = 0;
inline constexpr int Box = 1;
inline constexpr int Gaussian = 2;
inline constexpr int Hamming = 3;
}  // namespace PictureFilter

// Turns every DefineBits of the main tag list into a DefineBitsJPEG2 holding
// the last JPEGTables data and its own; the JPEGTables tag goes when no
// DefineBits is left that needs it. True when there was a JPEGTables tag.
bool ConvertDefineBitsToDefineBitsJpeg2(CSWF* doc);

// Re-encodes and (ratio > 0) scales every picture of the attached
// dictionary, keeping a JPEG only when it is smaller. filter is a
// PictureFilter code; with heuristic, a picture's factors follow the largest
// size at which its fills show it.
void OptimizePictures(CSWF* doc, double ratio, int quality, int filter, bool heuristic, bool keepExif, bool forceJPEG);

// Whether the object is a picture the pass takes (JPEG data, not PNG or
// GIF, or a lossless bitmap); id is then its character id.
bool IsPicture(CSWFObject* object, int& id);

// The largest scale, per axis, at which the fills of id show it: the length
// of each matrix column, so rotated and mirrored fills count; 1.0 for an
// axis no fill shows.
void GetMxMy(CSWFTable* table, int id, double& mx, double& my);
void GetMxMyForMatrix(CMatrixItem* matrix, double& mx, double& my);

// Makes every fill of id follow a picture scaled by (mx, my): the matrix is
// multiplied on the right by diag(1/mx, 1/my). All or nothing: false, with
// no matrix changed, when one of them would have no encoding.
bool SetMxMy(CSWFTable* table, int id, double mx, double my);
bool SetMxMyForMatrix(CMatrixItem* matrix, double mx, double my);

// Re-encodes one picture and, with scale, scales it by (mx, my) as adjusted
// to its size. True when it was scaled; mx and my then hold the factors its
// fills must follow.
bool ScalePicture(CSWF* doc, CSWFObject* picture, double& mx, double& my, int quality, int filter, bool keepExif,
                  bool scale, bool forceJPEG);
bool ScaleJPEG2(CDefineBitsJPEG2Tag* tag, double& mx, double& my, int quality, int filter, bool keepExif, bool scale);
// Also serves DefineBitsJPEG4.
bool ScaleJPEG3(CDefineBitsJPEG3Tag* tag, double& mx, double& my, int quality, int filter, bool keepExif, bool scale);

// The picture of JPEG data (made one canonical stream first) or of a JPEG
// stream; exif receives its EXIF payload, form (when given) how the stream
// codes it. Nothing when it does not decode cleanly.
std::optional<imaging::Bitmap> CreateJpeg(CJPEGDataItem* data, std::vector<uint8_t>& exif,
                                          imaging::JpegForm* form = nullptr);
std::optional<imaging::Bitmap> GetJpeg(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& exif,
                                       imaging::JpegForm* form = nullptr);

// Resamples the bitmap to width × height with the filter of the code; false,
// with the bitmap unchanged, for an unknown code or size.
bool ScalePLBmp(imaging::Bitmap& bitmap, int width, int height, int filter);

// The size of a picture scaled by (mx, my) after ChangeRange has adjusted
// them to it; mx and my then become the factors of that size. False when
// that is no smaller picture.
bool ScaledPictureSize(const imaging::Bitmap& bitmap, double& mx, double& my, int& width, int& height);

// The JPEG the pass writes: optimised Huffman tables, the quality, the EXIF
// payload when one is given, and the form of the picture it came from: its
// sampling, and its progressive scans when they come out smaller than a
// baseline stream. The default form is baseline colour.
std::optional<std::vector<uint8_t>> EncodePicture(const imaging::Bitmap& bitmap, int quality,
                                                  std::span<const uint8_t> exif = {},
                                                  const imaging::JpegForm& form = {});

// Puts replacement in the place of old in the main tag list and in the
// dictionary (the id does not change) and deletes old. False, with nothing
// changed and replacement still the caller's, when old is not in the main
// tag list.
bool ReplacePicuresTags(CSWF* doc, CTag* old, CTag* replacement, int id);

// Replaces a dump's bytes (its reading size follows).
void SetDumpBytes(CDumpItem* dump, std::span<const uint8_t> bytes);
