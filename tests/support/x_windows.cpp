#include "support/x_windows.h"

#include "support/wait.h"

#include <QByteArray>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <string>

namespace {

// A missing window or property is an answer, not a reason to end the test program.
int ignore_x_errors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XWindows::XWindows() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler(ignore_x_errors);
}

XWindows::~XWindows() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

QRect XWindows::screen() const {
    const int number = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, number), DisplayHeight(display_, number)};
}

std::vector<XWindows::Window> XWindows::visible_windows(qint64 pid) const {
    std::vector<Window> found;
    ::Window root_return = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children,
                    &count)) {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable || attributes.override_redirect) {
            continue;
        }
        const QByteArray owner = property(children[i], "_NET_WM_PID", XA_CARDINAL, 1);
        if (owner.size() == sizeof(long) &&
            *reinterpret_cast<const long*>(owner.constData()) == pid) {
            found.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::optional<XWindows::Window> XWindows::wait_for_visible_window(qint64 pid) const {
    std::optional<Window> window;
    const testing::AssertionResult shown =
        wait_until("a window of process " + std::to_string(pid) + " on screen", [&] {
            const auto windows = visible_windows(pid);
            if (!windows.empty()) {
                window = windows.front();
            }
            return window.has_value();
        });
    if (!shown) {
        ADD_FAILURE() << shown.message();
    }
    return window;
}

testing::AssertionResult XWindows::wait_until_hidden(Window window) const {
    return wait_until("window " + std::to_string(window) + " to be hidden", [&] {
        XSync(display_, False);
        XWindowAttributes attributes;
        return !XGetWindowAttributes(display_, window, &attributes) ||
               attributes.map_state != IsViewable;
    });
}

QRect XWindows::geometry(Window window) const {
    XSync(display_, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return {};
    }
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

testing::AssertionResult XWindows::wait_for_geometry(Window window, const QRect& expected) const {
    QRect seen;
    testing::AssertionResult placed =
        wait_until("window " + std::to_string(window) + " at its place", [&] {
            seen = geometry(window);
            return seen == expected;
        });
    if (!placed) {
        placed << "; wanted " << expected.width() << "x" << expected.height() << "+" << expected.x()
               << "+" << expected.y() << ", last seen " << seen.width() << "x" << seen.height()
               << "+" << seen.x() << "+" << seen.y();
    }
    return placed;
}

QSize XWindows::minimum_size(Window window) const {
    XSizeHints hints;
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) || !(hints.flags & PMinSize)) {
        return {};
    }
    return {hints.min_width, hints.min_height};
}

bool XWindows::maximized(Window window) const {
    const QByteArray data = property(window, "_NET_WM_STATE", XA_ATOM, 64);
    const auto* atoms = reinterpret_cast<const Atom*>(data.constData());
    const auto count = static_cast<std::size_t>(data.size()) / sizeof(Atom);
    const std::vector<Atom> states(atoms, atoms + count);
    auto has = [&](const char* name) {
        return std::find(states.begin(), states.end(), XInternAtom(display_, name, False)) !=
               states.end();
    };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

QString XWindows::title(Window window) const {
    return QString::fromUtf8(
        property(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False), 1024));
}

QByteArray XWindows::property(Window window, const char* name, unsigned long type,
                              long longest) const {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, longest, False,
                           type, &actual_type, &format, &count, &left, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items back as longs.
        const std::size_t item = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes =
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count * item));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return bytes;
}

void XWindows::move_resize(Window window, const QRect& geometry) const {
    XMoveResizeWindow(display_, window, geometry.x(), geometry.y(),
                      static_cast<unsigned int>(geometry.width()),
                      static_cast<unsigned int>(geometry.height()));
    XSync(display_, False);
}

void XWindows::request_close(Window window) const {
    // What a window manager sends when the person clicks the close button.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}
