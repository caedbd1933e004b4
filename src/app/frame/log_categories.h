#pragma once

#include <QLoggingCategory>

// The shell layer's logging categories. A line still begins with its
// component's own prefix: the log prints the message alone, and the tests
// tell our warnings apart by the category. The player declares its own
// beside them.
// The application frame ("zuvex.shell"): start-up, window, routers,
// navigator, locale, shared chrome.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
// The screens, one per interface, declared here so that the frame, which
// knows no screen, may log for them (the first-picture marks): the TV
// screens ("zuvex.tv") and the touch and desktop screens ("zuvex.touch").
Q_DECLARE_LOGGING_CATEGORY(lcTv)
Q_DECLARE_LOGGING_CATEGORY(lcTouch)
