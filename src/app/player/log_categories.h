#pragma once

#include <QLoggingCategory>

// Playback's logging category ("zuvex.player"): the media engine, the
// watchdog, the player view's state.
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
