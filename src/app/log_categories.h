#pragma once

#include <QLoggingCategory>

// The host's own log categories; only categories named "harlune…" reach the log.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
Q_DECLARE_LOGGING_CATEGORY(lcErrors)
