#pragma once

#include <QLoggingCategory>

// The screens' logging categories, one per interface.
// The TV screens ("zuvex.tv").
Q_DECLARE_LOGGING_CATEGORY(lcTv)
// The touch and desktop screens ("zuvex.touch").
Q_DECLARE_LOGGING_CATEGORY(lcTouch)
