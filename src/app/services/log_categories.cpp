#include "services/log_categories.h"

Q_LOGGING_CATEGORY(lcProvider, "zuvex.provider")
Q_LOGGING_CATEGORY(lcDatabase, "zuvex.database")
Q_LOGGING_CATEGORY(lcSync, "zuvex.sync")
Q_LOGGING_CATEGORY(lcUpdate, "zuvex.update")
