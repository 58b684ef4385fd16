#pragma once

#include <QString>

#include <optional>

namespace harlune {

// Where the web engine says a load's error comes from.
enum class LoadErrorDomain {
    None,
    Internal,
    Connection,
    Certificate,
    Http,
    Ftp,
    Dns,
    HttpStatus,
};

// A load of the console pane that ended, as the web engine reports it.
struct FinishedLoad {
    bool failed = false;
    LoadErrorDomain domain = LoadErrorDomain::None;
    // The network error (negative) or, in the HTTP status domain, the status code.
    int code = 0;
    QString error;
    // The engine drew an error page of its own in place of the console's.
    bool error_page = false;
};

// The failure text for the page when the load left the pane without a console page to show:
// the console unreachable, refused, a failed secure connection or name lookup, a server error,
// or any page the engine drew itself. None for a page of the console's own, even one that
// refuses the person (its 403 and 404 pages are pages of the console), and none for a load that
// was only cut short by another.
std::optional<QString> load_failure_text(const FinishedLoad& load);

// Whether the load was refused by the views' own request rules: the view goes back to the page
// it was on, and nothing is reported.
bool refused_by_rule(const FinishedLoad& load);

// Whether the load was cut short before anything was shown: by another load, or cancelled by a
// view's navigation rule.
bool cut_short(const FinishedLoad& load);

} // namespace harlune
