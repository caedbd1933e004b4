#pragma once

#include <QLoggingCategory>

// The application frame's logging category ("zuvex.shell"): start-up, window,
// routers, navigator, locale, shared chrome. A line still begins with its
// component's own prefix: the log prints the message alone, and the tests
// tell our warnings apart by the category. The player and the screens
// declare their own beside them.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
