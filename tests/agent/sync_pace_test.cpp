// The pace of the agent's syncs: slower while nothing changes, the period again on news.

#include "sync_pace.h"

#include <gtest/gtest.h>

namespace {

using harlune::agent::next_sync_wait;
using std::chrono::milliseconds;

TEST(SyncPace, DoublesWhileQuietUpToItsCeilingAndComesBackOnNews) {
    struct Case {
        const char* name;
        milliseconds waited;
        milliseconds every;
        bool news;
        milliseconds next;
    };
    const Case cases[] = {
        {"the first quiet sync doubles the period", milliseconds(5000), milliseconds(5000), false,
         milliseconds(10000)},
        {"quiet again doubles again", milliseconds(20000), milliseconds(5000), false,
         milliseconds(40000)},
        {"a five-second period stops at a minute", milliseconds(40000), milliseconds(5000), false,
         milliseconds(60000)},
        {"and stays there", milliseconds(60000), milliseconds(5000), false, milliseconds(60000)},
        {"news goes back to the period", milliseconds(60000), milliseconds(5000), true,
         milliseconds(5000)},
        {"a short period stops at twelve times itself", milliseconds(1600), milliseconds(200),
         false, milliseconds(2400)},
        {"a period over a minute never slows", milliseconds(120000), milliseconds(120000), false,
         milliseconds(120000)},
        {"a wait shorter than the period (none yet) starts at the period", milliseconds(0),
         milliseconds(5000), false, milliseconds(5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(next_sync_wait(c.waited, c.every, c.news), c.next);
    }
}

} // namespace
