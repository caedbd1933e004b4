#pragma once

#include "core/preferences.h"
#include "providers/content_provider.h"
#include "services/accounts_service.h"
#include "services/app_database.h"
#include "services/catalog_cache.h"
#include "services/credentials_store.h"
#include "services/favorites_service.h"
#include "services/hidden_categories_service.h"
#include "services/playback_progress_service.h"
#include "services/sync_identity.h"
#include "services/tv_device_service.h"
#include "utils/device_type.h"

#include <QString>

namespace test {

// Every service of the user's data and the catalogue holder as on a fresh
// installation whose preferences live in `preferencesFile`, on a TV-style
// device; the databases are opened again.
inline void resetServices(const QString &preferencesFile)
{
    Preferences::reloadForTests(preferencesFile);
    AccountsService::resetForTests();
    SyncIdentity::resetForTests();
    DeviceType::resetForTests();
    TvDeviceService::resetForTests();
    FavoritesService::resetForTests();
    HiddenCategoriesService::resetForTests();
    PlaybackProgressService::resetForTests();
    CredentialsStore::resetForTests();
    AppDatabase::resetForTests();
    CatalogCache::resetForTests();
    AppDatabase::ensureInitialized();
    ContentProvider::resetForTests();
}

} // namespace test
