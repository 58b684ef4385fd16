#pragma once

#include <QLoggingCategory>

// Every failure text the host words is logged here, once.
Q_DECLARE_LOGGING_CATEGORY(lcErrors)
