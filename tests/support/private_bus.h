#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

    // Starts a service of the test's own on this bus, given the file it records into, and waits
    // for the file RECORD.ready by which it says that its names are taken. Ended with the bus.
    [[nodiscard]] testing::AssertionResult start_service(const QString& program,
                                                         const QString& record);

private:
    QString address_;
    qint64 pid_ = 0;
    std::vector<std::unique_ptr<QProcess>> services_;
};

// Waits until a file exists.
[[nodiscard]] testing::AssertionResult wait_for_file(const QString& path);
