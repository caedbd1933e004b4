/*
 * Carries a pairing from the code request to the stored login. _generate resets the state and
 * requests a code; its arrival starts a countdown timer and a poll timer, and a paired poll answer
 * stops both, stores the account and credentials and emits replaceWith. The coroutines generate,
 * checkPairing and _saveCredsAndEnter are static and hold the state through a QPointer, which they
 * test after an await before touching a member. m_done lets one paired answer through, and
 * _failPairing clears it when storing fails.
 */
#include "screens/tv/tv_pairing_screen.h"

#include "core/errors.h"
#include "core/http_client.h"
#include "core/preferences.h"
#include "frame/route_table.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "services/credentials_store.h"
#include "services/pairing_protocol.h"
#include "services/playlist_identity.h"
#include "services/sync_identity.h"
#include "services/tv_device_service.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <variant>

namespace {

TVPairingScreenState::Delays &delays()
{
    // One value shared by all instances, read when a timer or request starts, so a change does not
    // touch a timer already running.
    static TVPairingScreenState::Delays d;
    return d;
}

} // namespace

TVPairingScreenState::TVPairingScreenState(QObject *parent)
    : QObject(parent)
{
    connect(&m_ticker, &QTimer::timeout, this, &TVPairingScreenState::tick);
    connect(&m_pollTimer, &QTimer::timeout, this, &TVPairingScreenState::_checkPairing);
}

void TVPairingScreenState::setDelaysForTests(const Delays &d)
{
    delays() = d;
}

void TVPairingScreenState::setLocaleProvider(QObject *localeProvider)
{
    if (m_localeProvider == localeProvider)
        return;
    m_localeProvider = localeProvider;
    emit localeProviderChanged();
}

QString TVPairingScreenState::shownCode() const
{
    return m_code.isEmpty() ? QStringLiteral("------") : m_code;
}

QString TVPairingScreenState::qrPayload() const
{
    return PairingProtocol::qrPayload(m_code);
}

QString TVPairingScreenState::remainingText() const
{
    return PairingProtocol::formatRemaining(m_remainingMs);
}

TVPairingScreenState::View TVPairingScreenState::view() const
{
    if (m_loading)
        return View::Spinner;
    if (!m_errorText.isEmpty())
        return View::Error;
    if (m_expired)
        return View::Expired;
    return View::Code;
}

void TVPairingScreenState::stopTimers()
{
    m_ticker.stop();
    m_pollTimer.stop();
}

void TVPairingScreenState::_generate()
{
    runDetached(generate(QPointer<TVPairingScreenState>(this)));
}

QCoro::Task<> TVPairingScreenState::generate(QPointer<TVPairingScreenState> self)
{
    // A QCoro task runs at once up to its first suspension, so self is still alive here and the
    // spinner is set before _generate returns. Emptying the code also makes a poll that starts
    // meanwhile return at once.
    self->m_loading = true;
    self->m_errorText.clear();
    self->m_expired = false;
    self->m_code.clear();
    emit self->changed();
    self->stopTimers();

    std::optional<PairingProtocol::Code> answer;
    try {
        QCoro::Task<HttpResponse> request = HttpClient::post(PairingProtocol::codeRequestUrl(), delays().codeTimeout);
        const HttpResponse response = co_await std::move(request);
        answer = PairingProtocol::readCode(response, QDateTime::currentDateTime());
    } catch (...) {
        // A failure ends as an empty optional, so the check on self comes before the error text in
        // one place.
        answer.reset();
    }
    if (!self)
        co_return;
    if (!answer) {
        self->m_loading = false;
        self->m_errorText = AppLocalizations::of(self)->cannotGenerateCode();
        emit self->changed();
        co_return;
    }
    self->m_code = answer->code.toUpper();
    self->m_expiresAt = answer->expiresAt;
    self->m_loading = false;
    self->m_remainingMs = QDateTime::currentDateTime().msecsTo(answer->expiresAt);
    emit self->changed();
    self->_startTicker();
    self->_startPolling();
}

void TVPairingScreenState::_startTicker()
{
    m_ticker.stop();
    m_ticker.start(delays().tick);
}

void TVPairingScreenState::_startPolling()
{
    m_pollTimer.stop();
    m_pollTimer.start(delays().poll);
}

void TVPairingScreenState::tick()
{
    if (!m_expiresAt.isValid())
        return;
    const qint64 remaining = QDateTime::currentDateTime().msecsTo(m_expiresAt);
    // The last second counts as expired: with 1500 ms left the code still stands, and a tick one
    // second later finds about 500 ms, sets 0 and stops both timers.
    if (remaining < 1000) {
        m_remainingMs = 0;
        m_expired = true;
        emit changed();
        stopTimers();
        return;
    }
    m_remainingMs = remaining;
    emit changed();
}

void TVPairingScreenState::_checkPairing()
{
    runDetached(checkPairing(QPointer<TVPairingScreenState>(this)));
}

QCoro::Task<> TVPairingScreenState::checkPairing(QPointer<TVPairingScreenState> self)
{
    // No poll is sent once an answer was accepted or while a new code is awaited.
    if (self->m_done || self->m_code.isEmpty())
        co_return;
    // Copied because _generate can clear or replace m_code while the device id is awaited.
    const QString code = self->m_code;
    // What the answer brings is stored only while no sign-out runs or went
    // through since the check started.
    const quint64 epoch = SyncIdentity::signOutEpoch();

    HttpResponse response;
    bool failed = false;
    try {
        QCoro::Task<QString> device = TvDeviceService::deviceId();
        const QString deviceId = co_await std::move(device);
        QCoro::Task<HttpResponse> request =
            HttpClient::get(PairingProtocol::pollUrl(code, deviceId), delays().pollTimeout);
        response = co_await std::move(request);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed || response.status != 200) {
        self->_onPollFailure();
        co_return;
    }
    // Only failures in a row count: two failures, a 200 and another failure give 1, not 3.
    self->m_failureCount = 0;
    emit self->changed();

    const std::optional<QJsonObject> reply = PairingProtocol::readReply(response);
    // An unreadable reply changes nothing further; the next poll asks again.
    if (!reply)
        co_return;
    switch (PairingProtocol::status(*reply)) {
    case PairingProtocol::Status::Pending:
        co_return;
    case PairingProtocol::Status::M3uUnsupported:
        self->stopTimers();
        self->m_errorText = AppLocalizations::of(self)->tvM3uUnsupported();
        emit self->changed();
        co_return;
    case PairingProtocol::Status::Paired:
        break;
    }

    // Polls overlap: the first paired answer to arrive takes the flag before
    // anything is awaited, so only one of them stores the login.
    if (self->m_done)
        co_return;
    self->m_done = true;
    emit self->changed();
    self->stopTimers();

    std::exception_ptr error;
    try {
        if (const std::optional<qint64> account = PairingProtocol::accountId(*reply)) {
            QCoro::Task<> remember = TvDeviceService::memoriserCompte(*account, epoch);
            co_await std::move(remember);
        }
        if (!self)
            co_return;
        QCoro::Task<> entering = _saveCredsAndEnter(self, *reply);
        co_await std::move(entering);
    } catch (...) {
        error = std::current_exception();
    }
    // The attempt ends with its error on screen and a clear flag, so that
    // Retry or a new code starts a new attempt.
    if (error && self)
        self->_failPairing(messageErreur(error, *AppLocalizations::of(self)));
}

// Turns the reply into credentials, stores them, gives them to the content provider and opens the
// next screen, in that order. A refused login ends through _failPairing; a failed write throws out
// of store() and reaches the catch in checkPairing, so the next screen does not open.
QCoro::Task<> TVPairingScreenState::_saveCredsAndEnter(QPointer<TVPairingScreenState> self, QJsonObject reply)
{
    const std::shared_ptr<const AppLocalizations> texts = AppLocalizations::of(self);
    const std::variant<XtreamCredentials, PairingProtocol::LoginRefusal> login =
        PairingProtocol::credentials(PairingProtocol::readLogin(reply));
    if (const auto *refusal = std::get_if<PairingProtocol::LoginRefusal>(&login)) {
        self->_failPairing(*refusal == PairingProtocol::LoginRefusal::M3uUnsupported
                               ? texts->tvM3uUnsupported()
                               : texts->tvPairingIncompleteCreds());
        co_return;
    }
    const XtreamCredentials credentials = std::get<XtreamCredentials>(login);

    QCoro::Task<> storing = store(credentials);
    co_await std::move(storing);
    // The login is already stored at this point; only the hand-over and the navigation are dropped
    // if the view is gone.
    if (!self)
        co_return;
    try {
        ContentProvider::instance()->setCredentials(credentials);
    } catch (...) {
        // The home opens all the same; its sections show the failed loads.
    }
    self->enter();
}

QCoro::Task<> TVPairingScreenState::store(XtreamCredentials credentials)
{
    Preferences &prefs = Preferences::instance();
    prefs.setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    QCoro::Task<bool> writing = CredentialsStore::ecrireXtream(credentials);
    // The throw comes before the M3U entry is removed and the identity reconciled, so neither
    // happens when the credentials were not written.
    if (!co_await std::move(writing))
        throw StorageException(AppLocalizations::of(nullptr)->credentialsNotSaved());
    prefs.remove(QStringLiteral("m3u_creds"));
    QCoro::Task<bool> identity = PlaylistIdentity::reconcilier(credentials);
    co_await std::move(identity);
}

void TVPairingScreenState::enter()
{
    const RouteTable::Route home = RouteTable::home(m_localeProvider);
    emit replaceWith(home.view, home.arguments);
}

void TVPairingScreenState::_onPollFailure()
{
    ++m_failureCount;
    // The third failure in a row puts up the error. The timers run on, so a later paired answer
    // can still complete the login.
    if (m_failureCount >= 3)
        m_errorText = AppLocalizations::of(this)->pairingServerUnreachable();
    emit changed();
}

void TVPairingScreenState::_failPairing(const QString &message)
{
    // checkPairing returns at once while this flag is set, and generate does not clear it, so
    // without this reset no later code could pair.
    m_done = false;
    stopTimers();
    m_errorText = message;
    emit changed();
}
