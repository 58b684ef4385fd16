#include "console/log_category.h"

Q_LOGGING_CATEGORY(lcConsole, "harlune_desktop_lib::console", QtInfoMsg)
