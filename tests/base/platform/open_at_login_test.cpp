#include "platform/open_at_login.h"
#include "support/qt_printing.h"
#include "support/text_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace {

using harlune::platform::open_at_login_for;
using harlune::platform::OpenAtLoginState;

const QStringList kLoginArguments{QStringLiteral("--minimized")};

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QString>& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        set(value ? std::optional<QByteArray>(value->toUtf8()) : std::nullopt);
    }
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<QByteArray>& value) const {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }

    const char* name_;
    std::optional<QByteArray> old_;
};

// The [Desktop Entry] keys of an entry, for reading back what the facility wrote.
std::optional<QString> entry_value(const QString& text, const QString& wanted) {
    bool in_entry_group = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            in_entry_group = line == QStringLiteral("[Desktop Entry]");
        } else if (in_entry_group && line.startsWith(wanted + QLatin1Char('='))) {
            return line.mid(wanted.size() + 1);
        }
    }
    return std::nullopt;
}

// How a desktop reads an Exec value: the string escapes first, then the quoting, then %%.
QStringList exec_arguments(const QString& value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n')   ? QChar(u'\n')
                         : next == QLatin1Char('t') ? QChar(u'\t')
                         : next == QLatin1Char('r') ? QChar(u'\r')
                         : next == QLatin1Char('s') ? QChar(u' ')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool in_argument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            in_argument = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (in_argument) {
                arguments << current.replace(QStringLiteral("%%"), QStringLiteral("%"));
            }
            current.clear();
            in_argument = false;
        } else {
            current += c;
            in_argument = true;
        }
    }
    if (in_argument) {
        arguments << current.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}

class OpenAtLoginTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString config() const { return dir_.filePath(QStringLiteral("config")); }
    QString autostart() const { return config() + QStringLiteral("/autostart"); }
    QString entry() const { return autostart() + QStringLiteral("/com.harlune.desktop.desktop"); }

    static std::optional<bool> answer(const OpenAtLoginState& state) {
        if (const bool* on = std::get_if<bool>(&state)) {
            return *on;
        }
        return std::nullopt;
    }

    QTemporaryDir dir_;
    ScopedVariable config_home_{"XDG_CONFIG_HOME", config()};
    ScopedVariable home_{"HOME", dir_.filePath(QStringLiteral("home"))};
};

TEST_F(OpenAtLoginTest, WritesAnEntryThatStartsTheProgramHidden) {
    const QString program = QStringLiteral("/opt/Har lune/bin/harlune");
    auto facility = open_at_login_for(program, kLoginArguments);

    EXPECT_EQ(facility->turn_on(), std::nullopt);

    const QString text = read_text(entry());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Harlune")));
    EXPECT_TRUE(lines.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"/opt/Har lune/bin/harlune\" --minimized")));
    EXPECT_EQ(exec_arguments(entry_value(text, QStringLiteral("Exec")).value_or(QString())),
              QStringList({program, QStringLiteral("--minimized")}));
    EXPECT_EQ(answer(facility->is_on()), true);
}

TEST_F(OpenAtLoginTest, QuotesExecArgumentsByTheDesktopEntryRules) {
    struct Case {
        const char* name;
        QString program;
        QString exec; // as it stands in the file
    };
    const Case cases[] = {
        {"plain", QStringLiteral("/usr/bin/harlune"),
         QStringLiteral("/usr/bin/harlune --minimized")},
        {"space", QStringLiteral("/home/a b/harlune"),
         QStringLiteral("\"/home/a b/harlune\" --minimized")},
        {"dollar", QStringLiteral("/opt/$HOME/harlune"),
         QStringLiteral("\"/opt/\\\\$HOME/harlune\" --minimized")},
        {"backslash", QStringLiteral("/opt/a\\b/harlune"),
         QStringLiteral("\"/opt/a\\\\\\\\b/harlune\" --minimized")},
        {"double quote", QStringLiteral("/opt/say \"hi\"/harlune"),
         QStringLiteral("\"/opt/say \\\\\"hi\\\\\"/harlune\" --minimized")},
        {"backtick", QStringLiteral("/opt/`x`/harlune"),
         QStringLiteral("\"/opt/\\\\`x\\\\`/harlune\" --minimized")},
        {"single quote", QStringLiteral("/opt/it's/harlune"),
         QStringLiteral("\"/opt/it's/harlune\" --minimized")},
        {"percent", QStringLiteral("/opt/100%/harlune"),
         QStringLiteral("/opt/100%%/harlune --minimized")},
        {"percent with space", QStringLiteral("/opt/%f dir/harlune"),
         QStringLiteral("\"/opt/%%f dir/harlune\" --minimized")},
        {"newline", QStringLiteral("/opt/a\nb/harlune"),
         QStringLiteral("\"/opt/a\\nb/harlune\" --minimized")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(open_at_login_for(c.program, kLoginArguments)->turn_on(), std::nullopt);
        const QString text = read_text(entry());
        EXPECT_EQ(entry_value(text, QStringLiteral("Exec")), c.exec);
        EXPECT_EQ(exec_arguments(c.exec), QStringList({c.program, QStringLiteral("--minimized")}));
    }
}

TEST_F(OpenAtLoginTest, TurningOnAgainRewritesTheEntryForAMovedProgram) {
    ASSERT_EQ(open_at_login_for(QStringLiteral("/opt/old/harlune"), kLoginArguments)->turn_on(),
              std::nullopt);
    ASSERT_EQ(open_at_login_for(QStringLiteral("/opt/new/harlune"), kLoginArguments)->turn_on(),
              std::nullopt);

    EXPECT_EQ(entry_value(read_text(entry()), QStringLiteral("Exec")),
              QStringLiteral("/opt/new/harlune --minimized"));
    // Only the entry: no temporary file left beside it.
    EXPECT_EQ(QDir(autostart()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("com.harlune.desktop.desktop")}));
}

TEST_F(OpenAtLoginTest, ReadsAnEntryTheDesktopSwitchedOffAsOff) {
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=Harlune\n"
                                        "Exec=/usr/bin/harlune --minimized\n");
    struct Case {
        const char* name;
        QString text;
        bool on;
    };
    const Case cases[] = {
        {"no switch", head, true},
        {"Hidden=true", head + QStringLiteral("Hidden=true\n"), false},
        {"autostart disabled", head + QStringLiteral("X-GNOME-Autostart-enabled=false\n"), false},
        {"spaces around the equals sign", head + QStringLiteral("Hidden = true\n"), false},
        {"Windows line ends",
         QString(head).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) +
             QStringLiteral("Hidden=true\r\n"),
         false},
        {"switch before the other keys",
         QStringLiteral("[Desktop Entry]\nX-GNOME-Autostart-enabled=false\nName=Harlune\n"), false},
        {"Hidden=false", head + QStringLiteral("Hidden=false\n"), true},
        {"autostart enabled", head + QStringLiteral("X-GNOME-Autostart-enabled=true\n"), true},
        {"Hidden=true in another group",
         head + QStringLiteral("\n[Desktop Action quit]\nName=Quit\nHidden=true\n"), true},
        {"autostart disabled in another group",
         QStringLiteral("[X-Other]\nX-GNOME-Autostart-enabled=false\n\n") + head, true},
        {"commented out", head + QStringLiteral("# Hidden=true\n"), true},
        {"a localized key", head + QStringLiteral("Hidden[fr]=true\n"), true},
    };
    auto facility = open_at_login_for(QStringLiteral("/usr/bin/harlune"), kLoginArguments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(entry(), c.text);
        EXPECT_EQ(answer(facility->is_on()), c.on);
    }
}

TEST_F(OpenAtLoginTest, TurningOffRemovesTheEntry) {
    auto facility = open_at_login_for(QStringLiteral("/usr/bin/harlune"), kLoginArguments);
    // Nothing there yet, not even the autostart folder.
    EXPECT_EQ(answer(facility->is_on()), false);
    EXPECT_EQ(facility->turn_off(), std::nullopt);

    ASSERT_EQ(facility->turn_on(), std::nullopt);
    ASSERT_TRUE(QFileInfo::exists(entry()));
    EXPECT_EQ(facility->turn_off(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_EQ(answer(facility->is_on()), false);
    EXPECT_EQ(facility->turn_off(), std::nullopt);
}

TEST_F(OpenAtLoginTest, FailsWhenTheAutostartFolderCannotBeMade) {
    write_text(autostart(), QStringLiteral("not a folder"));
    auto facility = open_at_login_for(QStringLiteral("/usr/bin/harlune"), kLoginArguments);

    const std::optional<QString> error = facility->turn_on();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("(os error "))) << error->toStdString();
    EXPECT_EQ(read_text(autostart()), QStringLiteral("not a folder"));
    // A file in the folder's place holds no entry: off, and nothing to remove.
    EXPECT_EQ(answer(facility->is_on()), false);
    EXPECT_EQ(facility->turn_off(), std::nullopt);
}

TEST_F(OpenAtLoginTest, AnEntryThatCannotBeReadGivesTheSystemsError) {
    // A folder at the entry's path: it exists, but neither reads nor removes as a file.
    ASSERT_TRUE(QDir().mkpath(entry() + QStringLiteral("/inside")));
    auto facility = open_at_login_for(QStringLiteral("/usr/bin/harlune"), kLoginArguments);

    const OpenAtLoginState state = facility->is_on();
    ASSERT_TRUE(std::holds_alternative<QString>(state));
    EXPECT_TRUE(std::get<QString>(state).contains(QStringLiteral("(os error ")));

    const std::optional<QString> error = facility->turn_off();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("(os error "))) << error->toStdString();
    EXPECT_TRUE(QFileInfo(entry()).isDir());
}

TEST_F(OpenAtLoginTest, FallsBackToHomeWhenTheConfigHomeIsUnusable) {
    const QString home_entry =
        dir_.filePath(QStringLiteral("home/.config/autostart/com.harlune.desktop.desktop"));
    struct Case {
        const char* name;
        std::optional<QString> config_home;
    };
    const Case cases[] = {
        {"unset", std::nullopt},
        {"empty", QString()},
        {"relative", QStringLiteral("relative/config")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable config_home("XDG_CONFIG_HOME", c.config_home);
        auto facility = open_at_login_for(QStringLiteral("/usr/bin/harlune"), kLoginArguments);
        ASSERT_EQ(facility->turn_on(), std::nullopt);
        EXPECT_TRUE(QFileInfo::exists(home_entry));
        EXPECT_FALSE(QFileInfo::exists(entry()));
        EXPECT_EQ(answer(facility->is_on()), true);
        EXPECT_EQ(facility->turn_off(), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(home_entry));
    }
}

} // namespace
