#pragma once

#include "models/iptv_models.h"
#include "models/media_track.h"

#include "player_capture.h"

#include <QCoroTask>
#include <QObject>
#include <QQuickItem>
#include <QVariantMap>

#include <memory>

namespace test {
class MemorySecureStore;
}

// Stands in for the media engine where a view needs tracks: records the
// selections it is asked for.
class FakeTrackPlayer : public TrackSwitcher
{
public:
    QStringList calls;

    MediaTrack currentAudioTrack() const override { return MediaTrack::none(); }
    QCoro::Task<> setAudioTrack(MediaTrack track) override { return record(QStringLiteral("aid=") + track.id); }
    QCoro::Task<> setSubtitleTrack(MediaTrack track) override { return record(QStringLiteral("sid=") + track.id); }

private:
    QCoro::Task<> record(QString call)
    {
        calls << call;
        co_return;
    }
};

// What the view tests need beyond the module: tracks for the track views,
// and a look at the stored preferences.
class ViewTestKit : public QObject
{
    Q_OBJECT
public:
    // How many player views the window's close handling counts open.
    Q_INVOKABLE int openPlayers() const;
    // Feeds `choices` (a TrackChoices) as the engine would: track lists of
    // {id, title, language} and the current audio and subtitle ids; its
    // choices are recorded in `trackCalls`.
    Q_INVOKABLE void setTracks(QObject *choices, const QVariantList &audio, const QVariantList &subtitles,
                               const QString &currentAudio, const QString &currentSubtitle);
    Q_INVOKABLE QStringList trackCalls() const { return m_player.calls; }
    Q_INVOKABLE QString storedText(const QString &key) const;
    Q_INVOKABLE QStringList storedList(const QString &key) const;
    // Puts a live catalogue in the disk cache of account 1 and makes it the
    // catalogue holder's account: categories are [id, name] pairs, channels
    // [stream id, name, category id]. `liveCatalogueSeeded` tells when done.
    Q_INVOKABLE void seedLiveCatalogue(const QVariantList &categories, const QVariantList &channels);
    Q_INVOKABLE bool liveCatalogueSeeded() const { return m_seeded; }
    // Leaves the holder without an account or a client again, and account
    // 1's disk cache empty, as the views' other tests expect it: a list one
    // test seeded would otherwise be served to the next from the cache.
    Q_INVOKABLE void forgetCatalogue();
    // Puts film categories ([id, name] pairs) and their films ([stream id,
    // name, category id], optional) in the disk cache of account 1 and makes
    // it the holder's account; `liveCatalogueSeeded` tells when done.
    Q_INVOKABLE void seedMovieCategories(const QVariantList &categories, const QVariantList &films = {});
    // Puts complete lists of channels, films and series ([id, name, picture]
    // each) in the disk cache of account 1, makes it the holder's account and
    // stars the given ids of each kind, in the given order; favourites of
    // earlier seeds are dropped. `liveCatalogueSeeded` tells when done.
    Q_INVOKABLE void seedFavoriteCatalogue(const QVariantList &channels, const QVariantList &films,
                                           const QVariantList &series, const QVariantList &starred);
    // Stars or unstars a film, as a press elsewhere in the interface would.
    Q_INVOKABLE void toggleFilm(qint64 id);

    // Where a view test keeps a screenshot: the run's artefact folder
    // (ZUVEX_ARTEFACT_DIR), else the temporary folder.
    Q_INVOKABLE QString artefactFile(const QString &name) const;
    // A protected store in memory in place of the platform's (true), or the
    // platform's again (false), for views that store a login.
    Q_INVOKABLE void useMemorySecretStore(bool memory);
    // The store in memory fails every call (true), as a locked keyring does,
    // or answers again (false).
    Q_INVOKABLE void setSecretStoreFailing(bool failing);
    // The device counts as a TV (true) or as this machine says (false);
    // `DeviceType.isTv` tells when the answer is in.
    Q_INVOKABLE void setTvDevice(bool tv);
    // The device counts as a touch device (no TV), whatever this machine
    // says; `DeviceType.isTv` tells when the answer is in.
    Q_INVOKABLE void setTouchDevice();
    // A camera is there (true) or not (false) for the pairing page's
    // scanner; resetCamera() asks the devices again.
    Q_INVOKABLE void setCameraPresent(bool present);
    Q_INVOKABLE void resetCamera();
    // A film's resume position in account 1 (the seeded catalogue's);
    // `resumeSeeded` tells when it is stored.
    Q_INVOKABLE void seedResume(qint64 streamId, const QString &title, int positionSec, int durationSec);
    Q_INVOKABLE bool resumeSeeded() const { return m_resumeSeeded; }
    // NaN when nothing is stored.
    Q_INVOKABLE double storedNumber(const QString &key) const;

    // Forgets the subscription status read or stored, as on a fresh profile.
    Q_INVOKABLE void forgetSubscription();
    // Gives the catalogue holder a provider client at `baseUrl` (a
    // FakeService's), so that sheets load from that server's routes;
    // forgetCatalogue takes it away again.
    Q_INVOKABLE void useProvider(const QString &baseUrl);
    // Player openings are recorded ({count, size, start, title} in
    // `played()`) instead of shown, until releasePlayer().
    Q_INVOKABLE void catchPlayer();
    Q_INVOKABLE QVariantMap played() const;
    // The guide `state` (a ChannelGuideState) reads the time from a clock
    // stopped at `now`.
    Q_INVOKABLE void stopGuideClock(QObject *state, const QDateTime &now);
    Q_INVOKABLE void releasePlayer();
    // Whether the focus kit is still scrolling `flickable` towards the
    // focused element (its animations are the flickable's children).
    Q_INVOKABLE bool scrolling(QObject *flickable) const;
    // The dialog, sheet or menu that `item` lies in, or null.
    Q_INVOKABLE QObject *popupOf(QQuickItem *item) const;
    // Runs the update check as the start-up does, for the interface root's
    // `navigator`, once more in this process; its answer comes from the
    // maker's service in use (a FakeService's routes).
    Q_INVOKABLE void checkForUpdate(QObject *navigator);

    // A poster list of films (or series) made of {id, name, image}, for
    // the views that open from one; it lives as long as the kit.
    Q_INVOKABLE QObject *posterList(const QVariantList &items, bool series, const QString &listTitle = {});

private:
    QCoro::Task<> seed(QList<XtCategory> categories, QList<LiveChannel> all);

    // `starred` holds three lists of ids: channels, films, series.
    QCoro::Task<> seedFavorites(QList<LiveChannel> live, QList<Movie> movies, QList<Series> shows,
                                QVariantList starred);

    QCoro::Task<> seedMovies(QList<XtCategory> categories, QList<Movie> movies);

    FakeTrackPlayer m_player;
    std::shared_ptr<test::MemorySecureStore> m_secretStore;
    bool m_seeded = false;
    bool m_resumeSeeded = false;
    std::unique_ptr<test::PlayerCapture> m_played;
};
