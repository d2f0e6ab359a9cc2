// The keyboard's lock indicators from the X server; nothing on other displays (offscreen,
// Wayland), where the presses are counted instead. The X headers define short macros (None,
// KeyPress, Status) that clash with Qt's names, so this file is compiled on its own and the
// X headers come after Qt's.
#include <QGuiApplication>

#include "platform/key_locks.h"
#include "platform/qt_backends.h"

#if defined(TML_HAVE_X11)
#include <X11/XKBlib.h>
#endif

namespace platform {

namespace {

#if defined(TML_HAVE_X11)
std::optional<bool> NamedIndicator(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) return std::nullopt;
    int index = 0;
    Bool on = False;
    Bool real = False;
    if (!XkbGetNamedIndicator(display, atom, &index, &on, nullptr, &real) || !real)
        return std::nullopt;
    return on != False;
}
#endif

}  // namespace

LockIndicators ReadLockIndicators() {
    LockIndicators indicators;
#if defined(TML_HAVE_X11) && QT_CONFIG(xcb)
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display* display = x11->display()) {
            indicators.caps = NamedIndicator(display, "Caps Lock");
            indicators.kana = NamedIndicator(display, "Kana");
        }
    }
#endif
    return indicators;
}

}  // namespace platform
