#include "clock.h"
#include "console.h"
#include "http_front.h"
#include "options.h"
#include "places.h"
#include "state_file.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <exception>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcConsole, "harlune.console")

int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signal_pipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop from the loop itself: the handler only writes a byte.
bool quit_on_signals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) {
        return false;
    }
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace harlune::console;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("harlune-console"));

    const auto parsed = parse_options(QCoreApplication::arguments());
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "harlune-console: " << *problem << '\n';
        return 1;
    }
    const Options& options = std::get<Options>(parsed);
    if (!quit_on_signals(app)) {
        std::cerr << "harlune-console: cannot watch for signals\n";
        return 1;
    }

    // The navigation data is read here, once, so that a broken data file stops the console at
    // start rather than at its first page.
    try {
        places();
    } catch (const std::exception& failure) {
        std::cerr << "harlune-console: " << failure.what() << '\n';
        return 1;
    }

    const Clock clock = system_clock();
    std::optional<ConsoleState> state;
    ConsoleSetup setup{options.lifetimes, clock, {}};
    if (!options.state_file.isEmpty()) {
        std::string problem;
        state = read_state(options.state_file, problem);
        if (!problem.empty()) {
            std::cerr << "harlune-console: " << problem << '\n';
            return 1;
        }
        setup.save = [path = options.state_file](const std::string& text) {
            std::string failure;
            if (!write_state(path, text, failure)) {
                qCWarning(lcConsole, "%s", failure.c_str());
            }
        };
    }
    Console console(state ? std::move(*state) : demo_state(clock()), std::move(setup));

    HttpFront front(console);
    const quint16 port = front.listen(QHostAddress::LocalHost, options.port);
    if (port == 0) {
        std::cerr << "harlune-console: cannot listen on 127.0.0.1:" << options.port << '\n';
        return 1;
    }
    console.set_port(port);
    std::cout << "listening http://127.0.0.1:" << port << std::endl;
    return QCoreApplication::exec();
}
