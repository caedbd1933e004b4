#pragma once

#include "models/iptv_models.h"

#include <QString>
#include <QCoroTask>
#include <optional>

// The answer of the device synchronisation.
struct TvSyncResult
{
    qint64 accountId = 0; // at least 1
    QString firebaseUid;  // empty when the service sent none
    std::optional<XtreamCredentials> credentials;
    // The account's playlist is a static M3U list, which this program cannot
    // use; credentials are then absent.
    bool m3uUnsupported = false;
    // The sign-out epoch when the request left (SyncIdentity::signOutEpoch):
    // what the answer brings is stored only while it holds.
    quint64 signOutEpoch = 0;

    bool operator==(const TvSyncResult &) const = default;
};

// The computer's identity towards the maker's service: its device id (made
// once, kept for the installation, never logged: it unlocks the provider
// login), the paired account id, and the device synchronisation that tells
// which cloud user and account the computer belongs to.
class TvDeviceService
{
public:
    // The device id, made on first use (callers during that first use share
    // one id). Preference errors reach the caller.
    static QCoro::Task<QString> deviceId();
    // Asks tv-sync.php; nothing on any failure. Never throws.
    static QCoro::Task<std::optional<TvSyncResult>> synchroniser();
    // Stores the paired account id, unless the sign-out epoch
    // `startedAtEpoch` that the work bringing it noted when it started no
    // longer holds: a late answer cannot store a signed-out account again.
    static QCoro::Task<> memoriserCompte(qint64 accountId, quint64 startedAtEpoch);
    static QCoro::Task<std::optional<qint64>> compteLocal();
    static QCoro::Task<> oublierCompte();

    // The installed version in dotted form ("1.0.0"), the empty text when unknown.
    static QCoro::Task<QString> _versionApp();
    // 16 bytes from the system's secure random source as 32 lower-case hex digits.
    static QString _genererId();

    // Forgets the in-memory copies (the stored id stays in the store).
    static void resetForTests();
};
