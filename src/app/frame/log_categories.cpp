/*
 * Defines the three categories; logging filter rules match these name strings.
 */
#include "frame/log_categories.h"

Q_LOGGING_CATEGORY(lcShell, "zuvex.shell")
Q_LOGGING_CATEGORY(lcTv, "zuvex.tv")
Q_LOGGING_CATEGORY(lcTouch, "zuvex.touch")
