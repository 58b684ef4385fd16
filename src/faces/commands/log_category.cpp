#include "commands/log_category.h"

Q_LOGGING_CATEGORY(lcCommands, "harlune_desktop_lib::commands", QtInfoMsg)
