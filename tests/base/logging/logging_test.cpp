#include "logging/logging.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace {

using harlune::logging::format_line;
using harlune::logging::passes;

TEST(Logging, PassesOnlyTheHostsOwnRecords) {
    struct Case {
        const char* category;
        QtMsgType type;
        bool expected;
    };
    const Case cases[] = {
        {"harlune_desktop_lib::errors", QtWarningMsg, true},
        {"harlune_desktop_lib::errors", QtCriticalMsg, true},
        {"harlune_desktop_lib::errors", QtInfoMsg, true},
        {"harlune_desktop_lib::errors", QtDebugMsg, false},
        {"harlune_desktop_lib", QtInfoMsg, true},
        {"harlune_desktop_lib::sidecar", QtCriticalMsg, true},
        {"harlune_desktop_lib", QtDebugMsg, false},
        {"qt.webengine", QtWarningMsg, false},
        {"qt.webengine", QtCriticalMsg, false},
        {"js", QtWarningMsg, false},
        {"js", QtInfoMsg, false},
        {"default", QtWarningMsg, false},
        {"default", QtCriticalMsg, false},
        {"", QtWarningMsg, false},
        {"harl", QtWarningMsg, false},
        {nullptr, QtWarningMsg, false},
        {nullptr, QtCriticalMsg, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category ? c.category : "(none)");
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(passes(c.type, c.category), c.expected);
    }
}

TEST(Logging, FormatLine) {
    struct Case {
        QtMsgType type;
        QString message;
        QByteArray expected;
    };
    const Case cases[] = {
        {QtCriticalMsg, QStringLiteral("x"), "ERROR x\n"},
        {QtFatalMsg, QStringLiteral("x"), "ERROR x\n"},
        {QtWarningMsg, QStringLiteral("x"), "WARN x\n"},
        {QtInfoMsg, QStringLiteral("x"), "INFO x\n"},
        {QtWarningMsg, QStringLiteral("[disk] saving the settings: No space"),
         "WARN [disk] saving the settings: No space\n"},
        {QtInfoMsg, QString(), "INFO \n"},
        {QtWarningMsg, QString::fromUtf8("\xc3\xa9\xe2\x80\xa6"), "WARN \xc3\xa9\xe2\x80\xa6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(format_line(c.type, c.message), c.expected);
    }
}

} // namespace
