#include "agent_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// QProcess and the agent's timers want an application object; one for the whole test program.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        }
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "harlune_agent_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const qt_application =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

AgentHomeDir::AgentHomeDir() = default;

QString AgentHomeDir::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

void AgentHomeDir::write(const QString& name, const QByteArray& bytes) const {
    QFile out(file(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    out.write(bytes);
}

void AgentHomeDir::write_json(const QString& name, const nlohmann::json& value) const {
    write(name, QByteArray::fromStdString(value.dump()));
}

void AgentHomeDir::append(const QString& name, const QByteArray& bytes) const {
    QFile out(file(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Append)) << name.toStdString();
    out.write(bytes);
}

bool AgentHomeDir::exists(const QString& name) const {
    return QFile::exists(file(name));
}

void AgentHomeDir::connect_to(const std::string& server) const {
    write_json(QStringLiteral("agent.json"), {{"server", server},
                                              {"token", "token-of-this-computer"},
                                              {"computer_id", "cmp_7"},
                                              {"computer", "Front desk"}});
}

AgentProcess::AgentProcess(const AgentHomeDir& home, const QString& enrol_url) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HARLUNE_AGENT_HOME"), home.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("USERPROFILE"), home.path());
    env.remove(QStringLiteral("HARLUNE_ENROL_URL"));
    env.remove(QStringLiteral("HARLUNE_AGENT_TIMEOUT_SECONDS"));
    env.insert(QStringLiteral("HARLUNE_AGENT_SYNC_SECONDS"), QStringLiteral("0"));
    if (!enrol_url.isEmpty()) {
        env.insert(QStringLiteral("HARLUNE_ENROL_URL"), enrol_url);
    }
    process_.setProcessEnvironment(env);
    process_.setProgram(QStringLiteral(HARLUNE_AGENT_BINARY));
    process_.setArguments({QStringLiteral("bridge")});
    log_.capture(process_);
}

AgentProcess::~AgentProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(wait_ms());
    }
    log_.show_if_failed();
    EXPECT_TRUE(bad_lines_.empty()) << "the agent printed a line that is not a JSON object: "
                                    << bad_lines_.front().left(200).toStdString();
}

void AgentProcess::set_env(const QString& name, const QString& value) {
    QProcessEnvironment env = process_.processEnvironment();
    env.insert(name, value);
    process_.setProcessEnvironment(env);
}

QByteArray AgentProcess::errors() const {
    return log_.text();
}

bool AgentProcess::start() {
    process_.start();
    return process_.waitForStarted(wait_ms());
}

void AgentProcess::send(const nlohmann::json& request) {
    send_raw(QByteArray::fromStdString(request.dump()) + '\n');
}

void AgentProcess::send_raw(const QByteArray& bytes) {
    process_.write(bytes);
    while (process_.bytesToWrite() > 0 && process_.waitForBytesWritten(wait_ms())) {
    }
}

void AgentProcess::close_input() {
    process_.closeWriteChannel();
}

int AgentProcess::wait_for_exit(int timeout_ms) {
    if (!process_.waitForFinished(timeout_ms) && process_.state() != QProcess::NotRunning) {
        return -1;
    }
    // Whatever it printed before it ended still counts.
    while (read_line(0)) {
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

bool AgentProcess::read_line(int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        pending_ += process_.readAllStandardOutput();
        const qsizetype feed = pending_.indexOf('\n');
        if (feed >= 0) {
            const QByteArray line = pending_.left(feed);
            pending_.remove(0, feed + 1);
            auto value = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
            if (value.is_discarded() || !value.is_object()) {
                bad_lines_.push_back(line);
                continue;
            }
            seen_.push_back(std::move(value));
            return true;
        }
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
            return false;
        }
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}

std::optional<nlohmann::json>
AgentProcess::read_until(const std::function<bool(const nlohmann::json&)>& wanted, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (read_line(static_cast<int>(deadline.remainingTime()))) {
        if (wanted(seen_.back())) {
            return seen_.back();
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> AgentProcess::reply_to(std::uint64_t id, int timeout_ms) {
    return read_until([id](const nlohmann::json& line) { return is_reply_to(line, id); },
                      timeout_ms);
}

std::optional<nlohmann::json> AgentProcess::request(std::uint64_t id, const std::string& cmd,
                                                    const nlohmann::json& args) {
    send({{"id", id}, {"cmd", cmd}, {"args", args}});
    return reply_to(id);
}

std::optional<nlohmann::json>
AgentProcess::line_from(std::size_t since, const std::function<bool(const nlohmann::json&)>& wanted,
                        int timeout_ms) {
    for (std::size_t i = since; i < seen_.size(); ++i) {
        if (wanted(seen_[i])) {
            return seen_[i];
        }
    }
    return read_until(wanted, timeout_ms);
}

std::optional<nlohmann::json> AgentProcess::event_from(std::size_t since, std::string_view name,
                                                       int timeout_ms) {
    return line_from(
        since, [name](const nlohmann::json& line) { return is_event(line, name); }, timeout_ms);
}

std::vector<nlohmann::json> AgentProcess::events_since(std::size_t since,
                                                       std::string_view name) const {
    std::vector<nlohmann::json> events;
    for (std::size_t i = since; i < seen_.size(); ++i) {
        if (is_event(seen_[i], name)) {
            events.push_back(seen_[i]);
        }
    }
    return events;
}

std::size_t AgentProcess::replies_with(std::uint64_t id) const {
    return static_cast<std::size_t>(
        std::count_if(seen_.begin(), seen_.end(),
                      [id](const nlohmann::json& line) { return is_reply_to(line, id); }));
}

bool is_reply_to(const nlohmann::json& line, std::uint64_t id) {
    const auto found = line.find("id");
    return !line.contains("event") && found != line.end() && found->is_number_unsigned() &&
           found->get<std::uint64_t>() == id && line.contains("ok");
}

bool is_event(const nlohmann::json& line, std::string_view name) {
    const auto found = line.find("event");
    return found != line.end() && found->is_string() && found->get<std::string>() == name;
}
