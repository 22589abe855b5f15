/*
 * Reads the lock indicators by name through XKB when built with X11 support; otherwise a stub
 * returns false and leaves the state untouched.
 */
#include "simulator/lockkeys.h"

#ifdef BRONTIUM_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

// X11 headers last: their macros (None, Bool, Status, ...) clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

bool NamedIndicator(Display* display, const char* name) {
    // True asks only for an existing atom. An indicator name unknown to the server gives 0 and
    // reads as off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

}  // namespace

bool ReadLockKeys(LockKeyState& state) {
    // The interface is null when Qt runs on a platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    state.caps = NamedIndicator(display, "Caps Lock");
    state.num = NamedIndicator(display, "Num Lock");
    state.scroll = NamedIndicator(display, "Scroll Lock");
    return true;
}

#else

bool ReadLockKeys(LockKeyState&) {
    return false;
}

#endif
