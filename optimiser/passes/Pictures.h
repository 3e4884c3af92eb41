// The picture pass: DefineBits pictures made self-contained, JPEG pictures
// re-encoded and scaled down, and the bitmap fills that show a scaled picture
// compensated so it keeps its size on the stage. Lossless pictures go
// through LosslessPictures.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Bitmap.h"
#include "JpegForm.h"
#include "PictureTools.h"

class CDefineBitsJPEG2Tag;
class CDefineBitsJPEG3Tag;
class CJPEGDataItem;
class CMatrixItem;
class CSWF;
class CSWFObject;
class CSWFTable;
class WorkerPool;

// Turns every DefineBits of the main tag list into a DefineBitsJPEG2 holding
// the last JPEGTables data and its own; the JPEGTables tag goes when no
// DefineBits is left that needs it. True when there was a JPEGTables tag.
bool ConvertDefineBitsToDefineBitsJpeg2(CSWF* doc);

// Re-encodes and (ratio > 0) scales every picture of the attached
// dictionary, keeping a JPEG only when it is smaller. filter is a
// PictureFilter code; with heuristic, a picture's factors follow the largest
// size at which its fills show it. The pictures are re-encoded on the
// threads of `workers` (all on the calling thread without), with the same
// result.
void OptimizePictures(CSWF* doc, double ratio, int quality, int filter, bool heuristic, bool keepExif, bool forceJPEG,
                      WorkerPool* workers = nullptr);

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
// Whether SetMxMy would change the fills of id; it only reads them.
bool FillsTakeMxMy(CSWFTable* table, int id, double mx, double my);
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
