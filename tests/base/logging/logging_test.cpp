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
        {QtInfoMsg, QString::fromUtf8("\xf0\x9f\x98\x80 a\\b"), "INFO \xf0\x9f\x98\x80 a\\b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(format_line(c.type, c.message), c.expected);
    }
}

// One record is one line whatever it holds, and nothing in it reaches the terminal as a
// command: what an agent printed is logged as it is, control characters aside.
TEST(Logging, ControlCharactersAreEscaped) {
    struct Case {
        QString message;
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("agent: line\nERROR forged"), "INFO agent: line\\nERROR forged\n"},
        {QStringLiteral("a\rb\tc"), "INFO a\\rb\\tc\n"},
        {QStringLiteral("\x1b[2J\x1b]0;title\x07"), "INFO \\x1b[2J\\x1b]0;title\\x07\n"},
        {QString(QChar(0)) + QStringLiteral("x") + QChar(0x7f), "INFO \\x00x\\x7f\n"},
        {QString(QChar(0x9b)) + QStringLiteral("31m") + QChar(0x85), "INFO \\u009b31m\\u0085\n"},
        {QString::fromUtf8("\xc2\xa0\xc3\xa9\n\xf0\x9f\x98\x80"),
         "INFO \xc2\xa0\xc3\xa9\\n\xf0\x9f\x98\x80\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(format_line(QtInfoMsg, c.message), c.expected);
    }
}

} // namespace
