// Makes one JPEG stream of any bytes held as a picture's JPEG data.
#include "BitmapTags.h"
#include "JPEGCanonizer.h"
#include "SWFStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSWFStream bytes;
    bytes.WriteBuf(data, static_cast<uint32_t>(size));
    bytes.SetPosition(0);
    CJPEGDataItem jpeg;
    jpeg.SetData(&bytes);
    CanonizeJpeg(&jpeg);
    return 0;
}
