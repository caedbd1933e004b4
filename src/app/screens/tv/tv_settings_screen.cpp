#include "screens/tv/tv_settings_screen.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "frame/locale_provider.h"
#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "platform/version_info.h"
#include "providers/content_provider.h"
#include "services/credentials_store.h"
#include "services/player_prefs_service.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "services/tv_device_service.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QScopeGuard>

#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char *, const char *>, 6> kNativeNames{{
    {"fr", "Français"},
    {"en", "English"},
    {"ar", "العربية"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"it", "Italiano"},
}};

} // namespace

TvSettingsScreenState::TvSettingsScreenState(QObject *parent)
    : QObject(parent)
{
    connect(ContentProvider::instance(), &ContentProvider::changed, this, &TvSettingsScreenState::accountChanged);
    connect(PlayerPrefsService::instance(), &PlayerPrefsService::hardwareDecodingChanged, this,
            &TvSettingsScreenState::hardwareDecodingChanged);
}

void TvSettingsScreenState::setLocaleProvider(QObject *provider)
{
    if (m_localeProvider == provider)
        return;
    disconnect(m_localeConnection);
    m_localeProvider = provider;
    if (auto *locale = qobject_cast<LocaleProvider *>(provider))
        m_localeConnection =
            connect(locale, &LocaleProvider::localeChanged, this, &TvSettingsScreenState::languageChanged);
    emit localeProviderChanged();
    emit languageChanged();
}

QString TvSettingsScreenState::formatAccountText(const QString &name, const QString &user)
{
    if (name.isEmpty())
        return user;
    if (user.isEmpty())
        return name;
    return name + QStringLiteral("  ·  ") + user;
}

QString TvSettingsScreenState::accountText() const
{
    const std::optional<XtreamApi> &api = ContentProvider::instance()->api();
    const QString text = api ? formatAccountText(api->credentials().playlistName, api->credentials().username) : QString();
    return text.isEmpty() ? QStringLiteral("—") : text;
}

bool TvSettingsScreenState::hasClient() const
{
    return ContentProvider::instance()->api().has_value();
}

QString TvSettingsScreenState::formatVersionText(const QString &productVersion)
{
    const QString version = productVersion.section(QLatin1Char('+'), 0, 0).trimmed();
    const QString build = productVersion.section(QLatin1Char('+'), 1).trimmed();
    if (version.isEmpty())
        return QString();
    return version + QStringLiteral(" (") + build + QLatin1Char(')');
}

bool TvSettingsScreenState::hardwareDecoding()
{
    return PlayerPrefsService::hardwareDecoding();
}

QString TvSettingsScreenState::hardwareDecodingKey()
{
    return hardwareDecoding() ? QStringLiteral("hwDecodingOn") : QStringLiteral("hwDecodingOff");
}

QString TvSettingsScreenState::nativeName(const QString &code)
{
    for (const auto &[c, name] : kNativeNames) {
        if (code == QLatin1String(c))
            return QString::fromUtf8(name);
    }
    return code;
}

QString TvSettingsScreenState::languageName() const
{
    const auto *locale = qobject_cast<LocaleProvider *>(m_localeProvider.data());
    return nativeName(locale ? locale->code() : LocaleProvider::instance()->code());
}

void TvSettingsScreenState::start()
{
    if (m_versionAsked)
        return;
    m_versionAsked = true;
    QString text;
    try {
        text = formatVersionText(platform::productVersion());
    } catch (...) {
        // No version information: the card keeps "—".
    }
    if (text.isEmpty() || text == m_versionText)
        return;
    m_versionText = text;
    emit versionTextChanged();
}

void TvSettingsScreenState::toggleHardwareDecoding()
{
    PlayerPrefsService::setHardwareDecoding(!hardwareDecoding());
}

void TvSettingsScreenState::_confirmDisconnect()
{
    if (m_confirming)
        return;
    m_confirming = true;
    emit confirmingChanged();
}

void TvSettingsScreenState::answerConfirmation(bool confirmed)
{
    if (!m_confirming)
        return;
    m_confirming = false;
    emit confirmingChanged();
    if (confirmed)
        runDetached(signOut(this));
}

QCoro::Task<bool> TvSettingsScreenState::signOut(QPointer<TvSettingsScreenState> self)
{
    // Confirmed again while a run still clears: that run decides alone.
    if (!SyncIdentity::beginSignOut()) {
        qCInfo(lcTv).noquote() << QStringLiteral("TvSettingsScreen: déconnexion déjà en cours");
        co_return false;
    }
    // From here on, synchronisations still waiting on the service belong to
    // the user leaving and store nothing. A run that ends without going
    // through, however it ends, leaves the user signed in.
    bool through = false;
    const auto end = qScopeGuard([&through] {
        if (through)
            SyncIdentity::finishSignOut();
        else
            SyncIdentity::abandonSignOut();
    });
    // Each step is awaited before the next; a failing step (other than the
    // purge and the identity, which absorb their own errors) ends the run
    // there, leaving the screen as it is.
    try {
        Preferences &preferences = Preferences::instance();
        co_await CredentialsStore::oublierXtream();
        preferences.remove(QStringLiteral("m3u_creds"));
        preferences.remove(QStringLiteral("login_mode"));
        co_await TvDeviceService::oublierCompte();
        // Gone from the disk too before the user's data goes: a sign-out
        // that the disk refused leaves the user signed in, and says so.
        co_await preferences.flush();
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvSettingsScreen: déconnexion interrompue (") + errorText(e)
                                         + QLatin1Char(')');
        if (self)
            emit self->signOutFailed(messageErreur(e, *AppLocalizations::of(self)));
        co_return false;
    }
    // Before the identity: the purge reads the TV account whose catalogue
    // cache it empties from it.
    co_await PlaylistIdentity::oublier();
    try {
        co_await SyncIdentity::oublierTv();
    } catch (...) {
    }
    through = true;
    if (!self)
        co_return true;
    ContentProvider::instance()->clear();
    emit self->signedOut();
    co_return true;
}
