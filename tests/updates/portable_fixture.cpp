#include "portable_fixture.h"

#include "install/update_lock.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QByteArray program_script(const QByteArray& version_line, const QByteArray& body) {
    return "#!/bin/sh\nif [ \"$1\" = --version ]; then echo '" + version_line + "'; exit 0; fi\n" +
           body + "\n";
}

bool write_file(const QString& path, const QByteArray& bytes, bool executable) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    return !executable ||
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PortableFolderTest::SetUp() {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(write_file(install.folder + QStringLiteral("/harlune"),
                           program_script(QByteArray("Harlune ") + kOld), true));
    ASSERT_TRUE(write_file(install.folder + QStringLiteral("/agent/harlune-agent"), "old"));
}

QString PortableFolderTest::package(const QList<std::pair<QString, QByteArray>>& files) {
    const QString content = root.filePath(QStringLiteral("content-%1").arg(++packages));
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(write_file(content + QStringLiteral("/harlune/") + name, bytes,
                               name == QLatin1String("harlune")));
    }
    const QString file = root.filePath(QStringLiteral("package-%1.tar.gz").arg(packages));
    EXPECT_EQ(QProcess::execute(QStringLiteral("tar"),
                                {QStringLiteral("-czf"), file, QStringLiteral("-C"), content,
                                 QStringLiteral("harlune")}),
              0);
    return file;
}

QString PortableFolderTest::new_package(const QByteArray& body) {
    return package(
        {{QStringLiteral("harlune"), program_script(QByteArray("Harlune ") + kNew, body)},
         {QStringLiteral("agent/harlune-agent"), "new"}});
}

QString PortableFolderTest::staging() {
    QTemporaryDir made(harlune::staging_template(install));
    EXPECT_TRUE(made.isValid());
    made.setAutoRemove(false);
    return made.path();
}

QString PortableFolderTest::installed_version() const {
    QProcess run;
    run.start(harlune::program_in(install.folder, install), {QStringLiteral("--version")});
    if (!run.waitForFinished(patience_ms()) || run.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

QByteArray PortableFolderTest::installed_agent() const {
    return read_file(install.folder + QStringLiteral("/agent/harlune-agent"));
}

testing::AssertionResult PortableFolderTest::nothing_left() const {
    const QStringList traces = {harlune::journal_path(install), harlune::previous_folder(install),
                                harlune::pending_marker(install.folder)};
    for (const QString& trace : traces) {
        if (QFileInfo::exists(trace)) {
            return testing::AssertionFailure() << trace.toStdString() << " is left";
        }
    }
    if (!harlune::staging_folders(install).isEmpty()) {
        return testing::AssertionFailure() << "a staging folder is left: "
                                           << harlune::staging_folders(install)[0].toStdString();
    }
    const QStringList temporaries =
        QDir(root.path())
            .entryList({QStringLiteral(".*.tmp")},
                       QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!temporaries.isEmpty()) {
        return testing::AssertionFailure()
               << "a half-written file is left: " << temporaries[0].toStdString();
    }
    harlune::UpdateLock lock(install);
    if (!lock.take(std::chrono::milliseconds(0))) {
        return testing::AssertionFailure() << "the update lock is still held";
    }
    return testing::AssertionSuccess();
}
