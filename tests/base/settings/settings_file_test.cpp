#include "platform/atomic_file.h"
#include "settings/settings_codec.h"
#include "settings/settings_file.h"
#include "support/qt_printing.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harlune {

inline void PrintTo(const Settings& settings, std::ostream* os) {
    *os << encode_settings(settings).toStdString();
}

} // namespace harlune

namespace {

using harlune::encode_settings;
using harlune::load_settings;
using harlune::save_settings;
using harlune::Settings;
using harlune::update_settings;
using harlune::WindowState;

Settings sample_settings() {
    Settings settings;
    settings.lang = QStringLiteral("fr");
    settings.notifications = false;
    settings.autostart_seeded = true;
    settings.window = WindowState{100, 80, 1200, 800, true};
    return settings;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& relative) const { return dir_.filePath(relative); }

    static void write_bytes(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    static QByteArray read_bytes(const QString& file) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            return {};
        }
        return in.readAll();
    }

    // Everything in a folder, hidden files included: a leftover temporary file shows here.
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsFileTest, UnreadableFilesGiveAllTheDefaults) {
    const QByteArray full = encode_settings(sample_settings());
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // none: nothing is created at the path
        bool make_folder = false;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray("")},
        {"truncated after the known fields", full.left(full.indexOf("\"window\""))},
        {"truncated mid-way", full.left(full.size() / 2)},
        {"good fields beside a window without its size",
         R"({"lang": "fr", "notifications": false, "autostart_seeded": true,
             "window": {"x": 1, "y": 2}})"},
        {"not JSON", "lang=fr\n"},
        {"a folder where the file should be", std::nullopt, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("case%1/settings.json").arg(index++));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        if (c.content) {
            write_bytes(file, *c.content);
        }
        if (c.make_folder) {
            ASSERT_TRUE(QDir().mkpath(file));
        }
        EXPECT_EQ(load_settings(file), Settings{});
    }
}

TEST_F(SettingsFileTest, SaveThenLoadRoundTrips) {
    const QString file = path(QStringLiteral("settings.json"));
    const Settings records[] = {sample_settings(), Settings{}};
    for (const Settings& record : records) {
        ASSERT_FALSE(save_settings(file, record));
        EXPECT_EQ(read_bytes(file), encode_settings(record));
        EXPECT_EQ(load_settings(file), record);
    }
}

TEST_F(SettingsFileTest, SaveCreatesMissingFolders) {
    const QString file = path(QStringLiteral("a/b/com.harlune.desktop/settings.json"));
    ASSERT_FALSE(save_settings(file, sample_settings()));
    EXPECT_EQ(load_settings(file), sample_settings());
}

TEST_F(SettingsFileTest, SaveLeavesNoTemporaryFileBehind) {
    const QString folder = path(QStringLiteral("app"));
    const QString file = folder + QStringLiteral("/settings.json");
    ASSERT_FALSE(save_settings(file, Settings{}));
    ASSERT_FALSE(save_settings(file, sample_settings()));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("settings.json")});
}

// A save whose process died between writing its temporary file and renaming it leaves that file
// behind; start-up removes such leftovers, and nothing else in the folder.
TEST_F(SettingsFileTest, InterruptedSavesLeaveNothingAfterTheNextStart) {
    const QString folder = path(QStringLiteral("app"));
    const QString file = folder + QStringLiteral("/settings.json");
    ASSERT_FALSE(save_settings(file, sample_settings()));
    for (int i = 0; i < 3; ++i) {
        write_bytes(harlune::platform::temporary_path_for(file), "{\"lang\": \"f");
    }
    const QStringList others = {
        QStringLiteral(".settings.json.tmp"), QStringLiteral(".other.json.abc.tmp"),
        QStringLiteral("settings.json.abc.tmp"), QStringLiteral(".settings.json.abc.tmp.keep"),
        QStringLiteral("notes.txt")};
    for (const QString& name : others) {
        write_bytes(folder + QLatin1Char('/') + name, "x");
    }
    ASSERT_EQ(entries(folder).size(), 9);

    harlune::remove_interrupted_saves(file);
    QStringList expected = others;
    expected << QStringLiteral("settings.json");
    expected.sort();
    QStringList left = entries(folder);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(load_settings(file), sample_settings());
}

// The folder cannot take the new file. Root ignores permission bits, so there the folder's
// place is taken by a regular file instead, which makes creating the folder fail for real.
TEST_F(SettingsFileTest, FailedSaveKeepsThePreviousFile) {
    QString file;
    QString blocker; // what must come out of the failure unchanged
    const QByteArray previous = encode_settings(sample_settings());
    if (geteuid() == 0) {
        blocker = path(QStringLiteral("com.harlune.desktop"));
        file = blocker + QStringLiteral("/settings.json");
        write_bytes(blocker, previous);
    } else {
        const QString folder = path(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(folder));
        file = folder + QStringLiteral("/settings.json");
        blocker = file;
        write_bytes(file, previous);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    }

    const std::error_code error = save_settings(file, Settings{});

    if (geteuid() != 0) {
        ::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0700);
    }
    EXPECT_TRUE(error);
    EXPECT_FALSE(error.message().empty());
    EXPECT_EQ(read_bytes(blocker), previous);
    EXPECT_EQ(entries(dir_.path()).size(), 1);
    if (geteuid() != 0) {
        EXPECT_EQ(error, std::errc::permission_denied) << error.message();
        EXPECT_EQ(entries(QFileInfo(file).absolutePath()),
                  QStringList{QStringLiteral("settings.json")});
    }
}

// A failure after the temporary file exists, whoever runs the test: the file size limit makes
// the write itself fail. The old file must survive and the temporary file must go.
TEST_F(SettingsFileTest, FailedWriteKeepsThePreviousFileAndCleansUp) {
    const QString folder = path(QStringLiteral("app"));
    const QString file = folder + QStringLiteral("/settings.json");
    const Settings previous = sample_settings();
    ASSERT_FALSE(save_settings(file, previous));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const std::error_code error = save_settings(file, Settings{});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);

    EXPECT_EQ(error, std::error_code(EFBIG, std::system_category()));
    EXPECT_EQ(load_settings(file), previous);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("settings.json")});
}

TEST_F(SettingsFileTest, FailedRenameCleansUp) {
    // A folder with something in it cannot be replaced by a file.
    const QString folder = path(QStringLiteral("app"));
    const QString file = folder + QStringLiteral("/settings.json");
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));

    EXPECT_TRUE(save_settings(file, sample_settings()));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("settings.json")});
    EXPECT_EQ(entries(file), QStringList{QStringLiteral("inside")});
}

TEST_F(SettingsFileTest, UpdateKeepsTheOtherFieldsAndDropsUnknownKeys) {
    const QString file = path(QStringLiteral("settings.json"));
    write_bytes(file, R"({"theme": "dark", "lang": "fr", "autostart_seeded": true,
        "window": {"x": 100, "y": 80, "width": 1200, "height": 800, "dpi": 2},
        "notifications": true})");

    ASSERT_FALSE(update_settings(file, [](Settings& settings) { settings.notifications = false; }));

    Settings expected;
    expected.lang = QStringLiteral("fr");
    expected.notifications = false;
    expected.autostart_seeded = true;
    expected.window = WindowState{100, 80, 1200, 800, false};
    const QByteArray bytes = read_bytes(file);
    EXPECT_EQ(bytes, encode_settings(expected));
    EXPECT_FALSE(bytes.contains("theme"));
    EXPECT_FALSE(bytes.contains("dpi"));
}

TEST_F(SettingsFileTest, UpdateOfAnUnreadableFileStartsFromTheDefaults) {
    const QString file = path(QStringLiteral("settings.json"));
    write_bytes(file, R"({"lang": "fr", "window": {"x": 1, "y": 2}})");

    ASSERT_FALSE(
        update_settings(file, [](Settings& settings) { settings.autostart_seeded = true; }));

    Settings expected;
    expected.autostart_seeded = true;
    EXPECT_EQ(read_bytes(file), encode_settings(expected));
}

// Sets the variables for one test and puts back what was there before.
class SettingsPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Saved& saved : saved_) {
            saved.present = qEnvironmentVariableIsSet(saved.name);
            saved.value = qgetenv(saved.name);
        }
    }
    void TearDown() override {
        for (const Saved& saved : saved_) {
            if (saved.present) {
                qputenv(saved.name, saved.value);
            } else {
                qunsetenv(saved.name);
            }
        }
    }

    static void set(const char* name, const char* value) {
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool present = false;
        QByteArray value;
    };
    Saved saved_[2] = {{"XDG_CONFIG_HOME", false, {}}, {"HOME", false, {}}};
};

TEST_F(SettingsPathTest, FollowsTheConfigurationFolder) {
    struct Case {
        const char* name;
        const char* xdg_config_home; // nullptr: unset
        const char* home;            // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"absolute XDG_CONFIG_HOME", "/tmp/xdg config", "/home/someone",
         "/tmp/xdg config/com.harlune.desktop/settings.json"},
        {"relative XDG_CONFIG_HOME is ignored", "relative/config", "/home/someone",
         "/home/someone/.config/com.harlune.desktop/settings.json"},
        {"empty XDG_CONFIG_HOME", "", "/home/someone",
         "/home/someone/.config/com.harlune.desktop/settings.json"},
        {"no XDG_CONFIG_HOME", nullptr, "/home/someone",
         "/home/someone/.config/com.harlune.desktop/settings.json"},
        {"no folder at all: the working directory", nullptr, nullptr, "settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("XDG_CONFIG_HOME", c.xdg_config_home);
        set("HOME", c.home);
        EXPECT_EQ(harlune::settings_path(), QString::fromUtf8(c.expected));
    }
}

} // namespace
