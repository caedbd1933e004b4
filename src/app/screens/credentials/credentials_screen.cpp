/*
 * Checks a typed playlist login against its provider, stores it and opens the home. The fields and
 * the mode feed validate() and _credentials(), which reduce both modes to the same Xtream
 * credentials. submit() then works in a fixed order: connection test, optional cloud upload, local
 * store, preferences, identity, account list, and last the catalogue holder and the home. An
 * exception that escapes a step ends the sequence and becomes one message at its end. The loading
 * flag keeps a second submit from starting meanwhile. The focus methods are separate from this and
 * work on labels alone.
 */
#include "screens/credentials/credentials_screen.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "frame/log_categories.h"
#include "frame/route_table.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "services/accounts_service.h"
#include "services/auth_service.h"
#include "services/credentials_store.h"
#include "services/playlist_identity.h"
#include "services/xtream_api.h"
#include "utils/device_type.h"
#include "utils/m3u_xtream.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <QDebug>

#include <algorithm>

namespace {

const QString kXtreamMode = QStringLiteral("xtreamMode");
const QString kM3uMode = QStringLiteral("m3uMode");
const QString kPlaylist = QStringLiteral("playlist");
const QString kUsername = QStringLiteral("username");
const QString kHost = QStringLiteral("host");
const QString kPassword = QStringLiteral("password");
const QString kM3uUrl = QStringLiteral("m3uUrl");
const QString kSubmit = QStringLiteral("submit");

// The text fields only. _keyDown() uses this list to turn away unknown labels after it has dealt
// with the mode buttons and the submit button.
const QString kFields[] = {kPlaylist, kUsername, kHost, kPassword, kM3uUrl};

// Failures of the sequence that the bar shows as they are.
class SubmitFailure : public AppException
{
public:
    using AppException::AppException;
};

// One function shared by all the forms, created on first use. It starts empty, which submit()
// reads as "use CredentialsApi".
CredentialsScreenState::CloudSave &cloudSave()
{
    static CredentialsScreenState::CloudSave save;
    return save;
}

// Rethrows the stored exception to sort it by type. The SubmitFailure handler stands first so that
// its text skips the masking done by errorShown().
QString shownText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SubmitFailure &e) {
        // The screen's own texts, shown as they are (one quotes the form of
        // a link, which the masking would change).
        return e.message();
    } catch (const std::exception &e) {
        return CredentialsScreenState::errorShown(e);
    } catch (...) {
    }
    // Something thrown that is no std::exception carries no text to show.
    return QString();
}

} // namespace

// A provider's or a service's error may quote the address it was asked
// with, password included.
QString CredentialsScreenState::errorShown(const std::exception &error)
{
    QString text = errorText(error);
    // 11 is the length of "Exception: ", so "Exception: timeout" becomes "timeout". Masking comes
    // last and covers all the text that remains.
    const qsizetype prefix = text.indexOf(QLatin1String("Exception: "));
    if (prefix >= 0)
        text.remove(prefix, 11);
    return maskAddressesAndLogins(text);
}

void CredentialsScreenState::setCloudSaveForTests(CloudSave save)
{
    cloudSave() = std::move(save);
}

CredentialsScreenState::CredentialsScreenState(QObject *parent)
    : QObject(parent)
    , m_playlistName(QStringLiteral("Ma Playlist"))
{
}

void CredentialsScreenState::setLocaleProvider(QObject *localeProvider)
{
    if (m_localeProvider == localeProvider)
        return;
    // Held through a QPointer: the state does not own the provider, and the pointer turns null if
    // the provider is destroyed first.
    m_localeProvider = localeProvider;
    emit localeProviderChanged();
}

void CredentialsScreenState::setPrefill(bool prefill)
{
    if (m_prefill == prefill)
        return;
    m_prefill = prefill;
    emit prefillChanged();
}

void CredentialsScreenState::setMode(const QString &mode)
{
    // Anything other than "m3u", an empty text included, selects the Xtream mode.
    const LoginMode next = mode == QLatin1String("m3u") ? LoginMode::m3u : LoginMode::xtream;
    if (m_mode == next)
        return;
    m_mode = next;
    emit modeChanged();
}

void CredentialsScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

// Gives the five fields the same setter. They share one fieldsChanged signal, so an edit of one
// makes the bindings of all five read again; the equality test stops a binding from echoing the
// same text back.
#define ZUVEX_FIELD_SETTER(Setter, member)                                                                             \
    void CredentialsScreenState::Setter(const QString &text)                                                           \
    {                                                                                                                  \
        if (member == text)                                                                                            \
            return;                                                                                                    \
        member = text;                                                                                                 \
        emit fieldsChanged();                                                                                          \
    }
ZUVEX_FIELD_SETTER(setPlaylistName, m_playlistName)
ZUVEX_FIELD_SETTER(setUsername, m_username)
ZUVEX_FIELD_SETTER(setHost, m_host)
ZUVEX_FIELD_SETTER(setPassword, m_password)
ZUVEX_FIELD_SETTER(setM3uUrl, m_m3uUrl)
#undef ZUVEX_FIELD_SETTER

void CredentialsScreenState::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void CredentialsScreenState::_redirectIfTv()
{
    if (!DeviceType::isTv())
        return;
    emit replaceWith(QUrl(QStringLiteral("qrc:/Zuvex/screens/tv/TVPairingScreen.qml")),
                     {{QStringLiteral("localeProvider"), QVariant::fromValue(m_localeProvider.data())}}, false);
}

void CredentialsScreenState::_prefill()
{
    const std::optional<XtreamApi> &api = ContentProvider::instance()->api();
    // The prefill property is not consulted here; the caller decides when to fill. The members are
    // written directly so that one signal announces all four together.
    if (!api)
        return;
    const XtreamCredentials &current = api->credentials();
    m_playlistName = current.playlistName;
    m_username = current.username;
    m_host = current.host;
    m_password = current.password;
    emit fieldsChanged();
}

QStringList CredentialsScreenState::_focusOrder() const
{
    // Both mode buttons share one place in the order, under the label "xtreamMode". "m3uMode" is
    // therefore not found by _nextOf() and _prevOf(), and _keyDown() treats the mode buttons on
    // its own.
    if (m_mode == LoginMode::m3u)
        return {kXtreamMode, kPlaylist, kM3uUrl, kSubmit};
    return {kXtreamMode, kPlaylist, kUsername, kHost, kPassword, kSubmit};
}

QString CredentialsScreenState::_nextOf(const QString &node) const
{
    const QStringList order = _focusOrder();
    const qsizetype at = order.indexOf(node);
    // indexOf() gives -1 for an unknown label. In the Xtream order of six, "username" at 2 leads
    // to "host" at 3, while "submit" at 5 has nothing after it.
    return at < 0 || at + 1 >= order.size() ? QString() : order.at(at + 1);
}

QString CredentialsScreenState::_prevOf(const QString &node) const
{
    const QStringList order = _focusOrder();
    const qsizetype at = order.indexOf(node);
    // Index 0 (the first label) and -1 (an unknown one) both have no predecessor.
    return at <= 0 ? QString() : order.at(at - 1);
}

bool CredentialsScreenState::isOkKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString CredentialsScreenState::_keyDown(const QString &node, int key, bool autoRepeat)
{
    // A key held down acts once, so the focus does not race through the form.
    if (autoRepeat)
        return {};
    // Down leads to the playlist name from either button, without the focus order, which lacks
    // "m3uMode". Returning the node itself on OK marks the key as handled while the focus stays.
    if (node == kXtreamMode || node == kM3uMode) {
        if (key == Qt::Key_Down)
            return kPlaylist;
        if (isOkKey(key)) {
            setMode(node == kM3uMode ? QStringLiteral("m3u") : QStringLiteral("xtream"));
            return node;
        }
        return {};
    }
    // Only Up is handled here, leading to "password" or "m3uUrl" by mode. OK passes on.
    if (node == kSubmit)
        return key == Qt::Key_Up ? _prevOf(node) : QString();
    if (std::find(std::begin(kFields), std::end(kFields), node) == std::end(kFields))
        return {};
    if (key == Qt::Key_Down)
        return _nextOf(node);
    if (key == Qt::Key_Up)
        return _prevOf(node);
    return {};
}

QString CredentialsScreenState::_advanceOrSubmit(const QString &node)
{
    // The last field does not submit by itself: "password" or "m3uUrl" returns "submit" and only
    // moves the focus there. The submit starts from a label with nothing after it.
    const QString next = _nextOf(node);
    if (!next.isEmpty())
        return next;
    if (!m_loading)
        _submit();
    return {};
}

qreal CredentialsScreenState::scrollTarget(qreal itemY, qreal itemHeight, qreal viewportHeight, qreal contentHeight)
{
    // With an item at 600 of height 50, a viewport of 450 and a content of 1000, the target is 600
    // - 0.3 * 400 = 480, within 0 to 550. An item at 100 gives -20, raised to 0. The inner max
    // keeps the upper bound at 0 when the content is shorter than the viewport, as std::clamp
    // requires a lower bound no greater than the upper.
    const qreal target = itemY - 0.3 * (viewportHeight - itemHeight);
    return std::clamp(target, qreal(0), std::max(qreal(0), contentHeight - viewportHeight));
}

bool CredentialsScreenState::validate()
{
    // Only the current mode's fields are checked, so an empty server name does not block a link.
    QStringList shown{kPlaylist};
    if (m_mode == LoginMode::m3u)
        shown << kM3uUrl;
    else
        shown << kUsername << kHost << kPassword;
    const QString required = AppLocalizations::of(this)->fieldRequired();
    QVariantMap errors;
    for (const QString &field : shown) {
        const QString value = field == kPlaylist   ? m_playlistName
                              : field == kUsername ? m_username
                              : field == kHost     ? m_host
                              : field == kPassword ? m_password
                                                   : m_m3uUrl;
        // Spaces alone count as empty, in line with the trimming done when the credentials are
        // built.
        if (value.trimmed().isEmpty())
            errors.insert(field, required);
    }
    // The whole map is replaced, so a field filled in since the last submit loses its error here.
    if (errors != m_fieldErrors) {
        m_fieldErrors = errors;
        emit fieldErrorsChanged();
    }
    return errors.isEmpty();
}

std::optional<XtreamCredentials> CredentialsScreenState::_credentials() const
{
    if (m_mode == LoginMode::xtream)
        return XtreamCredentials{m_playlistName.trimmed(), m_username.trimmed(), m_host.trimmed(),
                                 m_password.trimmed()};
    // The playlist name still comes from the form; the link supplies the other three values. The
    // empty result is turned into a message by submit().
    const std::optional<XtreamLink> link = parseXtreamFromM3u(m_m3uUrl.trimmed());
    if (!link)
        return std::nullopt;
    return XtreamCredentials{m_playlistName.trimmed(), link->username, link->host, link->password};
}

void CredentialsScreenState::_submit()
{
    // The loading test comes first, so the shown errors do not change while a submit runs.
    if (m_loading || !validate())
        return;
    runDetached(submit(QPointer<CredentialsScreenState>(this)));
}

// Static, with the guarded pointer passed by value: the coroutine keeps its own copy, which it can
// still test after the form is gone. The pointer must be valid on entry, as the lines before the
// first wait use it unchecked.
QCoro::Task<> CredentialsScreenState::submit(QPointer<CredentialsScreenState> self)
{
    const std::shared_ptr<const AppLocalizations> texts = AppLocalizations::of(self);
    self->setLoading(true);
    // The form is read in full before the first wait. Later edits, or the end of the form, cannot
    // change what is tested and stored.
    const std::optional<XtreamCredentials> built = self->_credentials();
    const QString playlistName = self->m_playlistName.trimmed();
    const QString m3uLink = self->m_m3uUrl.trimmed();

    // Kept until after the try block, so that success and failure share the same liveness check
    // and the same reset of the loading flag.
    std::exception_ptr failure;
    try {
        if (!built)
            throw SubmitFailure(texts->m3uStaticUnsupported());
        const XtreamCredentials credentials = *built;

        const XtreamApi api(credentials);
        // Nothing is stored until the provider has answered. A false answer gets the text below,
        // while an exception from the test keeps its own.
        QCoro::Task<bool> test = api.testConnection();
        if (!co_await std::move(test))
            throw SubmitFailure(
                QStringLiteral("Impossible de se connecter au serveur Xtream. Vérifiez vos identifiants."));

        // Without a signed-in cloud user (always, on this build) there is no
        // account to save to: trying would only fail, and that failure would
        // forbid every change of playlist.
        bool signedIn = false;
        // The returned user is not needed: a call that does not throw is itself the sign of a
        // signed-in user.
        try {
            AuthService::currentUser();
            signedIn = true;
        } catch (const std::exception &) {
        }
        if (!signedIn) {
            qCInfo(lcTouch).noquote() << QStringLiteral(
                "CredentialsScreen: aucun utilisateur cloud connecté, sauvegarde en ligne ignorée");
        } else {
            // Gathers a refusal and an exception into one value. It is examined after the handler
            // because C++ does not allow co_await inside a catch block, and the next question has
            // to be awaited.
            std::optional<QString> saveError;
            try {
                QCoro::Task<bool> save =
                    cloudSave() ? cloudSave()(playlistName, credentials.username, credentials.host,
                                              credentials.password, m3uLink)
                                : CredentialsApi::saveCredentials(playlistName, credentials.username,
                                                                  credentials.host, credentials.password, m3uLink);
                if (!co_await std::move(save))
                    saveError = QStringLiteral("refusée");
            } catch (const std::exception &e) {
                saveError = errorShown(e);
            }
            if (saveError) {
                qCWarning(lcTouch).noquote() << QStringLiteral("Backend save failed: ") + *saveError;
                // A failed upload stops the login only if aChange() answers true; otherwise the
                // sequence goes on with the local store.
                QCoro::Task<bool> changed = PlaylistIdentity::aChange(credentials);
                if (co_await std::move(changed))
                    throw SubmitFailure(texts->networkError());
            }
        }

        // A failed write ends the sequence before the preferences and the identity are touched.
        QCoro::Task<bool> writing = CredentialsStore::ecrireXtream(credentials);
        if (!co_await std::move(writing))
            throw StorageException(texts->credentialsNotSaved());
        Preferences &prefs = Preferences::instance();
        // The mode is "xtream" even when a link was typed, since the link has been reduced to
        // Xtream credentials by now.
        prefs.setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
        prefs.remove(QStringLiteral("m3u_creds"));
        // The answer is not used, but waiting for it makes the reconciliation finish before the
        // home opens.
        QCoro::Task<bool> identity = PlaylistIdentity::reconcilier(credentials);
        co_await std::move(identity);

        try {
            QCoro::Task<QList<Account>> refresh = AccountsService::rafraichir();
            co_await std::move(refresh);
        } catch (...) {
            // The account list is a convenience of the home; the login stands.
        }

        // The form may have closed during the waits. The catalogue holder gets the credentials
        // before the home opens, so that the home finds the new login in place.
        if (self) {
            ContentProvider::instance()->setCredentials(credentials);
            self->openHome();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested again because the signal sent by openHome() may already have led to the end of this
    // form.
    if (!self)
        co_return;
    if (failure) {
        const QString text = shownText(failure);
        qCWarning(lcTouch).noquote() << QStringLiteral("CredentialsScreen: échec de la connexion (") + text + u')';
        emit self->errorToShow(text);
    }
    self->setLoading(false);
}

void CredentialsScreenState::openHome()
{
    const RouteTable::Route home = RouteTable::home(m_localeProvider);
    // m_prefill serves as replaceAll: a form opened to edit the current login clears every page,
    // any other gives up only its own place.
    emit replaceWith(home.view, home.arguments, m_prefill);
}

void CredentialsScreenState::_retour(bool canPop)
{
    if (canPop) {
        emit popRequested();
        return;
    }
    // The result is dereferenced unchecked, so "/home" must remain a known route.
    const RouteTable::Route home = *RouteTable::route(QStringLiteral("/home"), m_localeProvider);
    emit replaceWith(home.view, home.arguments, false);
}
