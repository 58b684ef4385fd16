#include "sidecar/log_category.h"

Q_LOGGING_CATEGORY(lcSidecar, "harlune_desktop_lib::sidecar", QtInfoMsg)
