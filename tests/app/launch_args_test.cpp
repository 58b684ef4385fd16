// Which launch arguments start the host hidden. The whole program is launched for two of these
// in app_lifecycle_test.cpp; the rule itself is read here, case by case.

#include "app/launch_args.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using harlune::launched_minimized;

struct MinimizedCase {
    const char* name;
    // After the program's own path, as the program receives them.
    QStringList arguments;
    bool hidden;
};

TEST(LaunchArguments, StartHiddenOnlyWhenMinimizedIsGivenExactly) {
    const MinimizedCase cases[] = {
        {"alone", {"--minimized"}, true},
        {"among others", {"--verbose", "--minimized", "extra"}, true},
        {"shorter", {"--minimize"}, false},
        {"longer", {"--minimizedx"}, false},
        {"other case", {"--Minimized"}, false},
        {"with a value", {"--minimized=true"}, false},
        {"single dash", {"-minimized"}, false},
        {"unknown only", {"--unknown-argument"}, false},
        {"none", {}, false},
    };
    for (const MinimizedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList arguments =
            QStringList{QStringLiteral("/opt/harlune/harlune")} + c.arguments;
        EXPECT_EQ(launched_minimized(arguments), c.hidden);
    }
}

} // namespace
