#pragma once

#include <QLoggingCategory>

// The data layer's logging categories, one per subsystem ("zuvex.<name>").
// A line still begins with its component's own prefix: the log prints the
// message alone, and the tests tell our warnings apart by the category.
// The provider client, the catalogue holder, the maker's cast look-ups and
// the playlist identity.
Q_DECLARE_LOGGING_CATEGORY(lcProvider)
// The catalogue cache and the database engine.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
// User data and its synchronisation: accounts, credentials, favourites,
// hidden categories, resume positions, the device and its subscription.
Q_DECLARE_LOGGING_CATEGORY(lcSync)
// The update check and its offer.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
