#include "support/error_log.h"

#include <QFile>

#include <gtest/gtest.h>

#include <iostream>
#include <utility>

ErrorLog::ErrorLog(QString name)
    : name_(std::move(name)), folder_(std::make_unique<QTemporaryDir>()),
      file_(folder_->filePath(QStringLiteral("stderr"))) {}

ErrorLog::ErrorLog(QString name, QString file) : name_(std::move(name)), file_(std::move(file)) {}

void ErrorLog::capture(QProcess& process) const {
    process.setStandardErrorFile(file_);
}

QByteArray ErrorLog::text() const {
    QFile file(file_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ErrorLog::show_if_failed() const {
    if (!testing::Test::HasFailure()) {
        return;
    }
    const QByteArray said = text();
    if (!said.isEmpty()) {
        std::cerr << "--- standard error of " << name_.toStdString() << " ---\n"
                  << said.toStdString() << (said.endsWith('\n') ? "" : "\n") << "---\n";
    }
}
