#pragma once

#include "core/errors.h"

#include <QString>
#include <QCoroTask>
#include <optional>

// A signed-in user of the maker's cloud sign-in.
struct CloudUser
{
    QString uid;
};

// The cloud sign-in is unavailable: this build has none.
class AuthException : public AppException
{
public:
    using AppException::AppException;
    QString typeName() const override { return QStringLiteral("AuthException"); }
};

// Stands for the cloud sign-in and keeps the cached profile display name.
// This build has no cloud sign-in: currentUser always fails.
class AuthService
{
public:
    static std::optional<QString> cachedDisplayName();
    // Reads "profile_display_name", trimmed; blank gives none. Preference
    // errors reach the caller.
    static QCoro::Task<> loadProfileCache();
    // The cached display name, or the empty text; `user` is not consulted.
    static QString displayNameOf(const std::optional<CloudUser> &user = std::nullopt);
    // The signed-in user. Throws AuthException.
    static CloudUser currentUser();

    // Clears the cached name. A test may stand in a signed-in user to reach
    // the code paths behind the sign-in.
    static void resetForTests(std::optional<CloudUser> signedIn = std::nullopt);
};
