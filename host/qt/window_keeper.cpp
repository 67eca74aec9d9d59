#include "host/qt/window_keeper.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <vector>

#include "host/qt/form_window.h"

namespace qthost {

namespace {

// Defined at the end of the file, away from the macros of the X11 headers.
bool x11Shaded(QWidget& w);
void x11Unshade(QWidget& w);
// The desktop is shown ("show desktop") and the window, neither minimised nor hidden by the
// program, is off the screen with the others.
bool x11HiddenByDesktop(QWidget& w);
// Asks the window manager to show the window and give it the input, as a taskbar does.
void x11Present(QWidget& w);
bool x11WindowsChanged(const QByteArray& eventType, void* message);

bool minimisedByModel(const QWidget& w) {
    auto* form = dynamic_cast<const FormWindow*>(&w);
    return form && form->minimisedByProgram && form->form().windowState() == 1;
}

// Window managers list normal windows and dialogs that belong to no other window.
bool hasTaskbarEntry(const QWidget& w) {
    switch (w.windowType()) {
        case Qt::Window:
            return true;
        case Qt::Dialog:
            return !(w.windowHandle() && w.windowHandle()->transientParent());
        default:
            return false;
    }
}

void restore(QWidget& w, bool activate) {
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.show();
    w.raise();
    // One that blocks the others takes the input; one that follows its owner leaves it there.
    if (activate) w.activateWindow();
}

}  // namespace

WindowKeeper::WindowKeeper() {
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { keep(); });
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowKeeper::~WindowKeeper() {
    if (auto* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
}

bool WindowKeeper::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) settle_.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, e);
}

bool WindowKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Rolling up and "show desktop" show in no state the toolkit keeps.
    if (x11WindowsChanged(eventType, message)) settle_.start();
    return false;
}

void WindowKeeper::keep() {
    std::vector<QWidget*> windows;
    bool entryShown = false, entryDown = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (!w->isVisible() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) continue;
        windows.push_back(w);
        if (hasTaskbarEntry(*w)) (w->isMinimized() ? entryDown : entryShown) = true;
    }
    // With no entry in a taskbar, what "show desktop" hides has no way back: it comes back at
    // once, the window that blocks the others last, to take the input.
    if (!entryShown && !entryDown) {
        std::stable_partition(windows.begin(), windows.end(), [](QWidget* w) { return !w->isModal(); });
        for (QWidget* w : windows)
            if (!w->isMinimized() && x11HiddenByDesktop(*w)) x11Present(*w);
    }
    for (QWidget* w : windows) {
        if (minimisedByModel(*w)) continue;
        if (w->isModal()) {
            if (w->isMinimized()) restore(*w, true);
            if (x11Shaded(*w)) x11Unshade(*w);
        } else if (!hasTaskbarEntry(*w)) {
            // Down only with an entry to bring it back by.
            if (w->isMinimized() && (entryShown || !entryDown))
                restore(*w, false);
            else if (!w->isMinimized() && !entryShown && entryDown)
                w->showMinimized();
        }
    }
}

}  // namespace qthost

// ---- X11 window states; the X11 headers' macros stay below everything else ----

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace qthost {
namespace {

Display* x11Display() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Atom netWmState(Display* dpy) {
    static const Atom a = XInternAtom(dpy, "_NET_WM_STATE", False);
    return a;
}

Atom netWmStateShaded(Display* dpy) {
    static const Atom a = XInternAtom(dpy, "_NET_WM_STATE_SHADED", False);
    return a;
}

// A property's 32-bit items (atoms, cardinals), as Xlib hands them: in longs.
std::vector<unsigned long> x11Property(Display* dpy, Window window, Atom property, Atom type, long length) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(dpy, window, property, 0, length, False, type, &actual, &format, &count, &after, &data) !=
        Success)
        return items;
    if (data && actual == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// A request to the window manager about one of the program's windows.
void x11Ask(Display* dpy, QWidget& w, Atom message, const std::array<long, 4>& data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(w.winId());
    e.xclient.message_type = message;
    e.xclient.format = 32;
    std::copy(data.begin(), data.end(), e.xclient.data.l);
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy);
}

bool x11Shaded(QWidget& w) {
    Display* dpy = x11Display();
    if (!dpy) return false;
    const auto states = x11Property(dpy, static_cast<Window>(w.winId()), netWmState(dpy), XA_ATOM, 64);
    return std::find(states.begin(), states.end(), netWmStateShaded(dpy)) != states.end();
}

// The window manager's own request: the property is its to change.
void x11Unshade(QWidget& w) {
    if (Display* dpy = x11Display())
        // Removed, as asked by an application.
        x11Ask(dpy, w, netWmState(dpy), {0, static_cast<long>(netWmStateShaded(dpy)), 0, 1});
}

Atom netShowingDesktop(Display* dpy) {
    static const Atom a = XInternAtom(dpy, "_NET_SHOWING_DESKTOP", False);
    return a;
}

bool x11HiddenByDesktop(QWidget& w) {
    Display* dpy = x11Display();
    if (!dpy) return false;
    const auto showing = x11Property(dpy, DefaultRootWindow(dpy), netShowingDesktop(dpy), XA_CARDINAL, 1);
    if (showing.empty() || showing[0] == 0) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(dpy, static_cast<Window>(w.winId()), &attributes) &&
           attributes.map_state != IsViewable;
}

void x11Present(QWidget& w) {
    if (Display* dpy = x11Display()) {
        static const Atom activate = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
        x11Ask(dpy, w, activate, {1 /* an application */, CurrentTime, 0, 0});
    }
}

bool x11WindowsChanged(const QByteArray& eventType, void* message) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7f;
    // A window of the program taken off the screen by the manager.
    if (kind == XCB_UNMAP_NOTIFY) return true;
    if (kind != XCB_PROPERTY_NOTIFY) return false;
    Display* dpy = x11Display();
    if (!dpy) return false;
    const xcb_atom_t atom = reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom;
    return atom == netWmState(dpy) || atom == netShowingDesktop(dpy);
}

}  // namespace
}  // namespace qthost
