#include "errors/errors.h"
#include "logging/logging.h"
#include "support/qt_printing.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace harlune {

inline void PrintTo(ErrorKind kind, std::ostream* os) {
    *os << kind_word(kind).toStdString();
}

} // namespace harlune

namespace {

using harlune::classify;
using harlune::error_text;
using harlune::ErrorKind;
using harlune::io_error_text;
using harlune::system_error_display;

// A text the host hands to the page: a bracketed kind word, a space, then anything.
bool is_host_text(const QString& text) {
    static const QRegularExpression kLayout(
        QStringLiteral("^\\[(network|timeout|refused|permission|disk|update|starting|install|"
                       "location|not_connected|unknown)\\] "));
    return kLayout.match(text).hasMatch();
}

struct LogRecord {
    QtMsgType type;
    std::string category;
    QString message;
};

std::vector<LogRecord>* g_records = nullptr;

void record_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_records) {
        g_records->push_back({type, context.category ? context.category : "", message});
    }
}

// Every test here sees the log records made while it runs, and they stay off the console.
class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_records = &records_;
        previous_ = qInstallMessageHandler(record_message);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        g_records = nullptr;
    }

    // The one warning that error_text must have logged for text, taken off the list.
    void expect_logged_once(const QString& text) {
        ASSERT_EQ(records_.size(), 1u) << text.toStdString();
        const LogRecord record = records_.front();
        records_.clear();
        EXPECT_EQ(record.type, QtWarningMsg);
        EXPECT_EQ(record.category, "harlune_desktop_lib::errors");
        EXPECT_EQ(record.message, text);
        // Through the host's logger this is the line that reaches standard error.
        EXPECT_TRUE(harlune::logging::passes(record.type, record.category.c_str()));
        EXPECT_EQ(harlune::logging::format_line(record.type, record.message),
                  "WARN " + text.toUtf8() + "\n");
    }

    std::vector<LogRecord> records_;

private:
    QtMessageHandler previous_ = nullptr;
};

std::error_code last_error() {
    return {errno, std::system_category()};
}

std::error_code open_error(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return last_error();
}

// A hard link to a folder is refused even to root.
std::error_code link_folder_error(const QString& folder) {
    const QByteArray from = QFile::encodeName(folder);
    const QByteArray to = QFile::encodeName(folder + QStringLiteral("-link"));
    if (::link(from.constData(), to.constData()) == 0) {
        return {};
    }
    return last_error();
}

// A port that is bound but not listening turns a connection away.
std::error_code refused_connection_error() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::error_code error;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
    } else if (::connect(client, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        error = last_error();
    }
    ::close(client);
    ::close(listener);
    return error;
}

std::error_code unconnected_peer_error() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    std::error_code error;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        error = last_error();
    }
    ::close(socket);
    return error;
}

std::error_code system_error(int code) {
    return {code, std::system_category()};
}

TEST_F(ErrorsTest, ClassifyFindsEveryKeyword) {
    struct Case {
        ErrorKind kind;
        std::vector<const char*> keywords;
    };
    const Case cases[] = {
        {ErrorKind::Timeout, {"timed out", "timeout", "took too long"}},
        {ErrorKind::Disk, {"no space", "disk full", "not enough space", "quota exceeded"}},
        {ErrorKind::Permission,
         {"permission denied", "access is denied", "not permitted", "os error 13", "os error 5"}},
        {ErrorKind::Network,
         {"error sending request", "dns", "connection", "network", "unreachable",
          "could not resolve", "tls", "certificate"}},
    };
    for (const Case& c : cases) {
        for (const char* keyword : c.keywords) {
            const QString word = QString::fromUtf8(keyword);
            SCOPED_TRACE(keyword);
            EXPECT_EQ(classify(word), c.kind);
            EXPECT_EQ(classify(QStringLiteral("failed: ") + word.toUpper() + QStringLiteral("!")),
                      c.kind);
            EXPECT_EQ(classify(QStringLiteral("x") + word + QStringLiteral("x")), c.kind);
        }
    }
}

TEST_F(ErrorsTest, ClassifyTestsTheListsInOrder) {
    struct Case {
        const char* text;
        ErrorKind expected;
    };
    const Case cases[] = {
        {"connection timed out", ErrorKind::Timeout},
        {"certificate verify failed after a timeout", ErrorKind::Timeout},
        {"error sending request: operation took too long", ErrorKind::Timeout},
        {"no space left on the network share", ErrorKind::Disk},
        {"quota exceeded: permission denied", ErrorKind::Disk},
        {"permission denied by the network", ErrorKind::Permission},
        {"Access is denied. (os error 5)", ErrorKind::Permission},
        {"Permission denied (os error 13)", ErrorKind::Permission},
        {"error sending request for url (https://example.invalid/)", ErrorKind::Network},
        {"CONNECTION RESET BY PEER", ErrorKind::Network},
        {"tlsv1 alert", ErrorKind::Network},
        {"Échec : CONNECTION refusée par l'hôte", ErrorKind::Network},
        // U+212A KELVIN SIGN lower-cases to k, which only full Unicode lower-casing knows.
        {"the server TOO\u212A TOO LONG", ErrorKind::Timeout},
        {"Échec de l'opération", ErrorKind::Unknown},
        {"No such file or directory (os error 2)", ErrorKind::Unknown},
        {"everything went wrong", ErrorKind::Unknown},
        {"", ErrorKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(classify(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST_F(ErrorsTest, ErrorTextLayoutAndWords) {
    struct Case {
        ErrorKind kind;
        int value;
        const char* word;
    };
    const Case cases[] = {
        {ErrorKind::Network, 0, "network"},   {ErrorKind::Timeout, 1, "timeout"},
        {ErrorKind::Refused, 2, "refused"},   {ErrorKind::Permission, 3, "permission"},
        {ErrorKind::Disk, 4, "disk"},         {ErrorKind::Update, 5, "update"},
        {ErrorKind::Starting, 6, "starting"}, {ErrorKind::Install, 7, "install"},
        {ErrorKind::Location, 8, "location"}, {ErrorKind::NotConnected, 9, "not_connected"},
        {ErrorKind::Unknown, 10, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(static_cast<int>(c.kind), c.value);
        const QString text = error_text(c.kind, QStringLiteral("the agent is starting"));
        EXPECT_EQ(text, QStringLiteral("[%1] the agent is starting").arg(QLatin1String(c.word)));
        EXPECT_TRUE(is_host_text(text));
        expect_logged_once(text);
    }
}

TEST_F(ErrorsTest, ErrorTextPassesTheMessageThroughUnchanged) {
    struct Case {
        ErrorKind kind;
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {ErrorKind::Unknown, QString(), QStringLiteral("[unknown] ")},
        {ErrorKind::Disk, QStringLiteral(" "), QStringLiteral("[disk]  ")},
        {ErrorKind::Network, QString::fromUtf8("Échec RÉSEAU [timeout]"),
         QString::fromUtf8("[network] Échec RÉSEAU [timeout]")},
        {ErrorKind::Install,
         QStringLiteral("the agent is missing from this installation (/opt/harlune/agent)"),
         QStringLiteral("[install] the agent is missing from this installation "
                        "(/opt/harlune/agent)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const QString text = error_text(c.kind, c.message);
        EXPECT_EQ(text, c.expected);
        EXPECT_TRUE(is_host_text(text));
        expect_logged_once(text);
    }
}

TEST_F(ErrorsTest, ClassifiedTextKeepsTheTextAndAddsItsKind) {
    const QString raw = QStringLiteral("Connection Timed Out while downloading");
    const QString text = harlune::classified_error_text(raw);
    EXPECT_EQ(text, QStringLiteral("[timeout] ") + raw);
    expect_logged_once(text);
}

TEST_F(ErrorsTest, SystemErrorDisplayAddsTheCode) {
    EXPECT_EQ(system_error_display(system_error(ENOENT)),
              QStringLiteral("No such file or directory (os error 2)"));
    const std::error_code refused = system_error(ECONNREFUSED);
    EXPECT_EQ(system_error_display(refused),
              QString::fromStdString(refused.message()) +
                  QStringLiteral(" (os error %1)").arg(ECONNREFUSED));
}

TEST_F(ErrorsTest, IoErrorKindFromCategoryCodeThenText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("plain"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }

    struct Case {
        const char* name;
        std::error_code error;
        std::optional<std::errc> precondition; // what the real operation must have hit
        ErrorKind expected;
    };
    const Case cases[] = {
        // Real failures of real calls.
        {"missing file", open_error(dir.filePath(QStringLiteral("missing"))),
         std::errc::no_such_file_or_directory, ErrorKind::Unknown},
        {"path through a file", open_error(file + QStringLiteral("/below")),
         std::errc::not_a_directory, ErrorKind::Unknown},
        {"hard link to a folder", link_folder_error(dir.path()), std::errc::operation_not_permitted,
         ErrorKind::Permission},
        {"connection refused", refused_connection_error(), std::errc::connection_refused,
         ErrorKind::Network},
        {"socket not connected", unconnected_peer_error(), std::errc::not_connected,
         ErrorKind::Network},
        // By category.
        {"EACCES", system_error(EACCES), std::nullopt, ErrorKind::Permission},
        {"EPERM", system_error(EPERM), std::nullopt, ErrorKind::Permission},
        {"ETIMEDOUT", system_error(ETIMEDOUT), std::nullopt, ErrorKind::Timeout},
        {"ECONNREFUSED", system_error(ECONNREFUSED), std::nullopt, ErrorKind::Network},
        {"ECONNRESET", system_error(ECONNRESET), std::nullopt, ErrorKind::Network},
        {"ECONNABORTED", system_error(ECONNABORTED), std::nullopt, ErrorKind::Network},
        {"ENOTCONN", system_error(ENOTCONN), std::nullopt, ErrorKind::Network},
        {"EADDRNOTAVAIL", system_error(EADDRNOTAVAIL), std::nullopt, ErrorKind::Network},
        // By the number alone.
        {"28", system_error(28), std::nullopt, ErrorKind::Disk},
        {"112", system_error(112), std::nullopt, ErrorKind::Disk},
        {"122", system_error(122), std::nullopt, ErrorKind::Disk},
        // By the text.
        {"ENETUNREACH", system_error(ENETUNREACH), std::nullopt, ErrorKind::Network},
        {"EROFS", system_error(EROFS), std::nullopt, ErrorKind::Unknown},
        {"EISDIR", system_error(EISDIR), std::nullopt, ErrorKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.error);
        if (c.precondition) {
            ASSERT_EQ(c.error, *c.precondition) << c.error.message();
        }
        const QString display = system_error_display(c.error);
        const QString text = io_error_text(QStringLiteral("saving the settings"), c.error);
        EXPECT_EQ(text, QStringLiteral("[%1] saving the settings: %2")
                            .arg(harlune::kind_word(c.expected), display));
        EXPECT_TRUE(is_host_text(text));
        expect_logged_once(text);
    }
}

TEST_F(ErrorsTest, DiskCodesDoNotDependOnTheirText) {
    // On this system 112 reads "Host is down": nothing in it says disk.
    const std::error_code code = system_error(112);
    ASSERT_EQ(classify(system_error_display(code)), ErrorKind::Unknown);
    EXPECT_TRUE(io_error_text(QStringLiteral("x"), code).startsWith(QStringLiteral("[disk] x: ")));
    records_.clear();
    // The same words as plain text are a disk error through the keyword.
    EXPECT_EQ(classify(QStringLiteral("There is not enough space on the disk. (os error 112)")),
              ErrorKind::Disk);
}

} // namespace
