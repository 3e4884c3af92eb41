// libavcodec's own log, which the sound decoders and the video re-encoder
// keep quiet.
#pragma once

extern "C" {
#include <libavutil/log.h>
}

// Silences libavcodec's log for the whole process, once however many threads
// ask: the codecs would write what they meet in damaged frames to the
// standard error, the optimiser prints nothing, and a frame's fate tells all
// there is to tell.
inline void QuietCodecLog() {
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
}
