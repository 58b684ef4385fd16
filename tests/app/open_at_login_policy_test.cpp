#include "app/open_at_login_policy.h"
#include "errors/errors.h"
#include "platform/open_at_login.h"
#include "settings/settings_file.h"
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

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using harlune::load_settings;
using harlune::seed_open_at_login;
using harlune::Settings;
using harlune::platform::open_at_login_for;
using harlune::platform::OpenAtLogin;
using harlune::platform::OpenAtLoginState;

const QStringList kLoginArguments{QStringLiteral("--minimized")};

struct LogRecord {
    QtMsgType type;
    std::string category;
    QString message;
};

std::vector<LogRecord>* g_records = nullptr;

void record_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_records != nullptr) {
        g_records->push_back({type, context.category ? context.category : "", message});
    }
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        qputenv(name_, value.toUtf8());
    }
    ~ScopedVariable() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// Stands in for the system only where it must fail on demand.
class FailingFacility final : public OpenAtLogin {
public:
    FailingFacility(OpenAtLoginState state, std::optional<QString> turn_on_error)
        : state_(std::move(state)), turn_on_error_(std::move(turn_on_error)) {}

    std::optional<QString> turn_on() override {
        ++turn_on_calls;
        return turn_on_error_;
    }
    std::optional<QString> turn_off() override {
        ++turn_off_calls;
        return std::nullopt;
    }
    OpenAtLoginState is_on() override { return state_; }

    int turn_on_calls = 0;
    int turn_off_calls = 0;

private:
    OpenAtLoginState state_;
    std::optional<QString> turn_on_error_;
};

class OpenAtLoginPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        g_records = &records_;
        previous_ = qInstallMessageHandler(record_message);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        g_records = nullptr;
    }

    QString settings_file() const { return dir_.filePath(QStringLiteral("app/settings.json")); }
    QString autostart() const { return dir_.filePath(QStringLiteral("config/autostart")); }
    QString entry() const { return autostart() + QStringLiteral("/com.harlune.desktop.desktop"); }

    static bool reported_on(OpenAtLogin& facility) {
        const OpenAtLoginState state = facility.is_on();
        const bool* on = std::get_if<bool>(&state);
        return on != nullptr && *on;
    }

    static Settings seeded() {
        Settings settings;
        settings.autostart_seeded = true;
        return settings;
    }

    QTemporaryDir dir_;
    ScopedVariable config_home_{"XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config"))};
    ScopedVariable home_{"HOME", dir_.filePath(QStringLiteral("home"))};
    std::vector<LogRecord> records_;

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(OpenAtLoginPolicyTest, FirstStartTurnsOnAndRecordsTheSeeding) {
    auto facility = open_at_login_for(QStringLiteral("/opt/harlune/harlune"), kLoginArguments);
    Settings settings;

    seed_open_at_login(*facility, settings, settings_file());

    EXPECT_TRUE(reported_on(*facility));
    EXPECT_TRUE(
        read_text(entry()).contains(QStringLiteral("\nExec=/opt/harlune/harlune --minimized\n")));
    EXPECT_TRUE(settings.autostart_seeded);
    EXPECT_TRUE(load_settings(settings_file()).autostart_seeded);
    EXPECT_TRUE(records_.empty());
}

TEST_F(OpenAtLoginPolicyTest, LostSettingsSeedAgainOverAnEntrySwitchedOff) {
    write_text(entry(), QStringLiteral("[Desktop Entry]\nType=Application\nName=Harlune\n"
                                       "Exec=/opt/old/harlune --minimized\nHidden=true\n"));
    auto facility = open_at_login_for(QStringLiteral("/opt/harlune/harlune"), kLoginArguments);
    Settings settings;

    seed_open_at_login(*facility, settings, settings_file());

    EXPECT_TRUE(reported_on(*facility));
    EXPECT_TRUE(load_settings(settings_file()).autostart_seeded);
}

TEST_F(OpenAtLoginPolicyTest, LaterStartLeavesAnEntryThatIsOffAlone) {
    struct Case {
        const char* name;
        std::optional<QString> entry; // none: no entry at all
    };
    const Case cases[] = {
        {"removed", std::nullopt},
        {"hidden", QStringLiteral("[Desktop Entry]\nType=Application\nName=Harlune\n"
                                  "Exec=/opt/old/harlune --minimized\nHidden=true\n")},
        {"autostart disabled",
         QStringLiteral("[Desktop Entry]\nType=Application\nName=Harlune\n"
                        "Exec=/opt/old/harlune --minimized\nX-GNOME-Autostart-enabled=false\n")},
    };
    auto facility = open_at_login_for(QStringLiteral("/opt/harlune/harlune"), kLoginArguments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(entry());
        if (c.entry) {
            write_text(entry(), *c.entry);
        }
        Settings settings = seeded();

        seed_open_at_login(*facility, settings, settings_file());

        EXPECT_EQ(QFileInfo::exists(entry()), c.entry.has_value());
        EXPECT_EQ(read_text(entry()), c.entry.value_or(QString()));
        EXPECT_FALSE(reported_on(*facility));
        EXPECT_TRUE(settings.autostart_seeded);
        EXPECT_TRUE(records_.empty());
    }
}

TEST_F(OpenAtLoginPolicyTest, LaterStartRewritesAnEntryForAMovedProgram) {
    ASSERT_EQ(open_at_login_for(QStringLiteral("/opt/old/harlune"), kLoginArguments)->turn_on(),
              std::nullopt);
    auto facility = open_at_login_for(QStringLiteral("/opt/new place/harlune"), kLoginArguments);
    Settings settings = seeded();

    seed_open_at_login(*facility, settings, settings_file());

    const QString text = read_text(entry());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/new place/harlune\" --minimized\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("/opt/old/")));
    EXPECT_TRUE(reported_on(*facility));
    EXPECT_TRUE(records_.empty());
}

TEST_F(OpenAtLoginPolicyTest, FirstStartFailureIsAWarningAndStillCountsAsSeeded) {
    write_text(autostart(), QStringLiteral("not a folder"));
    auto facility = open_at_login_for(QStringLiteral("/opt/harlune/harlune"), kLoginArguments);
    Settings settings;

    seed_open_at_login(*facility, settings, settings_file());

    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].type, QtWarningMsg);
    EXPECT_EQ(records_[0].category, "harlune_desktop_lib");
    const QString prefix = QStringLiteral("could not turn on open-at-login: ");
    ASSERT_TRUE(records_[0].message.startsWith(prefix)) << records_[0].message.toStdString();
    EXPECT_EQ(records_[0].message.mid(prefix.size()), facility->turn_on().value_or(QString()));
    EXPECT_TRUE(records_[0].message.contains(QStringLiteral("(os error ")));
    EXPECT_TRUE(settings.autostart_seeded);
    EXPECT_TRUE(load_settings(settings_file()).autostart_seeded);
}

TEST_F(OpenAtLoginPolicyTest, FirstStartWhoseSettingsCannotBeSavedStillTurnsOn) {
    write_text(dir_.filePath(QStringLiteral("app")), QStringLiteral("not a folder"));
    auto facility = open_at_login_for(QStringLiteral("/opt/harlune/harlune"), kLoginArguments);
    Settings settings;

    seed_open_at_login(*facility, settings, settings_file());

    EXPECT_TRUE(reported_on(*facility));
    EXPECT_TRUE(settings.autostart_seeded);
    EXPECT_TRUE(records_.empty());
}

TEST_F(OpenAtLoginPolicyTest, RefreshFailureIsAWarning) {
    FailingFacility facility(true, QStringLiteral("Permission denied (os error 13)"));
    Settings settings = seeded();

    seed_open_at_login(facility, settings, settings_file());

    EXPECT_EQ(facility.turn_on_calls, 1);
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].type, QtWarningMsg);
    EXPECT_EQ(records_[0].category, "harlune_desktop_lib");
    EXPECT_EQ(records_[0].message,
              QStringLiteral("could not refresh open-at-login: Permission denied (os error 13)"));
    EXPECT_FALSE(QFileInfo::exists(settings_file()));
}

TEST_F(OpenAtLoginPolicyTest, LaterStartThatCannotTellDoesNothingQuietly) {
    FailingFacility facility(QStringLiteral("Input/output error (os error 5)"), std::nullopt);
    Settings settings = seeded();

    seed_open_at_login(facility, settings, settings_file());

    EXPECT_EQ(facility.turn_on_calls, 0);
    EXPECT_EQ(facility.turn_off_calls, 0);
    EXPECT_TRUE(records_.empty());
    EXPECT_FALSE(QFileInfo::exists(settings_file()));
}

} // namespace
