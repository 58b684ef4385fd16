#include "support/qt_printing.h"
#include "tray/tray_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace harlune {

inline void PrintTo(const TrayItem& item, std::ostream* os) {
    *os << '{' << item.id.toStdString() << ", \"" << item.label.toStdString() << "\", "
        << (item.enabled ? "enabled" : "disabled") << '}';
}

} // namespace harlune

namespace {

using harlune::Capture;
using harlune::Lang;
using harlune::SharedRecord;
using harlune::Status;
using harlune::tray_menu_items;
using harlune::TrayItem;

SharedRecord record_of(std::optional<Status> status, std::uint64_t inbox = 0,
                       std::uint64_t codes = 0, bool agent_down = false) {
    SharedRecord record;
    record.status = std::move(status);
    record.inbox = inbox;
    record.sign_in_codes = codes;
    record.agent_down = agent_down;
    return record;
}

Status connected(std::optional<const char*> capture) {
    Status status;
    status.enrolled = true;
    status.running = true;
    status.connected = true;
    if (capture) {
        status.capture = Capture{QString::fromUtf8(*capture), std::nullopt, 0};
    }
    return status;
}

Status not_enrolled() {
    Status status;
    status.running = true;
    status.connected = true;
    status.capture = Capture{QStringLiteral("recording"), std::nullopt, 0};
    return status;
}

// An item as a row of the expected tables: an id with its English and French labels.
struct Row {
    const char* id;
    const char* english;
    const char* french;
    bool enabled = true;
};

const Row kOpen{"open_app", "Open Harlune", "Ouvrir Harlune"};
const Row kAsk{"ask", "Ask Harlune", "Demander à Harlune"};
const Row kDashboard{"open_dashboard", "Open dashboard", "Ouvrir le tableau de bord"};
const Row kPause{"pause", "Pause watching", "Mettre l'observation en pause"};
const Row kSnooze{"snooze", "Pause for 1 hour", "Pause d'une heure"};
const Row kResume{"resume", "Resume watching", "Reprendre l'observation"};
const Row kSignOut{"sign_out", "Sign out…", "Se déconnecter…"};
const Row kQuit{"quit", "Quit Harlune", "Quitter Harlune"};

Row state_line(const char* english, const char* french) {
    return {"info", english, french, false};
}

struct MenuCase {
    std::string name;
    SharedRecord record;
    std::vector<Row> rows;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class TrayMenu : public testing::TestWithParam<MenuCase> {};

std::vector<TrayItem> expected(const std::vector<Row>& rows, Lang lang) {
    std::vector<TrayItem> items;
    for (const Row& row : rows) {
        items.push_back({QString::fromUtf8(row.id),
                         QString::fromUtf8(lang == Lang::En ? row.english : row.french),
                         row.enabled});
    }
    return items;
}

TEST_P(TrayMenu, ListsTheItemsOfTheState) {
    const MenuCase& c = GetParam();
    EXPECT_EQ(tray_menu_items(c.record, Lang::En), expected(c.rows, Lang::En));
    EXPECT_EQ(tray_menu_items(c.record, Lang::Fr), expected(c.rows, Lang::Fr));
}

const Row kRecordingInfo =
    state_line("Recording work activity", "Enregistre l'activité de travail");

INSTANTIATE_TEST_SUITE_P(
    States, TrayMenu,
    testing::Values(
        MenuCase{"JustStarted",
                 record_of(std::nullopt),
                 {state_line("Connecting…", "Connexion…"), kOpen, kQuit}},
        MenuCase{"NotConnectedWithWaitingThings",
                 record_of(not_enrolled(), 1, 0),
                 {state_line("Not connected yet", "Pas encore connecté"),
                  {"needs_you", "1 thing needs you", "1 élément vous attend"},
                  kOpen,
                  kQuit}},
        MenuCase{"CaptureOff",
                 record_of(connected("off")),
                 {state_line("Capture is off", "La capture est désactivée"), kOpen, kAsk,
                  kDashboard, kSignOut, kQuit}},
        MenuCase{"Recording",
                 record_of(connected("recording")),
                 {kRecordingInfo, kOpen, kAsk, kDashboard, kPause, kSnooze, kSignOut, kQuit}},
        MenuCase{"Teach",
                 record_of(connected("teach")),
                 {state_line("Teach mode is on", "Le mode apprentissage est actif"), kOpen, kAsk,
                  kDashboard, kPause, kSnooze, kSignOut, kQuit}},
        MenuCase{"Paused",
                 record_of(connected("paused")),
                 {state_line("Capture is paused", "La capture est en pause"), kOpen, kAsk,
                  kDashboard, kResume, kSignOut, kQuit}},
        MenuCase{"Snoozed",
                 record_of(connected("snoozed")),
                 {state_line("Capture is paused for now", "La capture est en pause pour l'instant"),
                  kOpen, kAsk, kDashboard, kResume, kSignOut, kQuit}},
        MenuCase{"NoCapture",
                 record_of(connected(std::nullopt)),
                 {state_line("Connected · capture is not set up",
                             "Connecté · la capture n'est pas configurée"),
                  kOpen, kAsk, kDashboard, kSignOut, kQuit}},
        MenuCase{"CountsAddInboxAndCodes",
                 record_of(connected("recording"), 2, 1),
                 {kRecordingInfo,
                  {"needs_you", "3 things need you", "3 éléments vous attendent"},
                  kOpen,
                  kAsk,
                  kDashboard,
                  kPause,
                  kSnooze,
                  kSignOut,
                  kQuit}},
        MenuCase{"CodesAloneCount",
                 record_of(std::nullopt, 0, 1),
                 {state_line("Connecting…", "Connexion…"),
                  {"needs_you", "1 thing needs you", "1 élément vous attend"},
                  kOpen,
                  kQuit}},
        MenuCase{
            "AgentDownHidesNothing",
            record_of(connected("recording"), 0, 0, true),
            {state_line("Harlune stopped on this computer. Open it to restart.",
                        "Harlune s'est arrêté sur cet ordinateur. Ouvrez-le pour le redémarrer."),
             kOpen, kAsk, kDashboard, kPause, kSnooze, kSignOut, kQuit}}),
    [](const testing::TestParamInfo<MenuCase>& param) { return param.param.name; });

} // namespace
