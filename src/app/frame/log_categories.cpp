#include "frame/log_categories.h"

Q_LOGGING_CATEGORY(lcShell, "zuvex.shell")
