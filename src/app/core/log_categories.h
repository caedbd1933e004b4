#pragma once

#include <QLoggingCategory>

// The base layer's logging categories, one per concern ("zuvex.<concern>").
// A line still begins with its component's own prefix: the log prints the
// message alone, and the tests tell our warnings apart by the category.
// The preference store and the interface thread's stall watch.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
// The message catalogue.
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
// The device-type check.
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
