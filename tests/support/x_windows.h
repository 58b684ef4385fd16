#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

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
    // The first of them once there is one; none, and a failure of the test, when none came.
    std::optional<Window> wait_for_visible_window(qint64 pid) const;
    [[nodiscard]] testing::AssertionResult wait_until_hidden(Window window) const;

    // Client area in root coordinates.
    QRect geometry(Window window) const;
    [[nodiscard]] testing::AssertionResult wait_for_geometry(Window window,
                                                             const QRect& expected) const;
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
