// The portable folder replaced as a whole, with real folders, the real tar and programs that
// run: the swap with its journal, the previous folder kept, every refusal leaving the installed
// folder as it was, and one update of a folder at a time.

#include "install/portable_install.h"
#include "install/update_journal.h"
#include "install/update_lock.h"
#include "portable_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using harlune::InstallFailure;
using namespace std::chrono_literals;

class PortableInstall : public PortableFolderTest {
protected:
    std::optional<InstallFailure> install_package(const QString& file, const QString& version,
                                                  std::stop_token stop = {}) {
        return harlune::install_portable(install, file, staging(), version, std::move(stop));
    }
};

TEST_F(PortableInstall, TheNewFolderTakesThePlaceAndTheOldIsKept) {
    ASSERT_EQ(install_package(new_package(), QLatin1String(kNew)), std::nullopt);
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.75"));
    EXPECT_EQ(installed_agent(), "new");
    EXPECT_EQ(read_file(harlune::pending_marker(install.folder)), "0.1.75\n");
    EXPECT_EQ(read_file(harlune::previous_folder(install) + QStringLiteral("/agent/harlune-agent")),
              "old");
    const auto journal = harlune::read_journal(install);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->to, QStringLiteral("0.1.75"));
    EXPECT_EQ(journal->starts, 0);
    EXPECT_FALSE(journal->confirmed);
}

struct BadPackage {
    const char* name;
    QList<std::pair<QString, QByteArray>> files;
    const char* failure_start;
    bool package_at_fault;
};

class PortableRefusal : public PortableInstall, public ::testing::WithParamInterface<BadPackage> {};

TEST_P(PortableRefusal, LeavesTheFolderAsItWasAndNothingBehind) {
    const QByteArray program_before = read_file(install.folder + QStringLiteral("/harlune"));
    const auto failure = install_package(package(GetParam().files), QLatin1String(kNew));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.startsWith(QLatin1String(GetParam().failure_start)))
        << failure->text.toStdString();
    EXPECT_EQ(failure->package_at_fault, GetParam().package_at_fault);
    EXPECT_EQ(read_file(install.folder + QStringLiteral("/harlune")), program_before);
    EXPECT_EQ(installed_agent(), "old");
    EXPECT_FALSE(QFileInfo::exists(harlune::journal_path(install)));
    EXPECT_FALSE(QFileInfo::exists(harlune::previous_folder(install)));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PortableRefusal,
    ::testing::Values(
        BadPackage{"no_program",
                   {{QStringLiteral("agent/harlune-agent"), "new"}},
                   "the update does not hold the program harlune",
                   true},
        BadPackage{"program_that_fails",
                   {{QStringLiteral("harlune"), "#!/bin/sh\necho broken >&2\nexit 3\n"}},
                   "the update's program does not run: broken",
                   true},
        BadPackage{"another_program",
                   {{QStringLiteral("harlune"), program_script("Other 1.0")}},
                   "the update's program is not Harlune",
                   true},
        // Signed as the version on offer, but another version inside: installed, it would be
        // offered the same update again at every check.
        BadPackage{"another_version",
                   {{QStringLiteral("harlune"), program_script("Harlune 0.1.76")}},
                   "the update's program says it is version 0.1.76, not 0.1.75",
                   true},
        BadPackage{"the_running_version",
                   {{QStringLiteral("harlune"), program_script("Harlune 0.1.74")}},
                   "the update's program says it is version 0.1.74, not 0.1.75",
                   true},
        BadPackage{"version_with_more",
                   {{QStringLiteral("harlune"), program_script("Harlune 0.1.75 beta")}},
                   "the update's program says it is version 0.1.75 beta, not 0.1.75",
                   true}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PortableInstall, APackageThatIsNotAnArchiveIsRefused) {
    const QString garbage = root.filePath(QStringLiteral("garbage.tar.gz"));
    ASSERT_TRUE(write_file(garbage, QByteArray(4096, 'x')));
    const auto failure = install_package(garbage, QLatin1String(kNew));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->text.startsWith(QStringLiteral("unpacking the update failed: ")));
    EXPECT_EQ(installed_agent(), "old");
    EXPECT_FALSE(QFileInfo::exists(harlune::journal_path(install)));
}

// The previous folder may be the only copy of the version that works: a second install while
// the first waits for its new version's proof must not remove it.
TEST_F(PortableInstall, AnUpdateNotFinishedIsNotInstalledOver) {
    ASSERT_EQ(install_package(new_package(), QLatin1String(kNew)), std::nullopt);
    const QString another = package({{QStringLiteral("harlune"), program_script("Harlune 0.1.76")},
                                     {QStringLiteral("agent/harlune-agent"), "newer"}});
    const auto failure = install_package(another, QStringLiteral("0.1.76"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, QStringLiteral("an earlier update of this folder is not finished"));
    EXPECT_FALSE(failure->package_at_fault);
    EXPECT_EQ(installed_agent(), "new");
    EXPECT_EQ(read_file(harlune::previous_folder(install) + QStringLiteral("/agent/harlune-agent")),
              "old");
}

TEST_F(PortableInstall, AStopAskedForBeforeTheSwapLeavesTheFolderAsItWas) {
    std::stop_source quitting;
    quitting.request_stop();
    const auto failure = install_package(new_package(), QLatin1String(kNew), quitting.get_token());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, QStringLiteral("the update was stopped: Harlune is quitting"));
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.74"));
    EXPECT_FALSE(QFileInfo::exists(harlune::journal_path(install)));
}

TEST_F(PortableInstall, AnEarlierUpdatesPreviousFolderWithoutAJournalGoes) {
    ASSERT_TRUE(write_file(harlune::previous_folder(install) + QStringLiteral("/harlune"), "left"));
    ASSERT_EQ(install_package(new_package(), QLatin1String(kNew)), std::nullopt);
    EXPECT_EQ(read_file(harlune::previous_folder(install) + QStringLiteral("/agent/harlune-agent")),
              "old");
}

// One update of a folder at a time, whoever holds the lock: this process or another, until that
// one dies.
TEST_F(PortableInstall, TheUpdateLockHasOneHolderAtATime) {
    {
        harlune::UpdateLock first(install);
        ASSERT_TRUE(first.take(0ms));
        harlune::UpdateLock second(install);
        EXPECT_FALSE(second.take(0ms)) << "a second holder in the same process";
    }
    QProcess holder;
    holder.start(
        QStringLiteral(HARLUNE_UPDATE_STEP_RUNNER),
        {install.folder, install.program_name, QStringLiteral("-"), QStringLiteral("hold-lock")});
    ASSERT_TRUE(wait_until("the other process to hold the lock", [&] {
        holder.waitForReadyRead(50);
        return holder.readAllStandardOutput().contains("held");
    }));
    harlune::UpdateLock here(install);
    EXPECT_FALSE(here.take(0ms)) << "the lock of a process that runs";
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(patience_ms()));
    EXPECT_TRUE(here.take(0ms)) << "the lock of a process that died";
}

} // namespace
