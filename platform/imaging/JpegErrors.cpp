#include "JpegErrors.h"

#include <jerror.h>

namespace imaging {
namespace {

void ExitWithJump(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Warnings about headers libjpeg reads fine anyway; the others mean damaged
// data that libjpeg decodes around.
bool IsHarmless(int code) { return code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC; }

// Level -1 is a warning; higher levels are trace messages.
void EmitMessage(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level >= 0 || IsHarmless(info->err->msg_code)) return;
    manager->sawCorruptData = true;
    if (manager->failOnWarnings) std::longjmp(manager->jump, 1);
}

void OutputNothing(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager, bool failOnWarnings) {
    jpeg_error_mgr* base = jpeg_std_error(&manager.base);
    base->error_exit = ExitWithJump;
    base->emit_message = EmitMessage;
    base->output_message = OutputNothing;
    manager.failOnWarnings = failOnWarnings;
    return base;
}

}  // namespace imaging
