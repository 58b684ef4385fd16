#include "console/console_script.h"

#include "console/address.h"

#include <nlohmann/json.hpp>

namespace harlune {

namespace {

// The fixed body; the four inputs are declared before it, as literals.
constexpr char kBody[] = R"JS(  try {
    if (origin === null || window.location.origin !== origin) {
      return;
    }
    document.cookie = 'harlune_app=desktop; path=/; max-age=31536000; samesite=lax' + secure;
    var mark = function () {
      document.documentElement.setAttribute('data-app', 'desktop');
    };
    if (document.documentElement) {
      mark();
    } else {
      var watcher = new MutationObserver(function () {
        if (document.documentElement) {
          watcher.disconnect();
          mark();
        }
      });
      watcher.observe(document, { childList: true });
    }
    document.addEventListener(
      'keydown',
      function (event) {
        try {
          if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) {
            return;
          }
          if (!/^[0-9]+$/.test(event.key)) {
            return;
          }
          var n = parseInt(event.key, 10);
          if (n < 1 || n > shortcuts.length) {
            return;
          }
          event.preventDefault();
          window.location.assign(shortcutBase + shortcuts[n - 1]);
        } catch (ignored) {}
      },
      true
    );
  } catch (ignored) {}
})();
)JS";

QString json_text(const nlohmann::json& value) {
    QString text = QString::fromStdString(value.dump(-1, ' ', /*ensure_ascii=*/true));
    // "<" as an escape: "</script>" inside a value cannot end a script element.
    return text.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
}

} // namespace

const QStringList& console_shortcuts() {
    static const QStringList paths = {
        QString(),
        QStringLiteral("/work"),
        QStringLiteral("/calendar"),
        QStringLiteral("/team"),
        QStringLiteral("/brain"),
        QStringLiteral("/setup"),
        QStringLiteral("/admin/people"),
        QStringLiteral("/admin"),
    };
    return paths;
}

QString script_literal(const QString& text) {
    return json_text(text.toStdString());
}

ConsoleScriptInputs console_script_inputs(const QUrl& base) {
    const QString origin = origin_text(base);
    nlohmann::json shortcuts = nlohmann::json::array();
    for (const QString& path : console_shortcuts()) {
        shortcuts.push_back(path.toStdString());
    }
    return {
        origin.isEmpty() ? QStringLiteral("null") : script_literal(origin),
        script_literal(base.scheme() == QLatin1String("https") ? QStringLiteral("; secure")
                                                               : QString()),
        json_text(shortcuts),
        script_literal(address_text(base)),
    };
}

QString console_script(const QUrl& base) {
    const ConsoleScriptInputs inputs = console_script_inputs(base);
    return QStringLiteral("(function () {\n  var origin = ") + inputs.origin +
           QStringLiteral(";\n  var secure = ") + inputs.secure +
           QStringLiteral(";\n  var shortcuts = ") + inputs.shortcuts +
           QStringLiteral(";\n  var shortcutBase = ") + inputs.shortcut_base +
           QStringLiteral(";\n") + QString::fromUtf8(kBody);
}

} // namespace harlune
