#include "core/log_categories.h"

Q_LOGGING_CATEGORY(lcCore, "zuvex.core")
Q_LOGGING_CATEGORY(lcL10n, "zuvex.l10n")
Q_LOGGING_CATEGORY(lcDevice, "zuvex.device")
