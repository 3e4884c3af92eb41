#include "CompositingDesktop.h"

#include <QGuiApplication>
#include <string>

#ifdef TREVASSE_HAVE_X11
// Xlib last: its macros (None, KeyPress, Status …) would shadow Qt's names.
#include <X11/Xlib.h>
#endif

bool DesktopShowsTranslucency() {
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return true;
#ifdef TREVASSE_HAVE_X11
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        Display* display = x11->display();
        if (display == nullptr) return false;
        const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
        const Atom selection = XInternAtom(display, name.c_str(), True);
        return selection != None && XGetSelectionOwner(display, selection) != None;
    }
#endif
    return false;
}
