#pragma once

#include "agent.h"
#include "events.h"
#include "line_io.h"
#include "network_server.h"
#include "outcome.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace harlune::agent {

// `harlune-agent bridge`: requests in on standard input, one JSON object a line; replies and
// events out on standard output. Every line is handled on the thread of the event loop, in the
// order it came, so the agent's state has one owner.
class Bridge : public QObject {
public:
    explicit Bridge(AgentSetup setup, QObject* parent = nullptr);
    ~Bridge() override;
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Says ready, then starts reading requests.
    void start();

private:
    struct Mailbox;

    class OutputEvents final : public EventSink {
    public:
        explicit OutputEvents(LineWriter& writer) : writer_(writer) {}
        void event(std::string_view name, const nlohmann::json& data) override;

    private:
        LineWriter& writer_;
    };

    void take(const std::string& line);
    void run(std::uint64_t id, const std::string& command, const nlohmann::json& args);
    void answer(std::uint64_t id, const Outcome& outcome);
    void stop(int status);

    LineWriter writer_;
    OutputEvents output_events_{writer_};
    NetworkServer server_;
    Agent agent_;
    std::shared_ptr<Mailbox> mailbox_;
    bool stopping_ = false;
};

} // namespace harlune::agent
