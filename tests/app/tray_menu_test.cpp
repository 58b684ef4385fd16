// The tray as a desktop's panel sees it: the real program and the reference agent on a private
// session bus with a StatusNotifierWatcher, the menu read and clicked over D-Bus (dbusmenu), the
// way a panel shows it to a person.

#include "support/host_install.h"
#include "support/host_process.h"
#include "support/private_bus.h"
#include "support/text_files.h"
#include "support/wait.h"
#include "support/x_windows.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct MenuLine {
    int id = 0;
    QString label;
    bool enabled = true;
};

QStringList labels_of(const std::vector<MenuLine>& lines) {
    QStringList labels;
    for (const MenuLine& line : lines) {
        labels << line.label;
    }
    return labels;
}

// One line of a GetLayout answer as gdbus prints it: "<(ID, {'label': <'…'>, …}, @av [])>".
// Properties at their default value (enabled, visible) are left out by the menu's exporter.
std::vector<MenuLine> parse_layout(const QString& printed) {
    static const QRegularExpression item(QStringLiteral(R"(<\((\d+), \{([^{}]*)\})"));
    static const QRegularExpression label(
        QStringLiteral(R"re('label': <(?:'((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)")>)re"));
    std::vector<MenuLine> lines;
    for (auto it = item.globalMatch(printed); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString properties = match.captured(2);
        if (properties.contains(QStringLiteral("'visible': <false>")) ||
            properties.contains(QStringLiteral("'type': <'separator'>"))) {
            continue;
        }
        const QRegularExpressionMatch text = label.match(properties);
        MenuLine line;
        line.id = match.captured(1).toInt();
        line.label = text.captured(1).isEmpty() ? text.captured(2) : text.captured(1);
        line.enabled = !properties.contains(QStringLiteral("'enabled': <false>"));
        lines.push_back(line);
    }
    return lines;
}

class TrayMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        extra_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        extra_env.insert(QStringLiteral("HARLUNE_AGENT_HOME"), agent_home());
        ASSERT_TRUE(bus.start_service(QStringLiteral(HARLUNE_TRAY_WATCHER), items_file()));
    }

    QString agent_home() const { return sandbox.path(QStringLiteral("agent-home")); }
    QString items_file() const { return sandbox.path(QStringLiteral("tray-items")); }

    // A computer that is connected and records, as the reference agent keeps it.
    void seed_recording_agent() const {
        write_text(agent_home() + QStringLiteral("/agent.json"),
                   QStringLiteral(R"({"server": "http://127.0.0.1:9/api",)"
                                  R"( "token": "token-of-this-computer",)"
                                  R"( "computer_id": "cmp_7", "computer": "Front desk"})"));
        write_text(agent_home() + QStringLiteral("/recording.json"),
                   QStringLiteral(R"({"state": "recording", "until": null,)"
                                  R"( "resume_to": "recording"})"));
    }

    void start(HostProcess& host, const QString& program = QStringLiteral(HARLUNE_HOST_BINARY)) {
        host.use_program(program, extra_env);
        host.start({QStringLiteral("--minimized")});
        ASSERT_TRUE(wait_for_file(items_file()))
            << "the tray icon never registered: " << host.standard_error().toStdString();
        service = read_text(items_file()).split(QLatin1Char('\n')).first();
        const QString menu =
            gdbus({QStringLiteral("--dest"), service, QStringLiteral("--object-path"),
                   QStringLiteral("/StatusNotifierItem"), QStringLiteral("--method"),
                   QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                   QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
        static const QRegularExpression path(QStringLiteral(R"('(/[^']*)')"));
        menu_path = path.match(menu).captured(1);
        ASSERT_FALSE(menu_path.isEmpty()) << "no menu on the item: " << menu.toStdString();
    }

    QString gdbus(QStringList arguments) const {
        QProcess call;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra_env);
        call.setProcessEnvironment(env);
        arguments.prepend(QStringLiteral("--session"));
        arguments.prepend(QStringLiteral("call"));
        call.start(QStringLiteral("gdbus"), arguments);
        call.waitForFinished(patience_ms());
        return QString::fromUtf8(call.readAllStandardOutput());
    }

    std::vector<MenuLine> layout() const {
        return parse_layout(
            gdbus({QStringLiteral("--dest"), service, QStringLiteral("--object-path"), menu_path,
                   QStringLiteral("--method"), QStringLiteral("com.canonical.dbusmenu.GetLayout"),
                   QStringLiteral("--"), QStringLiteral("0"), QStringLiteral("-1"),
                   QStringLiteral("['label', 'enabled', 'visible', 'type']")}));
    }

    // The menu once it satisfies `ready`; when it never does, a failure and the last one read.
    std::vector<MenuLine>
    wait_for_menu(std::string_view what,
                  const std::function<bool(const std::vector<MenuLine>&)>& ready) const {
        std::vector<MenuLine> lines;
        EXPECT_TRUE(wait_until(what,
                               [&] {
                                   lines = layout();
                                   return ready(lines);
                               }))
            << "the menu read last: " << labels_of(lines).join(QStringLiteral(" | ")).toStdString();
        return lines;
    }

    // Clicks the line with this label as a panel does; the line's id is looked up each time,
    // since the menu is rebuilt at every refresh.
    void click(const QString& label) const {
        const std::vector<MenuLine> lines = layout();
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const MenuLine& l) { return l.label == label; });
        ASSERT_NE(line, lines.end()) << "no line " << label.toStdString();
        gdbus({QStringLiteral("--dest"), service, QStringLiteral("--object-path"), menu_path,
               QStringLiteral("--method"), QStringLiteral("com.canonical.dbusmenu.Event"),
               QStringLiteral("--"), QString::number(line->id), QStringLiteral("clicked"),
               QStringLiteral("<int32 0>"), QStringLiteral("0")});
    }

    HostSandbox sandbox;
    PrivateBus bus{sandbox};
    QProcessEnvironment extra_env;
    QString service;
    QString menu_path;
};

bool has(const std::vector<MenuLine>& lines, const QString& label) {
    return labels_of(lines).contains(label);
}

TEST_F(TrayMenu, TheMenuFollowsTheAgentAndItsLinesAct) {
    seed_recording_agent();
    HostProcess host(sandbox);
    start(host);

    std::vector<MenuLine> lines = wait_for_menu("a menu that offers a pause", [](const auto& l) {
        return has(l, QStringLiteral("Pause watching"));
    });
    ASSERT_FALSE(lines.empty());
    EXPECT_FALSE(lines.front().enabled) << "the state line is not a choice";
    EXPECT_EQ(labels_of(lines).mid(1),
              (QStringList{QStringLiteral("Open Harlune"), QStringLiteral("Ask Harlune"),
                           QStringLiteral("Open dashboard"), QStringLiteral("Pause watching"),
                           QStringLiteral("Pause for 1 hour"), QStringLiteral("Sign out…"),
                           QStringLiteral("Quit Harlune")}))
        << host.standard_error().toStdString();

    // The agent pauses, says so, and the menu offers to resume.
    click(QStringLiteral("Pause watching"));
    lines = wait_for_menu("a menu that offers to resume",
                          [](const auto& l) { return has(l, QStringLiteral("Resume watching")); });
    EXPECT_TRUE(has(lines, QStringLiteral("Resume watching")));
    EXPECT_FALSE(has(lines, QStringLiteral("Pause watching")));
    EXPECT_TRUE(read_text(agent_home() + QStringLiteral("/recording.json"))
                    .contains(QStringLiteral("\"paused\"")));

    // The hidden window comes forward.
    const XWindows x;
    ASSERT_TRUE(x.visible_windows(host.pid()).empty());
    click(QStringLiteral("Open Harlune"));
    EXPECT_TRUE(x.wait_for_visible_window(host.pid()).has_value());

    click(QStringLiteral("Quit Harlune"));
    EXPECT_EQ(host.wait_for_exit(), 0);
}

TEST_F(TrayMenu, TheMenuSpeaksTheChosenLanguage) {
    sandbox.write_settings(R"({"lang": "fr"})");
    HostProcess host(sandbox);
    start(host);

    const std::vector<MenuLine> lines = wait_for_menu("a menu in French", [](const auto& l) {
        return has(l, QStringLiteral("Pas encore connecté"));
    });
    EXPECT_EQ(labels_of(lines),
              (QStringList{QStringLiteral("Pas encore connecté"), QStringLiteral("Ouvrir Harlune"),
                           QStringLiteral("Quitter Harlune")}))
        << host.standard_error().toStdString();

    click(QStringLiteral("Quitter Harlune"));
    EXPECT_EQ(host.wait_for_exit(), 0);
}

// An installation without its agent: from the start the tray says that Harlune stopped, never
// that it is connecting.
TEST_F(TrayMenu, AMissingAgentShowsTheStoppedStateFromTheStart) {
    const HostInstall install(sandbox.path(QStringLiteral("install")));
    ASSERT_TRUE(install.ok());
    HostProcess host(sandbox);
    start(host, install.program());

    const QString stopped = QStringLiteral("Harlune stopped on this computer. Open it to restart.");
    const std::vector<MenuLine> lines =
        wait_for_menu("a menu that says Harlune stopped", [&stopped](const auto& l) {
            return !l.empty() && l.front().label == stopped;
        });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().label, stopped) << host.standard_error().toStdString();

    click(QStringLiteral("Quit Harlune"));
    EXPECT_EQ(host.wait_for_exit(), 0);
}

} // namespace
