#include "services/auth_service.h"

#include "core/preferences.h"

namespace {

struct State
{
    std::optional<QString> displayName;
    std::optional<CloudUser> testUser;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

std::optional<QString> AuthService::cachedDisplayName()
{
    return state().displayName;
}

QCoro::Task<> AuthService::loadProfileCache()
{
    const QString name =
        Preferences::instance().getString(QStringLiteral("profile_display_name")).value_or(QString()).trimmed();
    state().displayName = name.isEmpty() ? std::nullopt : std::optional(name);
    co_return;
}

QString AuthService::displayNameOf(const std::optional<CloudUser> &)
{
    return state().displayName.value_or(QString());
}

CloudUser AuthService::currentUser()
{
    if (state().testUser)
        return *state().testUser;
    throw AuthException(QStringLiteral("Aucun utilisateur connecté : pas de connexion cloud dans cette version"));
}

void AuthService::resetForTests(std::optional<CloudUser> signedIn)
{
    state() = State{std::nullopt, std::move(signedIn)};
}
