#pragma once

#include "install/portable_folder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

// A stand-in program: answers --version like the real one and, started otherwise, runs `body`.
QByteArray program_script(const QByteArray& version_line, const QByteArray& body = "exit 0");

bool write_file(const QString& path, const QByteArray& bytes, bool executable = false);
QByteArray read_file(const QString& path);

// A portable folder with the old version installed, in a folder of its own, and what a test needs
// to make packages and look at what an update left.
class PortableFolderTest : public ::testing::Test {
protected:
    static constexpr char kOld[] = "0.1.74";
    static constexpr char kNew[] = "0.1.75";

    void SetUp() override;

    // A package of one folder "harlune" with these files; "harlune" is made executable.
    QString package(const QList<std::pair<QString, QByteArray>>& files);
    // The new version's package: its program and agent.
    QString new_package(const QByteArray& body = "exit 0");
    // A staging folder where the updater makes one, left in place.
    QString staging();

    // What the program in the installed folder says with --version, such as "Harlune 0.1.74";
    // empty when it does not run.
    QString installed_version() const;
    QByteArray installed_agent() const;

    // Every trace of an update is gone: no journal, no previous folder, no mark, no staging
    // folder, no journal temporaries, and the lock is free.
    testing::AssertionResult nothing_left() const;

    QTemporaryDir root;
    harlune::PortableFolder install{root.filePath(QStringLiteral("harlune")),
                                    QStringLiteral("harlune")};
    int packages = 0;
};
