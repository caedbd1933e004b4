#pragma once

#include "http_test_server.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace test {

// An Xtream Codes provider on a loopback port: "player_api.php" answers the
// account information, the category and stream lists of small playlists, a
// film's details, a series' two seasons and every channel's full guide (a
// day of half-hour programmes around now, "Programme 24" on air, answered
// after a second and a half),
// one per user name, whose names and ids tell the playlists apart. Every
// request is kept as (action, user name); an unknown user or a wrong
// password gets "auth" 0 and empty lists.
class FakeProvider : public QObject
{
    Q_OBJECT
public:
    struct Playlist
    {
        QString password;
        int firstId = 100; // stream ids start here
        QString label;     // appears in every name ("Alpha")
    };

    explicit FakeProvider(QObject *parent = nullptr);

    QString baseUrl() const { return m_server.baseUrl(); }
    void addPlaylist(const QString &user, const Playlist &playlist) { m_playlists.insert(user, playlist); }
    // Every playlist lists `count` live channels (6 unless set) from the
    // next answer on: more fill a list panel longer than the screen.
    void setLiveChannels(int count) { m_liveChannels = count; }
    // Every channel's logo is at "http://logo-<id>.<host>/logo.png" from the
    // next answer on (none unless set).
    void setLogoHost(const QString &host) { m_logoHost = host; }
    // (action, user name) of every request, in order; the action is empty
    // for the account information.
    const QList<QPair<QString, QString>> &requests() const { return m_requests; }
    // Requests for a category or stream list.
    int listRequests(const QString &user = {}) const;
    // Serves `live` as a live stream (looped, paced at `liveBytesPerSecond`
    // after a burst of one second) at every live channel's address, and
    // `film` whole at every film's and episode's address; the paths asked
    // are kept.
    void serveStreams(const QByteArray &live, int liveBytesPerSecond, const QByteArray &film);
    const QStringList &streamRequests() const { return m_streamRequests; }

private:
    HttpResponse answer(const HttpRequest &request);

    HttpTestServer m_server;
    QHash<QString, Playlist> m_playlists;
    int m_liveChannels = 6;
    QString m_logoHost;
    QList<QPair<QString, QString>> m_requests;
    QStringList m_streamRequests;
};

} // namespace test
