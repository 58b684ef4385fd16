#pragma once

#include <QLoggingCategory>

// Start-up, the window and the host's own life; only categories named "harlune…" reach the log.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
