/*
 * Holds the owner of the synchronised data in memory, with a copy in the preference store, and
 * lets waiting work find out whether that owner still stands. Two counters serve this: the
 * generation moves when an identity is set or forgotten and when a sign-out begins, the epoch when
 * a sign-out completes. Callers note a value before they wait and compare it afterwards.
 */
#include "services/sync_identity.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "services/accounts_service.h"
#include "services/auth_service.h"
#include "services/log_categories.h"
#include "utils/device_type.h"

#include <QDebug>

namespace {

const QString kUid = QStringLiteral("sync_tv_uid");
const QString kAccountId = QStringLiteral("sync_tv_account_id");

struct State
{
    std::optional<QString> tvUid;
    std::optional<qint64> tvAccountId;
};

// These never go back, not even for tests: a pass of an earlier test that
// is still waiting must see a change too.
quint64 g_generation = 0;
quint64 g_signOutEpoch = 0;
// While true, epochHolds refuses even the current epoch and a second beginSignOut is turned away.
// A successful beginSignOut must therefore be followed by finishSignOut or abandonSignOut, or
// storing stays blocked for the rest of the run.
bool g_signingOut = false;

State &state()
{
    static State s;
    return s;
}

} // namespace

std::optional<qint64> SyncIdentity::accountId()
{
    return DeviceType::isTv() ? state().tvAccountId : AccountsService::activeAccountId();
}

std::optional<QString> SyncIdentity::firebaseUid()
{
    if (DeviceType::isTv())
        return state().tvUid;
    try {
        return AuthService::currentUser().uid;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << "SyncIdentity: currentUser inaccessible (" + errorText(e) + ")";
        return std::nullopt;
    }
}

std::optional<QString> SyncIdentity::tvUid()
{
    return state().tvUid;
}

std::optional<qint64> SyncIdentity::tvAccountId()
{
    return state().tvAccountId;
}

QCoro::Task<> SyncIdentity::chargerCache()
{
    if (!DeviceType::isTv())
        co_return;
    try {
        const Preferences &prefs = Preferences::instance();
        // Loading leaves the generation as it is, so passes noted before it still count as
        // current.
        state().tvUid = prefs.getString(kUid);
        state().tvAccountId = prefs.getInt(kAccountId);
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << "SyncIdentity: cache illisible (" + errorText(e) + ")";
    }
}

QCoro::Task<> SyncIdentity::poserTv(qint64 accountId, QString uid, quint64 startedAtEpoch)
{
    if (!DeviceType::isTv() || uid.isEmpty() || accountId <= 0 || !epochHolds(startedAtEpoch))
        co_return;
    // The same identity again must not move the generation, or passes still running for this very
    // owner would stop writing.
    if (state().tvUid == uid && state().tvAccountId == accountId)
        co_return;
    advanceGeneration();
    // Memory first: a failed write still leaves the identity for this run.
    state().tvUid = uid;
    state().tvAccountId = accountId;
    try {
        Preferences &prefs = Preferences::instance();
        prefs.setString(kUid, uid);
        prefs.setInt(kAccountId, accountId);
        co_await prefs.flush();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("SyncIdentity: écriture impossible (") + errorText(e) + ")";
    }
}

QCoro::Task<> SyncIdentity::oublierTv()
{
    advanceGeneration();
    state() = State{};
    // The memory is already cleared here, so a store that fails does not undo the forgetting
    // there.
    try {
        Preferences &prefs = Preferences::instance();
        prefs.remove(kUid);
        prefs.remove(kAccountId);
    } catch (...) {
    }
    co_return;
}

quint64 SyncIdentity::generation()
{
    return g_generation;
}

void SyncIdentity::advanceGeneration()
{
    ++g_generation;
}

quint64 SyncIdentity::signOutEpoch()
{
    return g_signOutEpoch;
}

bool SyncIdentity::beginSignOut()
{
    if (g_signingOut)
        return false;
    g_signingOut = true;
    advanceGeneration();
    return true;
}

void SyncIdentity::finishSignOut()
{
    // Work that noted epoch 3 finds 4 from here on and epochHolds(3) stays false, whereas
    // abandonSignOut leaves 3 valid.
    ++g_signOutEpoch;
    g_signingOut = false;
}

void SyncIdentity::abandonSignOut()
{
    g_signingOut = false;
}

bool SyncIdentity::epochHolds(quint64 epoch)
{
    return !g_signingOut && epoch == g_signOutEpoch;
}

void SyncIdentity::resetForTests()
{
    state() = State{};
}
