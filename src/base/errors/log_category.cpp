#include "errors/log_category.h"

Q_LOGGING_CATEGORY(lcErrors, "harlune_desktop_lib::errors", QtInfoMsg)
