#include "support/qt_printing.h"
#include "tray/notices.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace harlune {

inline void PrintTo(const Notice& notice, std::ostream* os) {
    *os << "{\"" << notice.title.toStdString() << "\", \"" << notice.body.toStdString() << "\", "
        << notice.path.toStdString() << '}';
}

} // namespace harlune

namespace {

using harlune::choose_notice;
using harlune::Lang;
using harlune::NeedsChange;
using harlune::NeedsYou;
using harlune::Notice;

struct Expected {
    const char* title;
    const char* body;
    const char* path;
};

struct NoticeCase {
    std::string name;
    NeedsYou previous;
    std::uint64_t tasks_baseline;
    NeedsYou current;
    Lang lang;
    std::optional<Expected> notice;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class ChooseNotice : public testing::TestWithParam<NoticeCase> {};

// Muting only keeps the notice off the desktop: the choice, and so the page's event, stay.
TEST_P(ChooseNotice, PicksTheFirstKindThatRose) {
    const NoticeCase& c = GetParam();
    std::optional<Notice> want;
    if (c.notice) {
        want = Notice{QString::fromUtf8(c.notice->title), QString::fromUtf8(c.notice->body),
                      QString::fromUtf8(c.notice->path)};
    }
    for (const bool muted : {false, true}) {
        const NeedsChange change{c.previous, c.tasks_baseline, c.current, muted};
        EXPECT_EQ(choose_notice(change, c.lang), want) << "muted " << muted;
    }
}

// Counts are {inbox, sign_in_codes, approvals, tasks_done}.
constexpr const char* kCodesTitle = "A sign-in code is needed";
constexpr const char* kCodesBody = "An AI employee is waiting for a sign-in code. Have your phone "
                                   "in hand, then open Sign-in codes.";
constexpr const char* kApprovalTitle = "An approval is waiting";
constexpr const char* kApprovalBody =
    "An AI employee asks before it acts. Open Harlune to say yes or no.";
constexpr const char* kTasksBody = "Your AI team finished work. Open Harlune to see it.";

INSTANTIATE_TEST_SUITE_P(
    Changes, ChooseNotice,
    testing::Values(
        NoticeCase{"CodesWinOverInbox",
                   {0, 0, 0, 0},
                   0,
                   {4, 1, 0, 0},
                   Lang::En,
                   Expected{kCodesTitle, kCodesBody, "/sign-in-codes"}},
        NoticeCase{"CodesWinOverEverything",
                   {0, 0, 0, 0},
                   0,
                   {1, 1, 1, 3},
                   Lang::En,
                   Expected{kCodesTitle, kCodesBody, "/sign-in-codes"}},
        NoticeCase{"ApprovalWinsOverInbox",
                   {0, 0, 0, 0},
                   0,
                   {1, 0, 1, 0},
                   Lang::En,
                   Expected{kApprovalTitle, kApprovalBody, "/inbox"}},
        NoticeCase{"InboxRise",
                   {0, 0, 0, 0},
                   0,
                   {1, 0, 0, 0},
                   Lang::En,
                   Expected{"Harlune needs you",
                            "1 thing needs you. Open the dashboard to see what is waiting.",
                            "/inbox"}},
        NoticeCase{"InboxLineCountsCodesToo",
                   {1, 2, 0, 0},
                   0,
                   {3, 2, 0, 0},
                   Lang::En,
                   Expected{"Harlune needs you",
                            "5 things need you. Open the dashboard to see what is waiting.",
                            "/inbox"}},
        NoticeCase{"InboxRiseInFrench",
                   {0, 0, 0, 0},
                   0,
                   {3, 0, 0, 0},
                   Lang::Fr,
                   Expected{"Harlune a besoin de vous",
                            "3 éléments vous attendent. Ouvrez le tableau de bord pour voir ce "
                            "qui vous attend.",
                            "/inbox"}},
        NoticeCase{"InboxRiseAfterAFall",
                   {1, 0, 0, 0},
                   0,
                   {2, 0, 0, 0},
                   Lang::En,
                   Expected{"Harlune needs you",
                            "2 things need you. Open the dashboard to see what is waiting.",
                            "/inbox"}},
        NoticeCase{"InboxFall", {2, 0, 0, 0}, 0, {1, 0, 0, 0}, Lang::En, std::nullopt},
        NoticeCase{"SameCounts", {2, 1, 1, 4}, 4, {2, 1, 1, 4}, Lang::En, std::nullopt},
        NoticeCase{"CodesFallWhileInboxRises",
                   {0, 2, 0, 0},
                   0,
                   {1, 0, 0, 0},
                   Lang::En,
                   Expected{"Harlune needs you",
                            "1 thing needs you. Open the dashboard to see what is waiting.",
                            "/inbox"}},
        NoticeCase{
            "FirstEventTasksAreTheBaseline", {0, 0, 0, 0}, 5, {0, 0, 0, 5}, Lang::En, std::nullopt},
        NoticeCase{"TasksRiseByTwo",
                   {0, 0, 0, 5},
                   5,
                   {0, 0, 0, 7},
                   Lang::En,
                   Expected{"2 tasks are done", kTasksBody, "/work"}},
        NoticeCase{"TasksRiseByOne",
                   {0, 0, 0, 7},
                   7,
                   {0, 0, 0, 8},
                   Lang::En,
                   Expected{"A task is done", kTasksBody, "/work"}},
        NoticeCase{"TasksMeasuredFromTheBaseline",
                   {0, 0, 0, 0},
                   3,
                   {0, 0, 0, 4},
                   Lang::En,
                   Expected{"A task is done", kTasksBody, "/work"}},
        NoticeCase{"TasksInFrench",
                   {0, 0, 0, 1},
                   1,
                   {0, 0, 0, 4},
                   Lang::Fr,
                   Expected{"3 tâches sont terminées",
                            "Votre équipe IA a terminé du travail. Ouvrez Harlune pour le voir.",
                            "/work"}},
        NoticeCase{"TasksFall", {0, 0, 0, 5}, 5, {0, 0, 0, 2}, Lang::En, std::nullopt},
        NoticeCase{"ApprovalInFrench",
                   {0, 0, 0, 0},
                   0,
                   {0, 0, 2, 0},
                   Lang::Fr,
                   Expected{"Une approbation vous attend",
                            "Un employé IA demande avant d'agir. Ouvrez Harlune pour dire oui ou "
                            "non.",
                            "/inbox"}},
        NoticeCase{"CodesInFrench",
                   {0, 0, 0, 0},
                   0,
                   {0, 1, 0, 0},
                   Lang::Fr,
                   Expected{"Un code de connexion est requis",
                            "Un employé IA attend un code de connexion. Ayez votre téléphone en "
                            "main, puis ouvrez Codes de connexion.",
                            "/sign-in-codes"}}),
    [](const testing::TestParamInfo<NoticeCase>& param) { return param.param.name; });

} // namespace
