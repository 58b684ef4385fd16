#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace harlune {

// The input writer's queue of finished request lines: unbounded, many senders, one writer.
class LineQueue {
public:
    // False when the writer has gone and nothing will reach the agent any more.
    bool push(QByteArray line);
    // The next line, or none once the senders are done and the queue is empty.
    std::optional<QByteArray> pop();
    // No more lines will come; the writer ends after the last one.
    void close();
    // The writer failed to write and has ended.
    void mark_writer_gone();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<QByteArray> lines_;
    bool closed_ = false;
    bool writer_gone_ = false;
};

} // namespace harlune
