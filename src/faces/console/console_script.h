#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace harlune {

// The Ctrl+1 to Ctrl+8 pages, in order; the window page's sidebar has the same list.
const QStringList& console_shortcuts();

// What the console script is made from, each as a JavaScript literal (JSON).
struct ConsoleScriptInputs {
    QString origin;        // the base's origin as a JSON string, or null when it has none
    QString secure;        // "; secure" for an https base, else the empty text
    QString shortcuts;     // the shortcut paths as a JSON array
    QString shortcut_base; // the base's address text
};

ConsoleScriptInputs console_script_inputs(const QUrl& base);

// A text as a JSON string that is also safe inside an HTML script element.
QString script_literal(const QString& text);

// The script run at the start of every console page of the pane: on the console's own origin it
// marks the page as shown inside the desktop app and gives it the window's shortcuts.
QString console_script(const QUrl& base);

} // namespace harlune
