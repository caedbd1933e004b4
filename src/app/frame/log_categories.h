#pragma once

#include <QLoggingCategory>

// The shell layer's logging categories, one per subsystem ("zuvex.<name>").
// A line still begins with its component's own prefix: the log prints the
// message alone, and the tests tell our warnings apart by the category.
// The frame: start-up, window, routers, navigator, locale, shared chrome.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
// Playback: the media engine, the watchdog, the player view's state.
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
// The TV screens.
Q_DECLARE_LOGGING_CATEGORY(lcTv)
// The touch and desktop screens.
Q_DECLARE_LOGGING_CATEGORY(lcTouch)
