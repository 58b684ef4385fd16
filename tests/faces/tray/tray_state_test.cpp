#include "support/qt_printing.h"
#include "tray/tray_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using harlune::Capture;
using harlune::Lang;
using harlune::Status;
using harlune::tray_text;

Status status_of(bool enrolled, bool running, bool connected, std::optional<const char*> capture) {
    Status status;
    status.enrolled = enrolled;
    status.running = running;
    status.connected = connected;
    if (capture) {
        status.capture = Capture{QString::fromUtf8(*capture), std::nullopt, 0};
    }
    return status;
}

struct StateCase {
    std::string name;
    std::optional<Status> status;
    bool agent_down;
    const char* english;
    const char* french;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class TrayText : public testing::TestWithParam<StateCase> {};

TEST_P(TrayText, NamesWhereTheAgentStands) {
    const StateCase& c = GetParam();
    EXPECT_EQ(tray_text(c.status, c.agent_down, Lang::En), QString::fromUtf8(c.english));
    EXPECT_EQ(tray_text(c.status, c.agent_down, Lang::Fr), QString::fromUtf8(c.french));
}

const char* const kDownEn = "Harlune stopped on this computer. Open it to restart.";
const char* const kDownFr =
    "Harlune s'est arrêté sur cet ordinateur. Ouvrez-le pour le redémarrer.";
const char* const kNotSetUpEn = "Connected · capture is not set up";
const char* const kNotSetUpFr = "Connecté · la capture n'est pas configurée";
const char* const kRecordingEn = "Recording work activity";
const char* const kRecordingFr = "Enregistre l'activité de travail";

INSTANTIATE_TEST_SUITE_P(
    States, TrayText,
    testing::Values(
        StateCase{"DownBeforeAnyStatus", std::nullopt, true, kDownEn, kDownFr},
        StateCase{"DownWinsOverRecording", status_of(true, true, true, "recording"), true, kDownEn,
                  kDownFr},
        StateCase{"NoStatusYet", std::nullopt, false, "Connecting…", "Connexion…"},
        StateCase{"NotEnrolledWhileRecording", status_of(false, true, true, "recording"), false,
                  "Not connected yet", "Pas encore connecté"},
        StateCase{"RunningButNotConnected", status_of(true, true, false, "recording"), false,
                  "Offline: Harlune cannot be reached", "Hors ligne : Harlune est injoignable"},
        StateCase{"OfflineWithoutCapture", status_of(true, true, false, std::nullopt), false,
                  "Offline: Harlune cannot be reached", "Hors ligne : Harlune est injoignable"},
        StateCase{"NotRunningIsNotOffline", status_of(true, false, false, "recording"), false,
                  kRecordingEn, kRecordingFr},
        StateCase{"Recording", status_of(true, true, true, "recording"), false, kRecordingEn,
                  kRecordingFr},
        StateCase{"Off", status_of(true, true, true, "off"), false, "Capture is off",
                  "La capture est désactivée"},
        StateCase{"Teach", status_of(true, true, true, "teach"), false, "Teach mode is on",
                  "Le mode apprentissage est actif"},
        StateCase{"Paused", status_of(true, true, true, "paused"), false, "Capture is paused",
                  "La capture est en pause"},
        StateCase{"Snoozed", status_of(true, true, true, "snoozed"), false,
                  "Capture is paused for now", "La capture est en pause pour l'instant"},
        StateCase{"CapitalisedStateIsUnknown", status_of(true, true, true, "Recording"), false,
                  kNotSetUpEn, kNotSetUpFr},
        StateCase{"OtherState", status_of(true, true, true, "stopped"), false, kNotSetUpEn,
                  kNotSetUpFr},
        StateCase{"StateWithSpaces", status_of(true, true, true, " off"), false, kNotSetUpEn,
                  kNotSetUpFr},
        StateCase{"NotSetUpState", status_of(true, true, true, "not_set_up"), false, kNotSetUpEn,
                  kNotSetUpFr},
        StateCase{"NoCapture", status_of(true, true, true, std::nullopt), false, kNotSetUpEn,
                  kNotSetUpFr}),
    [](const testing::TestParamInfo<StateCase>& param) { return param.param.name; });

} // namespace
