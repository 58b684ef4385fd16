#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// The X server as a person's desktop sees the program's windows: which are on screen, where,
// and the close request a window manager sends when the close button is clicked.
class XWindows {
public:
    using Window = unsigned long;

    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool connected() const { return display_ != nullptr; }
    QRect screen() const;

    // The program's top-level windows that are on screen.
    std::vector<Window> visible_windows(qint64 pid) const;
    std::optional<Window> wait_for_visible_window(qint64 pid, int timeout_ms = 30000) const;
    bool wait_until_hidden(Window window, int timeout_ms = 10000) const;

    // Client area in root coordinates.
    QRect geometry(Window window) const;
    bool wait_for_geometry(Window window, const QRect& expected, int timeout_ms = 10000) const;
    QSize minimum_size(Window window) const;
    bool maximized(Window window) const;
    QString title(Window window) const;

    void move_resize(Window window, const QRect& geometry) const;
    void request_close(Window window) const;

private:
    // The raw items of a window property, empty when it is not there.
    QByteArray property(Window window, const char* name, unsigned long type, long longest) const;

    struct _XDisplay* display_;
};
