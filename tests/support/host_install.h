#pragma once

#include <QString>

// A copy of the program in a folder of its own, with what it needs beside it, so that a test can
// put the agent of its choice where the program looks for its agent.
class HostInstall {
public:
    // Copies the program into `folder`, which is made when missing.
    explicit HostInstall(const QString& folder);

    // Whether the copy is complete.
    bool ok() const { return ok_; }
    QString program() const;
    // Puts a copy of the program at `agent` where the host looks for its agent.
    bool add_agent(const QString& agent) const;

private:
    QString folder_;
    bool ok_ = false;
};
