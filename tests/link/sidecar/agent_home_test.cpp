#include "sidecar/agent_home.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using harlune::agent_home;
using harlune::remove_agent_home;
using namespace std::chrono_literals;

#ifdef Q_OS_WIN
constexpr char kUserFolder[] = "USERPROFILE";
#else
constexpr char kUserFolder[] = "HOME";
#endif

TEST(AgentHome, ComesFromTheEnvironment) {
    struct Variable {
        const char* name;
        const char* value;
    };
    struct Case {
        const char* name;
        std::vector<Variable> variables;
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {"chosen home",
         {{"HARLUNE_AGENT_HOME", "/srv/agent"}, {kUserFolder, "/home/ann"}},
         "/srv/agent"},
        {"chosen home without a user folder", {{"HARLUNE_AGENT_HOME", "/srv/agent"}}, "/srv/agent"},
        {"chosen home empty",
         {{"HARLUNE_AGENT_HOME", ""}, {kUserFolder, "/home/ann"}},
         "/home/ann/.harlune-agent"},
        {"user folder only",
         {{kUserFolder, "/home/ann"}, {"PATH", "/bin"}},
         "/home/ann/.harlune-agent"},
        {"user folder with spaces and accents",
         {{kUserFolder, "/home/Zo\u00eb Brun"}},
         "/home/Zo\u00eb Brun/.harlune-agent"},
        {"user folder empty", {{kUserFolder, ""}, {"PATH", "/bin"}}, std::nullopt},
        {"both empty", {{"HARLUNE_AGENT_HOME", ""}, {kUserFolder, ""}}, std::nullopt},
        {"neither set", {{"PATH", "/bin"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        for (const Variable& variable : c.variables) {
            environment.insert(QString::fromUtf8(variable.name), QString::fromUtf8(variable.value));
        }
        const auto home = agent_home(environment);
        ASSERT_EQ(home.has_value(), c.expected.has_value());
        if (home) {
            EXPECT_EQ(home->toStdString(), *c.expected);
        }
    }
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string read_file(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
}

bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

QString qt_path(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class AgentHomeRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        home = root / "home";
    }

    QTemporaryDir dir;
    fs::path root;
    fs::path home;
};

TEST_F(AgentHomeRemoval, NoHomeSucceeds) {
    EXPECT_EQ(remove_agent_home(std::nullopt, 0ms), std::nullopt);
}

TEST_F(AgentHomeRemoval, MissingFolderSucceeds) {
    EXPECT_EQ(remove_agent_home(qt_path(home), 0ms), std::nullopt);
    EXPECT_FALSE(present(home));
}

TEST_F(AgentHomeRemoval, RemovesTheWholeTreeButNothingItLinksTo) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside / "sub");
    write_file(outside / "keep.txt", "keep");
    write_file(outside / "sub" / "deep.txt", "deep");

    fs::create_directories(home / "logs" / "deep" / "er");
    write_file(home / "agent.json", R"({"org":"o"})");
    write_file(home / ".hidden", "h");
    write_file(home / "logs" / "a.log", "a");
    write_file(home / "logs" / "deep" / "er" / "b.log", "b");
    fs::permissions(home / "logs" / "a.log", fs::perms::owner_read);
    fs::create_directory_symlink(outside, home / "outside_folder");
    fs::create_symlink(outside / "keep.txt", home / "logs" / "outside_file");
    fs::create_symlink(root / "nowhere", home / "dangling");

    EXPECT_EQ(remove_agent_home(qt_path(home), 0ms), std::nullopt);

    EXPECT_FALSE(present(home));
    EXPECT_EQ(read_file(outside / "keep.txt"), "keep");
    EXPECT_EQ(read_file(outside / "sub" / "deep.txt"), "deep");
}

TEST_F(AgentHomeRemoval, HomeThatIsAFileIsRemoved) {
    write_file(home, "not a folder");
    EXPECT_EQ(remove_agent_home(qt_path(home), 0ms), std::nullopt);
    EXPECT_FALSE(present(home));
}

TEST_F(AgentHomeRemoval, HomeThatIsALinkLosesOnlyTheLink) {
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    write_file(elsewhere / "agent.json", "{}");
    fs::create_directory_symlink(elsewhere, home);

    EXPECT_EQ(remove_agent_home(qt_path(home), 0ms), std::nullopt);

    EXPECT_FALSE(present(home));
    EXPECT_EQ(read_file(elsewhere / "agent.json"), "{}");
}

// Runs a scenario where permissions must hold. Root ignores them, so as root the scenario
// runs in a child that has become nobody. The scenario returns what went wrong, or nothing.
struct Unprivileged {
    int exit_code = -1;
    std::string problem;
};

Unprivileged run_unprivileged(const std::function<std::string()>& scenario) {
    if (geteuid() != 0) {
        std::string problem = scenario();
        return {problem.empty() ? 0 : 1, problem};
    }
    int channel[2];
    if (pipe(channel) != 0) {
        return {-1, "no pipe"};
    }
    const pid_t child = fork();
    if (child < 0) {
        return {-1, "no fork"};
    }
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t kNobody = 65534;
        std::string problem;
        int code = 0;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            problem = "could not become nobody";
            code = 2;
        } else {
            try {
                problem = scenario();
            } catch (const std::exception& e) {
                problem = e.what();
            }
            code = problem.empty() ? 0 : 1;
        }
        if (write(channel[1], problem.data(), problem.size()) < 0) {
            code = 3;
        }
        _exit(code);
    }
    close(channel[1]);
    std::string problem;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) {
        problem.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return {-1, problem + " (the child did not exit normally)"};
    }
    return {WEXITSTATUS(status), problem};
}

class ResistingHome : public AgentHomeRemoval {
protected:
    void SetUp() override {
        AgentHomeRemoval::SetUp();
        // nobody must be able to make the home here.
        fs::permissions(root, fs::perms::all);
    }
};

TEST_F(ResistingHome, LockedFileStaysButTheConnectionGoes) {
    struct Case {
        const char* name;
        bool has_connection;
    };
    const Case cases[] = {{"connected", true}, {"never connected", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path case_home = root / c.name;
        const fs::path locked = case_home / "locked";
        const auto report = run_unprivileged([&]() -> std::string {
            fs::create_directories(locked);
            if (c.has_connection) {
                write_file(case_home / "agent.json", "{}");
            }
            write_file(case_home / "notes.txt", "n");
            write_file(locked / "store.db", "s");
            fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);

            const auto outcome = remove_agent_home(qt_path(case_home), 0ms);
            std::string problem;
            if (outcome) {
                problem = "failed: " + outcome->toStdString();
            } else if (present(case_home / "agent.json")) {
                problem = "agent.json is still there";
            } else if (!present(locked / "store.db")) {
                problem = "the locked file went, so nothing resisted";
            }
            fs::permissions(locked, fs::perms::owner_all); // so the temporary folder can go
            return problem;
        });
        EXPECT_EQ(report.exit_code, 0) << report.problem;
    }
}

TEST_F(ResistingHome, ReadOnlyHomeFailsWithAPermissionText) {
    const auto report = run_unprivileged([&]() -> std::string {
        fs::create_directories(home);
        write_file(home / "agent.json", "{}");
        write_file(home / "notes.txt", "n");
        fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);

        const auto outcome = remove_agent_home(qt_path(home), 0ms);
        const std::string prefix = "[permission] could not remove " + home.string() + ": ";
        std::string problem;
        if (!outcome) {
            problem = "succeeded";
        } else if (outcome->toStdString().rfind(prefix, 0) != 0 ||
                   outcome->size() <= static_cast<qsizetype>(prefix.size())) {
            problem = "failure text: " + outcome->toStdString();
        } else if (!present(home / "agent.json")) {
            problem = "agent.json went although the failure says otherwise";
        }
        fs::permissions(home, fs::perms::owner_all);
        return problem;
    });
    EXPECT_EQ(report.exit_code, 0) << report.problem;
}

} // namespace
