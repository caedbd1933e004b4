/*
 * Defines lcPlayer once for all the code that includes the header.
 */
#include "player/log_categories.h"

Q_LOGGING_CATEGORY(lcPlayer, "zuvex.player")
