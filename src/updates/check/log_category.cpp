#include "check/log_category.h"

// The loop's warnings carry the host's own target.
Q_LOGGING_CATEGORY(lcUpdates, "harlune_desktop_lib", QtInfoMsg)
