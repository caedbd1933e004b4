#pragma once

#include <QString>
#include <QCoroTask>
#include <optional>

// Whose data the synchronisations carry: the cloud user id and the account
// id. On a TV-style device (always, on the desktop build) both come from the
// device synchronisation and are kept in the preference store.
class SyncIdentity
{
public:
    // With the TV flag: the account id of the device synchronisation;
    // otherwise the active server account.
    static std::optional<qint64> accountId();
    // With the TV flag: the cloud user id of the device synchronisation;
    // otherwise the signed-in cloud user, whom this build never has (logged,
    // none).
    static std::optional<QString> firebaseUid();

    static std::optional<QString> tvUid();
    static std::optional<qint64> tvAccountId();

    // Loads the stored identity (TV flag only). Never fails.
    static QCoro::Task<> chargerCache();
    // Keeps a new identity; ignored without the TV flag, with an empty user
    // id or an account id below 1, and when the identity comes from work
    // that noted the sign-out epoch `startedAtEpoch` and a sign-out began
    // since (see signOutEpoch()).
    static QCoro::Task<> poserTv(qint64 accountId, QString uid, std::optional<quint64> startedAtEpoch = std::nullopt);
    // Forgets the identity (sign-out).
    static QCoro::Task<> oublierTv();

    // Moves on whenever the synchronised data changes hands: a new identity,
    // a forgotten one, or the local lists purged at sign-out. A
    // synchronisation pass that saw another value before one of its waits
    // belongs to the previous owner and writes nothing more.
    static quint64 generation();
    static void advanceGeneration();

    // Moves on once when the user begins to sign out, before anything is
    // cleared. Work started for the signed-in user that waits on something
    // (the TV home's device synchronisation) notes it when it starts and
    // writes nothing once it moved, whether or not its screen still shows:
    // otherwise an answer arriving late would store the old account again.
    static quint64 signOutEpoch();
    // Moves the sign-out epoch and the generation on; returns the epoch
    // before, for abandonSignOut().
    static quint64 beginSignOut();
    // A sign-out that stopped part way leaves the user signed in and their
    // home on screen, so work started for them may store again: puts the
    // epoch back to `before`, unless another sign-out began since.
    static void abandonSignOut(quint64 before);
    // Work that noted `epoch` when it started may still store what it brings.
    static bool epochHolds(std::optional<quint64> epoch);

    static void resetForTests();
};
