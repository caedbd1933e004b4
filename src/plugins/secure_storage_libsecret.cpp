// Linux: the Secret Service (GNOME Keyring, KWallet, ...) through libsecret.
// This file stays free of Qt: libsecret's headers use "signals" as a name,
// which Qt defines as a keyword.
#if !defined(_WIN32)

#include "secure_storage_backend.h"

#include <libsecret/secret.h>

namespace zuvex::plugins {
namespace {

// Items are found by the application's schema and one attribute, the key.
const SecretSchema *schema()
{
    static SecretSchema *const s =
        secret_schema_new("tv.zuvex.iptv.SecureStorage", SECRET_SCHEMA_NONE, "key", SECRET_SCHEMA_ATTRIBUTE_STRING,
                          static_cast<const char *>(nullptr));
    return s;
}

[[noreturn]] void fail(GError *error, const char *fallback)
{
    const std::string message = error && error->message ? error->message : fallback;
    g_clear_error(&error);
    throw SecureStorageError(message);
}

class LibsecretBackend final : public SecureStorageBackend
{
public:
    std::optional<std::string> read(const std::string &key) override
    {
        GError *error = nullptr;
        gchar *secret = secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(),
                                                    static_cast<const char *>(nullptr));
        if (error)
            fail(error, "secret service lookup failed");
        if (!secret)
            return std::nullopt;
        std::string value(secret);
        secret_password_free(secret);
        return value;
    }

    void write(const std::string &key, const std::string &value) override
    {
        GError *error = nullptr;
        const std::string label = "IPTV ZUVEX: " + key;
        const gboolean stored =
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                       &error, "key", key.c_str(), static_cast<const char *>(nullptr));
        if (error || !stored)
            fail(error, "secret service refused to store the item");
    }

    void remove(const std::string &key) override
    {
        GError *error = nullptr;
        // Removes the unlocked items only: FALSE without an error means that
        // no unlocked item matched, not that nothing is stored.
        secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), static_cast<const char *>(nullptr));
        if (error)
            fail(error, "secret service removal failed");
        // An item still found, without unlocking anything, lies in a locked
        // collection: it stays, and the caller must hear it.
        GList *left = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error, "key", key.c_str(),
                                                  static_cast<const char *>(nullptr));
        if (error)
            fail(error, "secret service search failed");
        const bool stays = left != nullptr;
        g_list_free_full(left, g_object_unref);
        if (stays)
            throw SecureStorageError("the secret service's collection is locked: the item was not removed");
    }
};

} // namespace

std::unique_ptr<SecureStorageBackend> makeSecureStorageBackend()
{
    return std::make_unique<LibsecretBackend>();
}

} // namespace zuvex::plugins

#endif
