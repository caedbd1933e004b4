/*
 * Defines the logging categories that the screens' messages are filed under.
 */
#include "screens/log_categories.h"

Q_LOGGING_CATEGORY(lcTv, "zuvex.tv")
Q_LOGGING_CATEGORY(lcTouch, "zuvex.touch")
