#include "lang/language.h"

#include <QLocale>

namespace harlune {

Lang lang_of(const QString& tag) {
    const QString trimmed = tag.trimmed();
    if (trimmed.size() < 2) {
        return Lang::En;
    }
    auto ascii_lower = [](QChar c) {
        return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
    };
    const bool french = ascii_lower(trimmed[0]) == u'f' && ascii_lower(trimmed[1]) == u'r';
    return french ? Lang::Fr : Lang::En;
}

QString lang_code(Lang lang) {
    return lang == Lang::Fr ? QStringLiteral("fr") : QStringLiteral("en");
}

Lang lang_in_force(std::optional<Lang> chosen, const QStringList& system_languages) {
    if (chosen) {
        return *chosen;
    }
    for (const QString& name : system_languages) {
        if (!name.isEmpty()) {
            return lang_of(name);
        }
    }
    return Lang::En;
}

QStringList system_ui_languages() {
    return QLocale::system().uiLanguages();
}

} // namespace harlune
