#include "console/console_page.h"
#include "console/console_pane.h"
#include "console/console_scheme.h"

#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace harlune {

void ConsolePane::follow_scheme(platform::ColorScheme scheme) {
    scheme_ = scheme;
    auto* page = view_ ? qobject_cast<ConsolePage*>(view_->page()) : nullptr;
    if (page == nullptr) {
        return;
    }
    const QWebEngineScript script = console_scheme_page_script(page->base(), scheme);
    for (const QWebEngineScript& old : page->scripts().find(script.name())) {
        page->scripts().remove(old);
    }
    page->scripts().insert(script);
    page->runJavaScript(script.sourceCode(), script.worldId());
}

} // namespace harlune
