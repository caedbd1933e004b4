/*
 * Gives the device a lasting random id, sends it to the service and turns the answer into an
 * account id, a user id and credentials. synchroniser notes the sign-out epoch, waits for the id
 * and the version, sends the request and checks the answer step by step. It stores nothing from
 * the answer: the epoch travels in the result, so that the caller can pass it to memoriserCompte,
 * which drops the account when a sign-out came in between.
 */
#include "services/tv_device_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/http_client.h"
#include "core/preferences.h"
#include "platform/version_info.h"
#include "services/log_categories.h"
#include "services/service_answer.h"
#include "services/sync_identity.h"
#include "utils/json_writer.h"
#include "utils/single_flight.h"

#include <QDebug>
#include <QJsonObject>
#include <QRandomGenerator>
#include <exception>

using namespace std::chrono_literals;

namespace {

const QString kDeviceId = QStringLiteral("tv_device_id");
const QString kAccountId = QStringLiteral("tv_account_id");

struct State
{
    std::optional<QString> deviceId;
    std::optional<QString> version;
    // Joins callers that arrive while the id is being read or made. Without it two of them could
    // each generate an id, and one would use an id that the store no longer holds.
    SingleFlight<QString> making;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

QCoro::Task<QString> TvDeviceService::deviceId()
{
    if (state().deviceId) {
        // A copy: QCoro 0.8 moves out of a non-local value given to co_return.
        const QString copy = *state().deviceId;
        co_return copy;
    }
    co_return co_await state().making.run([]() -> QCoro::Task<QString> {
        Preferences &prefs = Preferences::instance();
        QString id = prefs.getString(kDeviceId).value_or(QString());
        // An empty stored id counts as absent and is replaced by a new one.
        if (id.isEmpty()) {
            id = _genererId();
            prefs.setString(kDeviceId, id);
            qCInfo(lcSync).noquote() << QStringLiteral("TvDeviceService: identifiant TV créé");
            // On disk before the id is ever sent: the service pairs accounts
            // with it. An id that did not reach the disk is not kept, so the
            // next call makes and stores one again.
            std::exception_ptr failure;
            try {
                co_await prefs.flush();
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                Preferences &current = Preferences::instance();
                // Removed only while the store still holds this very id, so a different value
                // written during the flush survives.
                if (current.getString(kDeviceId) == id)
                    current.remove(kDeviceId);
                std::rethrow_exception(failure);
            }
        }
        // Set last, because callers take the short path at the top as soon as this has a value. It
        // must not appear before the id was read from the store or the flush succeeded.
        state().deviceId = id;
        co_return id;
    });
}

QString TvDeviceService::_genererId()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::system();
    // bounded(256) excludes its limit, so a byte can take each value from 0 to 255. toHex writes
    // two digits for each, 10 becoming "0a", which keeps the length fixed.
    for (char &b : bytes)
        b = static_cast<char>(random->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

QCoro::Task<QString> TvDeviceService::_versionApp()
{
    if (!state().version) {
        try {
            // Keeps what stands before the first plus: "1.4.2+37" becomes "1.4.2", and a text
            // without a plus passes whole.
            state().version = platform::productVersion().section(QLatin1Char('+'), 0, 0);
        } catch (...) {
            // Empty but present: the failure is remembered, so later calls send the empty text
            // without asking again.
            state().version = QString();
        }
    }
    const QString copy = *state().version;
    co_return copy;
}

QCoro::Task<std::optional<TvSyncResult>> TvDeviceService::synchroniser()
{
    // Before the first wait: a sign-out while the request is out ends what
    // its answer may store.
    const quint64 epoch = SyncIdentity::signOutEpoch();
    // Filled by the two handlers below. The log line after the try block is reached only through
    // them, since each path inside that does not throw returns.
    QString failure;
    try {
        const QString id = co_await deviceId();
        const QString version = co_await _versionApp();
        // Members in the service's documented order.
        const QByteArray body = JsonObjectWriter()
                                    .add(u"device_id", id)
                                    .add(u"model", QString())
                                    .add(u"app_version", version)
                                    .toJson();
        const HttpResponse response =
            co_await HttpClient::postJson(AppConfig::serviceEndpoint(QStringLiteral("tv-sync.php")), body, 12s);
        if (response.status != 200) {
            qCWarning(lcSync).noquote() << "tv-sync: HTTP " + QString::number(response.status);
            co_return std::nullopt;
        }
        const QJsonObject answer = ServiceAnswer::decodeObject(response);
        if (!ServiceAnswer::isSuccess(answer))
            co_return std::nullopt;
        const qint64 accountId = ServiceAnswer::integer(answer.value(QStringLiteral("account_id")));
        // Keeps the promise of TvSyncResult that an account id is at least 1; zero and negative
        // ids end the call with nothing.
        if (accountId < 1)
            co_return std::nullopt;
        const QString uid = ServiceAnswer::text(answer.value(QStringLiteral("firebase_uid")));
        // Tested before the credentials, because such an answer may come without them and would
        // otherwise be given up as incomplete. The caller still learns the account and why no
        // login came with it.
        if (ServiceAnswer::text(answer.value(QStringLiteral("status"))) == QLatin1String("m3u_unsupported"))
            co_return TvSyncResult{accountId, uid, std::nullopt, true, epoch};

        const QJsonValue credentials = answer.value(QStringLiteral("credentials"));
        // Success without a credentials object gives nothing at all: the account id and user id
        // already read are not passed on either.
        if (!credentials.isObject())
            co_return std::nullopt;
        const QJsonObject c = credentials.toObject();
        co_return TvSyncResult{accountId, uid,
                               XtreamCredentials{ServiceAnswer::text(c.value(QStringLiteral("playlistName"))),
                                                 ServiceAnswer::text(c.value(QStringLiteral("username"))),
                                                 ServiceAnswer::text(c.value(QStringLiteral("serverUrl"))),
                                                 ServiceAnswer::text(c.value(QStringLiteral("password")))},
                               false, epoch};
    } catch (const AppException &e) {
        // Only the type name goes to the log, not the message of the exception.
        failure = e.typeName();
    } catch (...) {
        failure = QStringLiteral("Exception");
    }
    qCWarning(lcSync).noquote() << QStringLiteral("tv-sync: échec (") + failure + ")";
    co_return std::nullopt;
}

QCoro::Task<> TvDeviceService::memoriserCompte(qint64 accountId, quint64 startedAtEpoch)
{
    // No wait lies between this check and the store, so a sign-out on the same thread cannot slip
    // in between them.
    if (!SyncIdentity::epochHolds(startedAtEpoch))
        co_return;
    Preferences::instance().setInt(kAccountId, accountId);
    co_return;
}

QCoro::Task<std::optional<qint64>> TvDeviceService::compteLocal()
{
    co_return Preferences::instance().getInt(kAccountId);
}

QCoro::Task<> TvDeviceService::oublierCompte()
{
    Preferences::instance().remove(kAccountId);
    co_return;
}

void TvDeviceService::resetForTests()
{
    state().deviceId.reset();
    state().version.reset();
    state().making.reset();
}
