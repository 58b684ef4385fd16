// A swap that always leaves a working program: a process killed (SIGKILL) at each step of an
// install, of the new version's start, of the confirmation and of the way back, one step at a
// time; after each, the next start settles the folder and runs a program that works, with
// nothing of the update left behind. Then the restart that watches the new version prove itself.

#include "install/portable_install.h"
#include "install/update_journal.h"
#include "install/update_restart.h"
#include "install/update_transaction.h"
#include "portable_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace {

using harlune::StartAs;
using namespace std::chrono_literals;

const QString kRunner = QStringLiteral(HARLUNE_UPDATE_STEP_RUNNER);

class UpdateTransaction : public PortableFolderTest {
protected:
    // Runs one operation in a process of its own, which dies at `die_at` ("-": nowhere); whether
    // it ended as told (killed when told to die, else of itself).
    testing::AssertionResult run(const QString& operation, const QString& die_at,
                                 const QStringList& arguments = {}) {
        QProcess runner;
        runner.start(kRunner, QStringList{install.folder, install.program_name, die_at, operation} +
                                  arguments);
        if (!runner.waitForFinished(patience_ms())) {
            runner.kill();
            return testing::AssertionFailure() << operation.toStdString() << " did not end";
        }
        const bool killed = runner.exitStatus() == QProcess::CrashExit;
        if (killed != (die_at != QLatin1String("-"))) {
            return testing::AssertionFailure()
                   << operation.toStdString() << " at " << die_at.toStdString() << " ended "
                   << (killed ? "killed" : "of itself") << ": "
                   << runner.readAllStandardError().toStdString();
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult run_install(const QString& die_at) {
        return run(QStringLiteral("install"), die_at,
                   {new_package(), staging(), QLatin1String(kNew)});
    }

    bool refused_new() const {
        return harlune::refused_versions(install).contains(QLatin1String(kNew));
    }
};

// What runs before the operation that dies.
enum class Before { Nothing, Installed, Proving };

struct KillCase {
    const char* name;
    Before before;
    const char* operation;
    const char* die_at;
    StartAs next_start;  // how the next start of the program goes
    const char* settled; // the version installed once the update is settled
    bool refused;        // the new version is remembered as not to install again
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class KilledAtAStep : public UpdateTransaction, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledAtAStep, TheNextStartRunsAWorkingProgram) {
    const KillCase& c = GetParam();
    if (c.before != Before::Nothing) {
        ASSERT_TRUE(run_install(QStringLiteral("-")));
    }
    if (c.before == Before::Proving) {
        ASSERT_TRUE(run(QStringLiteral("start"), QStringLiteral("-")));
    }
    const QString operation = QLatin1String(c.operation);
    ASSERT_TRUE(operation == QLatin1String("install") ? run_install(QLatin1String(c.die_at))
                                                      : run(operation, QLatin1String(c.die_at)));

    // The next start of the program in the folder; a new version proving itself confirms.
    const StartAs next = harlune::settle_at_start(install, 1);
    EXPECT_EQ(next, c.next_start);
    if (next == StartAs::Proving) {
        EXPECT_TRUE(harlune::confirm_update(install));
    }
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune ") + QLatin1String(c.settled));
    EXPECT_EQ(installed_agent(), QLatin1String(c.settled) == QLatin1String(kNew) ? "new" : "old");
    EXPECT_TRUE(nothing_left());
    EXPECT_EQ(refused_new(), c.refused);
}

constexpr char kOldVersion[] = "0.1.74";
constexpr char kNewVersion[] = "0.1.75";

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledAtAStep,
    ::testing::Values(
        // Installing: before the swap the old folder stays; after it the new one proves itself.
        KillCase{"InstallStaged", Before::Nothing, "install", "staged", StartAs::Usual, kOldVersion,
                 false},
        KillCase{"InstallUnpacked", Before::Nothing, "install", "unpacked", StartAs::Usual,
                 kOldVersion, false},
        KillCase{"InstallChecked", Before::Nothing, "install", "checked", StartAs::Usual,
                 kOldVersion, false},
        KillCase{"InstallJournaled", Before::Nothing, "install", "journaled", StartAs::Usual,
                 kOldVersion, false},
        KillCase{"InstallSwapped", Before::Nothing, "install", "swapped", StartAs::Proving,
                 kNewVersion, false},
        KillCase{"InstallKept", Before::Nothing, "install", "kept", StartAs::Proving, kNewVersion,
                 false},
        // The new version's start died before it proved itself: the next start goes back.
        KillCase{"StartProving", Before::Installed, "start", "proving", StartAs::OldAgain,
                 kOldVersion, true},
        // Confirming: the update is as good as confirmed.
        KillCase{"ConfirmConfirmed", Before::Proving, "confirm", "confirmed", StartAs::Usual,
                 kNewVersion, false},
        KillCase{"ConfirmCleared", Before::Proving, "confirm", "cleared", StartAs::Usual,
                 kNewVersion, false},
        // Going back: the old version comes back whatever step was reached.
        KillCase{"UndoRefused", Before::Proving, "undo", "refused", StartAs::OldAgain, kOldVersion,
                 true},
        KillCase{"UndoSwappedBack", Before::Proving, "undo", "swapped-back", StartAs::Usual,
                 kOldVersion, true},
        KillCase{"UndoDiscarded", Before::Proving, "undo", "discarded", StartAs::Usual, kOldVersion,
                 true}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(UpdateTransaction, AStartThatQuitsBeforeItsProofProvesAgainNextTime) {
    ASSERT_TRUE(run_install(QStringLiteral("-")));
    ASSERT_EQ(harlune::settle_at_start(install, 4242), StartAs::Proving);
    harlune::postpone_proof(install, 4242);
    EXPECT_EQ(harlune::settle_at_start(install, 4343), StartAs::Proving);
    EXPECT_TRUE(harlune::confirm_update(install));
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.75"));
    EXPECT_TRUE(nothing_left());
}

TEST_F(UpdateTransaction, AnUndoneVersionIsRememberedAsRefused) {
    ASSERT_TRUE(run_install(QStringLiteral("-")));
    ASSERT_EQ(harlune::settle_at_start(install, 1), StartAs::Proving);
    EXPECT_EQ(harlune::undo_update(install), std::nullopt);
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.74"));
    EXPECT_TRUE(nothing_left());
    EXPECT_EQ(harlune::refused_versions(install), QStringList{QLatin1String(kNew)});
}

TEST_F(UpdateTransaction, TheStartRemovesStrandedDownloadsAndNothingElse) {
    const QString stranded = staging();
    ASSERT_TRUE(write_file(stranded + QStringLiteral("/package.tar.gz"), QByteArray(1000, 'p')));
    const QString half_unpacked = staging() + QStringLiteral("/unpacked/harlune");
    ASSERT_TRUE(write_file(half_unpacked + QStringLiteral("/harlune"), "half"));
    // Another portable copy beside this one, and the person's own files.
    const QString others = root.filePath(QStringLiteral(".other-update-abc123"));
    ASSERT_TRUE(write_file(others + QStringLiteral("/keep"), "keep"));
    ASSERT_TRUE(write_file(root.filePath(QStringLiteral("notes.txt")), "keep"));

    EXPECT_EQ(harlune::settle_at_start(install, 1), StartAs::Usual);
    EXPECT_TRUE(nothing_left());
    EXPECT_EQ(read_file(others + QStringLiteral("/keep")), "keep");
    EXPECT_EQ(read_file(root.filePath(QStringLiteral("notes.txt"))), "keep");
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.74"));
}

// What a version before the journal left: the new folder marked in place, the old one beside it.
TEST_F(UpdateTransaction, AnUpdateMarkedTheOlderWayIsProvedToo) {
    ASSERT_TRUE(QDir().rename(install.folder, harlune::previous_folder(install)));
    ASSERT_TRUE(write_file(install.folder + QStringLiteral("/harlune"),
                           program_script("Harlune 0.1.75"), true));
    ASSERT_TRUE(write_file(harlune::pending_marker(install.folder), "1\n"));
    EXPECT_EQ(harlune::settle_at_start(install, 1), StartAs::Proving);
    EXPECT_TRUE(harlune::confirm_update(install));
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.75"));
    EXPECT_TRUE(nothing_left());
}

TEST_F(UpdateTransaction, AJournalThatCannotBeReadIsSettledOnTheSafeSide) {
    ASSERT_TRUE(run_install(QStringLiteral("-")));
    ASSERT_TRUE(write_file(harlune::journal_path(install), "{\"to\": "));
    // It may have started once already: the old version comes back.
    EXPECT_EQ(harlune::settle_at_start(install, 1), StartAs::OldAgain);
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.74"));
    EXPECT_TRUE(nothing_left());
}

// The restart, as the old version's program runs it once the installing process has ended.
class Restart : public UpdateTransaction {
protected:
    // The new version's program: answers its version, and started, runs the runner's `mode`.
    QString new_program(const QByteArray& body) {
        return package({{QStringLiteral("harlune"), program_script("Harlune 0.1.75", body)},
                        {QStringLiteral("agent/harlune-agent"), "new"}});
    }

    QByteArray runner_as(const char* mode) const {
        return "exec '" + kRunner.toUtf8() + "' '" + install.folder.toUtf8() + "' harlune - " +
               mode;
    }

    // The old version's program writes its arguments to a file when it is started again.
    QString old_started_mark() {
        const QString mark = root.filePath(QStringLiteral("old-started"));
        EXPECT_TRUE(write_file(
            install.folder + QStringLiteral("/harlune"),
            program_script("Harlune 0.1.74", "echo \"$@\" > '" + mark.toUtf8() + "'"), true));
        return mark;
    }

    testing::AssertionResult installed(const QString& file) {
        return run(QStringLiteral("install"), QStringLiteral("-"),
                   {file, staging(), QLatin1String(kNew)});
    }
};

TEST_F(Restart, ANewVersionThatProvesItselfIsKept) {
    ASSERT_TRUE(installed(new_program(runner_as("live"))));
    const auto restarted = harlune::restart_into_update(0, install, {}, patience(60s));
    EXPECT_EQ(restarted, harlune::Restarted::Settled);
    EXPECT_EQ(installed_version(), QStringLiteral("Harlune 0.1.75"));
    EXPECT_TRUE(nothing_left());
}

struct FailingNewVersion {
    const char* name;
    const char* body;
};

void PrintTo(const FailingNewVersion& c, std::ostream* os) {
    *os << c.name;
}

class RestartOfAFailingVersion : public Restart,
                                 public ::testing::WithParamInterface<FailingNewVersion> {};

TEST_P(RestartOfAFailingVersion, PutsTheOldOneBackAndStartsIt) {
    const QString mark = old_started_mark();
    const QByteArray body = GetParam().body == std::string("hang") ? runner_as("prove-and-hang")
                                                                   : QByteArray(GetParam().body);
    ASSERT_TRUE(installed(new_program(body)));
    // No installer to wait for: it has ended.
    const auto restarted =
        harlune::restart_into_update(0, install, {QStringLiteral("--minimized")},
                                     GetParam().body == std::string("hang") ? 3s : patience(60s));
    EXPECT_EQ(restarted, harlune::Restarted::RolledBack);
    EXPECT_TRUE(nothing_left());
    EXPECT_TRUE(refused_new());
    ASSERT_TRUE(wait_until("the old version to be started again",
                           [&] { return !read_file(mark).isEmpty(); }));
    EXPECT_EQ(read_file(mark), "--minimized\n");
}

INSTANTIATE_TEST_SUITE_P(NewVersions, RestartOfAFailingVersion,
                         ::testing::Values(
                             // It ends at once without settling anything.
                             FailingNewVersion{"EndsAtOnce", "exit 1"},
                             // It counts its start and then neither proves itself nor ends.
                             FailingNewVersion{"Hangs", "hang"}),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace
