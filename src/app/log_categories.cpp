#include "app/log_categories.h"

Q_LOGGING_CATEGORY(lcHost, "harlune_desktop_lib", QtInfoMsg)
Q_LOGGING_CATEGORY(lcErrors, "harlune_desktop_lib::errors", QtInfoMsg)
