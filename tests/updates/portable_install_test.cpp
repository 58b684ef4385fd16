// The portable folder replaced as a whole, with real folders, the real tar and programs that
// run: the swap, the previous folder kept until the new version has started, and the way back.

#include "install/portable_install.h"
#include "install/update_restart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using harlune::PortableFolder;
using namespace std::chrono_literals;

// A stand-in program: answers --version like the real one and, started otherwise, runs `body`.
QByteArray program_script(const QByteArray& version_line, const QByteArray& body) {
    return "#!/bin/sh\nif [ \"$1\" = --version ]; then echo '" + version_line + "'; exit 0; fi\n" +
           body + "\n";
}

bool write_file(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    return !executable ||
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PortableInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(write_file(install.folder + QStringLiteral("/harlune"),
                               program_script("Harlune 0.1.74", "exit 0"), true));
        ASSERT_TRUE(write_file(install.folder + QStringLiteral("/agent/harlune-agent"), "old"));
    }

    // A package of one folder "harlune" with these files.
    QString package(const QList<std::pair<QString, QByteArray>>& files) {
        const QString content = root.filePath(QStringLiteral("content-%1").arg(++packages));
        for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(write_file(content + QStringLiteral("/harlune/") + name, bytes,
                                   name == QLatin1String("harlune")));
        }
        const QString file = root.filePath(QStringLiteral("package-%1.tar.gz").arg(packages));
        EXPECT_EQ(QProcess::execute(QStringLiteral("tar"),
                                    {QStringLiteral("-czf"), file, QStringLiteral("-C"), content,
                                     QStringLiteral("harlune")}),
                  0);
        return file;
    }

    QString staging() {
        const QString path = root.filePath(QStringLiteral("staging-%1").arg(++stagings));
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir root;
    PortableFolder install{root.filePath(QStringLiteral("harlune")), QStringLiteral("harlune")};
    int packages = 0;
    int stagings = 0;
};

TEST_F(PortableInstall, TheNewFolderTakesThePlaceAndTheOldIsKept) {
    const QString fresh =
        package({{QStringLiteral("harlune"), program_script("Harlune 0.1.75", "exit 0")},
                 {QStringLiteral("agent/harlune-agent"), "new"}});
    ASSERT_EQ(harlune::install_portable(install, fresh, staging()), std::nullopt);
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/agent/harlune-agent")), "new");
    EXPECT_TRUE(QFile::exists(harlune::pending_marker(install)));
    EXPECT_EQ(read_file(harlune::previous_folder(install) + QStringLiteral("/agent/harlune-agent")),
              "old");

    EXPECT_TRUE(harlune::confirm_portable_update(install));
    EXPECT_FALSE(QFile::exists(harlune::pending_marker(install)));
    EXPECT_FALSE(QFile::exists(harlune::previous_folder(install)));
    EXPECT_FALSE(harlune::confirm_portable_update(install));
}

TEST_F(PortableInstall, TheWayBackPutsTheOldFolderInPlace) {
    const QString fresh =
        package({{QStringLiteral("harlune"), program_script("Harlune 0.1.75", "exit 0")},
                 {QStringLiteral("agent/harlune-agent"), "new"}});
    ASSERT_EQ(harlune::install_portable(install, fresh, staging()), std::nullopt);
    ASSERT_EQ(harlune::roll_back_portable_update(install), std::nullopt);
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/agent/harlune-agent")), "old");
    EXPECT_FALSE(QFile::exists(harlune::previous_folder(install)));
    EXPECT_FALSE(QFile::exists(harlune::pending_marker(install)));
}

struct BadPackage {
    const char* name;
    QList<std::pair<QString, QByteArray>> files;
    const char* failure_start;
};

class PortableRefusal : public PortableInstall, public ::testing::WithParamInterface<BadPackage> {};

TEST_P(PortableRefusal, LeavesTheFolderAsItWas) {
    const QByteArray program_before = read_file(install.folder + QStringLiteral("/harlune"));
    const auto failure = harlune::install_portable(install, package(GetParam().files), staging());
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(QLatin1String(GetParam().failure_start)))
        << failure->toStdString();
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/harlune")), program_before);
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/agent/harlune-agent")), "old");
    EXPECT_FALSE(QFile::exists(harlune::previous_folder(install)));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PortableRefusal,
    ::testing::Values(
        BadPackage{"no_program",
                   {{QStringLiteral("agent/harlune-agent"), "new"}},
                   "the update does not hold the program harlune"},
        BadPackage{"program_that_fails",
                   {{QStringLiteral("harlune"), "#!/bin/sh\necho broken >&2\nexit 3\n"}},
                   "the update's program does not run: broken"},
        BadPackage{"another_program",
                   {{QStringLiteral("harlune"), program_script("Other 1.0", "exit 0")}},
                   "the update's program is not Harlune"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PortableInstall, APackageThatIsNotAnArchiveIsRefused) {
    const QString garbage = root.filePath(QStringLiteral("garbage.tar.gz"));
    ASSERT_TRUE(write_file(garbage, QByteArray(4096, 'x')));
    const auto failure = harlune::install_portable(install, garbage, staging());
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("unpacking the update failed: ")));
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/agent/harlune-agent")), "old");
}

TEST_F(PortableInstall, ANewVersionThatDoesNotStartIsRolledBackAndTheOldStarted) {
    // The old version writes a mark when it is started again.
    const QString started_again = root.filePath(QStringLiteral("old-started"));
    ASSERT_TRUE(write_file(
        install.folder + QStringLiteral("/harlune"),
        program_script("Harlune 0.1.74", "echo \"$@\" > '" + started_again.toUtf8() + "'"), true));
    // The new version answers --version but ends at once without confirming.
    const QString fresh =
        package({{QStringLiteral("harlune"), program_script("Harlune 0.1.75", "exit 1")}});
    ASSERT_EQ(harlune::install_portable(install, fresh, staging()), std::nullopt);
    // No installer to wait for: it has ended.
    const auto restarted =
        harlune::restart_into_update(0, install, {QStringLiteral("--minimized")}, 60s);
    EXPECT_EQ(restarted, harlune::Restarted::RolledBack);
    EXPECT_FALSE(QFile::exists(harlune::previous_folder(install)));
    EXPECT_FALSE(QFile::exists(harlune::pending_marker(install)));
    for (int i = 0; i < 600 && !QFile::exists(started_again); ++i) {
        QThread::msleep(50);
    }
    EXPECT_EQ(read_file(started_again), "--minimized\n");
}

TEST_F(PortableInstall, ANewVersionThatConfirmsIsKept) {
    // The new version confirms the update as the real program does once it has started.
    const QByteArray confirm = "rm -f '" + harlune::pending_marker(install).toUtf8() + "'";
    const QString fresh =
        package({{QStringLiteral("harlune"), program_script("Harlune 0.1.75", confirm)},
                 {QStringLiteral("agent/harlune-agent"), "new"}});
    ASSERT_EQ(harlune::install_portable(install, fresh, staging()), std::nullopt);
    const auto restarted = harlune::restart_into_update(0, install, {}, 60s);
    EXPECT_EQ(restarted, harlune::Restarted::AsNewVersion);
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/agent/harlune-agent")), "new");
}

} // namespace
