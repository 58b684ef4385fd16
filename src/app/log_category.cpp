#include "app/log_category.h"

Q_LOGGING_CATEGORY(lcHost, "harlune_desktop_lib", QtInfoMsg)
