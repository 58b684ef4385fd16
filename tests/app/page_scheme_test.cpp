#include "app/page_scheme.h"
#include "support/qt_printing.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using harlune::page_mime_type;
using harlune::page_resource_for;

TEST(PageScheme, ResourceForAddress) {
    struct Case {
        const char* url;
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {"harlune://app/index.html", ":/page/index.html"},
        {"harlune://app/", ":/page/index.html"},
        {"harlune://app", ":/page/index.html"},
        {"harlune://app/style.css", ":/page/style.css"},
        {"harlune://app/assets/logo.svg", ":/page/assets/logo.svg"},
        {"harlune://app/index.html?view=settings#top", ":/page/index.html"},
        {"harlune://app/a/../index.html", ":/page/index.html"},
        {"harlune://app/assets/%2e%2e/index.html", ":/page/index.html"},
        {"harlune://app/./style.css", ":/page/style.css"},
        {"harlune://other/index.html", std::nullopt},
        {"harlune:///index.html", std::nullopt},
        {"https://app/index.html", std::nullopt},
        {"file:///index.html", std::nullopt},
        {"qrc:/page/index.html", std::nullopt},
        {"harlune://app/../index.html", std::nullopt},
        {"harlune://app/%2e%2e/%2e%2e/etc/passwd", std::nullopt},
        {"harlune://app/%2E%2E/index.html", std::nullopt},
        {"harlune://app/..%2f..%2fetc%2fpasswd", std::nullopt},
        {"harlune://app/a/..%2F..%2F..%2Findex.html", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto resource = page_resource_for(QUrl(QString::fromLatin1(c.url)));
        if (!c.expected) {
            EXPECT_EQ(resource, std::nullopt);
        } else {
            ASSERT_TRUE(resource.has_value());
            EXPECT_EQ(*resource, QString::fromLatin1(*c.expected));
        }
    }
}

TEST(PageScheme, PageUrlLeadsBackToItsResource) {
    const QUrl url = harlune::page_url(QStringLiteral("index.html"));
    EXPECT_EQ(url.toString(), QStringLiteral("harlune://app/index.html"));
    EXPECT_EQ(page_resource_for(url), QStringLiteral(":/page/index.html"));
}

TEST(PageScheme, MimeType) {
    struct Case {
        const char* resource;
        const char* expected;
    };
    const Case cases[] = {
        {":/page/index.html", "text/html;charset=utf-8"},
        {":/page/main.js", "text/javascript;charset=utf-8"},
        {":/page/style.css", "text/css;charset=utf-8"},
        {":/page/mark.svg", "image/svg+xml"},
        {":/page/icon.png", "image/png"},
        {":/page/data.json", "application/json"},
        {":/page/notes.txt", "application/octet-stream"},
        {":/page/README", "application/octet-stream"},
        {":/page/index.html.bak", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(page_mime_type(QString::fromLatin1(c.resource)), QByteArray(c.expected));
    }
}

} // namespace
