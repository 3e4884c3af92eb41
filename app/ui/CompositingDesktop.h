// Whether the desktop draws see-through windows: Wayland always does; on X11
// only while a compositing manager runs. Elsewhere, or when it cannot be
// told, the answer is no, and windows that would be see-through get a frame.
#pragma once

bool DesktopShowsTranslucency();
