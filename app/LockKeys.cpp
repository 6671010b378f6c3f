#include "app/LockKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// The X11 headers define macros (None, Bool, Status, ...) that clash with Qt's names, so
// they come after every Qt header and stay in this file.
#include <X11/XKBlib.h>

namespace {

// The indicator bit of a named light; keyboards number their lights differently, so the
// name decides and the usual order (Caps 0, Num 1, Scroll 2) is only the fallback.
unsigned IndicatorBit(Display* display, const char* name, int fallback)
{
    const Atom atom = XInternAtom(display, name, True);
    int index = -1;
    if (atom != 0 && XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) && index >= 0 && index < 32)
        return 1u << index;
    return 1u << fallback;
}

}  // namespace

std::optional<LockKeyStates> ReadX11LockKeys()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    static const unsigned caps = IndicatorBit(display, "Caps Lock", 0);
    static const unsigned num = IndicatorBit(display, "Num Lock", 1);
    static const unsigned scroll = IndicatorBit(display, "Scroll Lock", 2);
    return LockKeyStates{(state & caps) != 0, (state & num) != 0, (state & scroll) != 0};
}
