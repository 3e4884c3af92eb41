// The lossless half of the picture pass: DefineBitsLossless and
// DefineBitsLossless2 pixel blocks (colour-mapped, 15-bit and 32-bit) read
// into bitmaps (LosslessReader.h), scaled, and written back in their own
// format or replaced by a JPEG picture of the same id.
#pragma once

#include <optional>

#include "Bitmap.h"
#include "LosslessReader.h"

class CBitsLossLessTag;
class CSWF;

// Writes the bitmap into the tag in the tag's format and at the bitmap's
// size; a colour-mapped picture gets a table of the bitmap's palette.
void WriteLossLess(CBitsLossLessTag* tag, const imaging::Bitmap& bitmap);
void WriteLossLess2(CBitsLossLessTag* tag, const imaging::Bitmap& bitmap);

// Scales a lossless picture when asked (a colour-mapped one through a 32-bit
// copy and a new palette of at most 256 colours), then, with forceJPEG,
// replaces it by a JPEG picture, else writes it back; unscaled, the old
// block stays unless the new one compresses smaller. True when it was
// scaled. ScaleLossLess2 never scales a colour-mapped DefineBitsLossless2.
bool ScaleLossLess(CSWF* doc, CBitsLossLessTag* tag, double& mx, double& my, int quality, int filter, bool scale,
                   bool forceJPEG);
bool ScaleLossLess2(CSWF* doc, CBitsLossLessTag* tag, double& mx, double& my, int quality, int filter, bool scale,
                    bool forceJPEG);

// Replace the tag in the document by a DefineBitsJPEG2, or by a
// DefineBitsJPEG3 carrying the alpha channel, with the same id, whatever the
// sizes. False, with the tag kept, when the encoding fails or the tag is not
// in the main tag list.
bool ConvertLossLessToJPEG2(CSWF* doc, CBitsLossLessTag* tag, const imaging::Bitmap& bitmap, int quality);
bool ConvertLossLess2ToJPEG3(CSWF* doc, CBitsLossLessTag* tag, const imaging::Bitmap& bitmap, int quality);
