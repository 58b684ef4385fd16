#include "options.h"

#include <QCommandLineParser>

namespace harlune::console {

std::variant<Options, std::string> parse_options(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                  QStringLiteral("N"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Keep the state in this JSON file."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption lifetime(
        QStringLiteral("test-token-lifetime"),
        QStringLiteral("For tests only: the lifetime of every one-time secret, in seconds."),
        QStringLiteral("SECONDS"));
    parser.addOptions({port, state, lifetime});
    if (!parser.parse(arguments)) {
        return parser.errorText().toStdString();
    }
    if (!parser.positionalArguments().isEmpty()) {
        return "unexpected argument " + parser.positionalArguments().constFirst().toStdString();
    }
    Options options;
    if (parser.isSet(port)) {
        bool number = false;
        const uint value = parser.value(port).toUInt(&number);
        if (!number || value > 65535U) {
            return "--port needs a number from 0 to 65535";
        }
        options.port = static_cast<std::uint16_t>(value);
    }
    options.state_file = parser.value(state);
    if (parser.isSet(state) && options.state_file.isEmpty()) {
        return "--state needs a file";
    }
    if (parser.isSet(lifetime)) {
        bool number = false;
        const qint64 seconds = parser.value(lifetime).toLongLong(&number);
        if (!number || seconds < 0) {
            return "--test-token-lifetime needs a number of seconds";
        }
        options.lifetimes = Lifetimes{seconds, seconds, seconds};
    }
    return options;
}

} // namespace harlune::console
