#pragma once

#include <QString>

class HostSandbox;

// A session bus of the test's own, with nothing on it that could start by itself. Ended by its
// process id when the test is over.
class PrivateBus {
public:
    explicit PrivateBus(const HostSandbox& sandbox);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus did not start.
    const QString& address() const { return address_; }

private:
    QString address_;
    qint64 pid_ = 0;
};

// Waits until a file exists; false when it did not appear in time.
bool wait_for_file(const QString& path, int timeout_ms = 10000);
