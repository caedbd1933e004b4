#pragma once

#include "models/iptv_models.h"

#include <QList>
#include <QString>
#include <QCoroTask>

#include <functional>

// The fingerprint of the provider playlist in use ("playlist_signature"), so
// that data which belongs to one playlist is not mixed with another's: when
// the playlist changes, the catalogue cache and every resume position go
// (their ids mean nothing in the new catalogue); favourites and hidden
// categories stay and are carried over by name when the new catalogue loads.
class PlaylistIdentity
{
public:
    PlaylistIdentity() = delete;

    // SHA-1, 40 lower-case hex digits, of "<server>|<user name>": the server
    // trimmed and lower-cased, without its "http://" or "https://" and its
    // trailing "/"s; the user name trimmed and lower-cased. The password is
    // left out, so a new password is not a new playlist.
    static QString empreinte(const XtreamCredentials &credentials);
    // Stores the fingerprint of the playlist about to be used; when another
    // one was stored, purges first. True when the purge ran. Never throws.
    static QCoro::Task<bool> reconcilier(XtreamCredentials credentials);
    // A fingerprint is stored and differs from this playlist's. Preference
    // errors reach the caller.
    static QCoro::Task<bool> aChange(XtreamCredentials credentials);
    // Sign-out: removes the favourites and hidden categories of every
    // account, the catalogue cache and resume positions, then the stored
    // fingerprint. Never throws.
    static QCoro::Task<> oublier();

    // Run first by every purge, so that a catalogue answer still on its way
    // is not written back once the purge has run. The catalogue holder,
    // which lies above this layer, sets it while it lives.
    static void setDropLoadsInFlight(std::function<void()> drop);

    // The accounts whose catalogue cache the purges delete: the active server
    // account, then the synchronisation account, each once.
    static QList<qint64> _accountsToPurge();
    static QCoro::Task<> _changerDePlaylist();
};
