#include "console/console_scheme.h"

#include "console/address.h"
#include "console/console_script.h"

namespace harlune {

namespace {

constexpr char kBody[] = R"JS(  try {
    if (origin === null || window.location.origin !== origin) {
      return;
    }
    var mark = function () {
      document.documentElement.setAttribute('data-scheme', scheme);
    };
    if (document.documentElement) {
      mark();
      return;
    }
    var watcher = new MutationObserver(function () {
      if (document.documentElement) {
        watcher.disconnect();
        mark();
      }
    });
    watcher.observe(document, { childList: true });
  } catch (ignored) {}
})();
)JS";

} // namespace

QString scheme_word(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString console_scheme_script(const QUrl& base, platform::ColorScheme scheme) {
    const QString origin = origin_text(base);
    return QStringLiteral("(function () {\n  var origin = ") +
           (origin.isEmpty() ? QStringLiteral("null") : script_literal(origin)) +
           QStringLiteral(";\n  var scheme = ") + script_literal(scheme_word(scheme)) +
           QStringLiteral(";\n") + QString::fromUtf8(kBody);
}

QWebEngineScript console_scheme_page_script(const QUrl& base, platform::ColorScheme scheme) {
    QWebEngineScript script;
    script.setName(QStringLiteral("harlune-console-scheme"));
    script.setSourceCode(console_scheme_script(base, scheme));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Apart from the console's own scripts: it only touches the document.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace harlune
