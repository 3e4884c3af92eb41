// The frames of an embedded video stream, decoded with libavcodec (Sorenson
// H.263, screen video, VP6 with and without alpha). Frames depend on the
// ones before them, so a stream is decoded forward from its first frame;
// going back starts over.
#pragma once

#include <QImage>
#include <memory>
#include <vector>

class CDefineVideoStreamTag;
class CVideoFrameTag;
struct AVCodecContext;

class VideoDecoder {
public:
    // `frames` are the stream's VideoFrame tags in the order of the movie.
    VideoDecoder(const CDefineVideoStreamTag& stream, std::vector<CVideoFrameTag*> frames);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The picture shown at frame `number` (the placement's ratio): the last
    // frame decoded up to it; null before the first picture, or when the
    // codec is not one libavcodec decodes.
    const QImage* Frame(int number);

private:
    bool Open();
    void DecodeNext();

    int m_CodecID;
    std::vector<CVideoFrameTag*> m_Frames;
    struct Codec;
    std::unique_ptr<Codec> m_pCodec;
    size_t m_Next = 0;  // the next frame tag to decode
    QImage m_Picture;
};
