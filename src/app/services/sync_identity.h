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
    // id or an account id below 1, and unless the sign-out epoch
    // `startedAtEpoch` that the work bringing it noted when it started
    // still holds (see signOutEpoch()).
    static QCoro::Task<> poserTv(qint64 accountId, QString uid, quint64 startedAtEpoch);
    // Forgets the identity (sign-out).
    static QCoro::Task<> oublierTv();

    // Moves on whenever the synchronised data changes hands: a new identity,
    // a forgotten one, or the local lists purged at sign-out. A
    // synchronisation pass that saw another value before one of its waits
    // belongs to the previous owner and writes nothing more.
    static quint64 generation();
    static void advanceGeneration();

    // Counts the sign-outs that went through. Work started for the
    // signed-in user that waits on something (the device synchronisation,
    // the user data's) notes it when it starts, and every call that stores
    // what it brings takes it: the store is made only while it holds
    // (epochHolds). Otherwise an answer arriving late would store the old
    // account again.
    static quint64 signOutEpoch();
    // A sign-out begins, before anything is cleared: nothing noted before
    // stores while it runs, and the generation moves on. False, and nothing
    // done, while another one runs: the second is refused.
    static bool beginSignOut();
    // The sign-out went through: work noted before it never stores again.
    static void finishSignOut();
    // It stopped part way: the user is still signed in, their home on
    // screen, so work started for them may store again.
    static void abandonSignOut();
    // Work that noted `epoch` when it started may still store what it
    // brings: no sign-out runs, and none went through since.
    static bool epochHolds(quint64 epoch);

    static void resetForTests();
};
