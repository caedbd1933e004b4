#pragma once

#include "models/iptv_models.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class XtreamApi;

namespace FavoriteKinds {
Q_NAMESPACE
QML_NAMED_ELEMENT(FavoriteKind)

// Which favourites list a queue entry belongs to.
enum class FavoriteKind { live, movie, series };
Q_ENUM_NS(FavoriteKind)

} // namespace FavoriteKinds

using FavoriteKind = FavoriteKinds::FavoriteKind;

// One entry of a play queue: what the player shows, the stream addresses to
// try in order, the favourite it toggles, its resume-position keys and the
// list-panel group it is listed under. Made only by PlayerQueue and never
// changed afterwards.
//
// An entry is live exactly when it carries its channel; it has resume keys
// exactly when progressType and progressId are present.
class PlayerItem
{
    Q_GADGET
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString displayTitle READ displayTitle CONSTANT)
    Q_PROPERTY(QString image READ imageOrEmpty CONSTANT)
    Q_PROPERTY(qint64 favoriteId READ favoriteId CONSTANT)
    Q_PROPERTY(FavoriteKinds::FavoriteKind favoriteKind READ favoriteKind CONSTANT)
    Q_PROPERTY(QString seriesName READ seriesNameOrEmpty CONSTANT)
    Q_PROPERTY(QString favoriteIcon READ favoriteIcon CONSTANT)
    Q_PROPERTY(bool isLive READ isLive CONSTANT)
    Q_PROPERTY(QString group READ group CONSTANT)

public:
    PlayerItem() = default;

    const QString &title() const { return m_title; }
    const QString &displayTitle() const { return m_displayTitle; }
    const std::optional<QString> &image() const { return m_image; }
    // Stream addresses in trial order. They carry the credentials: never log
    // them.
    const QStringList &urls() const { return m_urls; }
    qint64 favoriteId() const { return m_favoriteId; }
    FavoriteKind favoriteKind() const { return m_favoriteKind; }
    const std::optional<QString> &seriesName() const { return m_seriesName; }
    const std::optional<QString> &seriesCover() const { return m_seriesCover; }
    const std::optional<LiveChannel> &liveChannel() const { return m_liveChannel; }
    const std::optional<QString> &progressType() const { return m_progressType; }
    const std::optional<qint64> &progressId() const { return m_progressId; }
    const std::optional<qint64> &parentId() const { return m_parentId; }
    const std::optional<QString> &progressTitle() const { return m_progressTitle; }
    const std::optional<QString> &progressIcon() const { return m_progressIcon; }
    const QString &group() const { return m_group; }

    bool isLive() const { return m_liveChannel.has_value(); }
    QString imageOrEmpty() const { return m_image.value_or(QString()); }
    QString seriesNameOrEmpty() const { return m_seriesName.value_or(QString()); }
    // The picture the favourite is stored with: an episode stars its
    // series, which is shown by the series' cover, not the episode's still.
    QString favoriteIcon() const { return m_seriesCover.value_or(imageOrEmpty()); }

    bool operator==(const PlayerItem &) const = default;

private:
    friend class PlayerQueue;

    QString m_title;
    QString m_displayTitle;
    std::optional<QString> m_image;
    QStringList m_urls;
    qint64 m_favoriteId = 0;
    FavoriteKind m_favoriteKind = FavoriteKind::live;
    std::optional<QString> m_seriesName;
    std::optional<QString> m_seriesCover;
    std::optional<LiveChannel> m_liveChannel;
    std::optional<QString> m_progressType;
    std::optional<qint64> m_progressId;
    std::optional<qint64> m_parentId;
    std::optional<QString> m_progressTitle;
    std::optional<QString> m_progressIcon;
    QString m_group;
};

Q_DECLARE_METATYPE(PlayerItem)

// Turns a screen's list into a play queue: one entry per element, in the
// list's order. The stream addresses come from the client's credentials;
// user name and password are percent-encoded as path segments, so no
// character of theirs can change the address.
class PlayerQueue
{
public:
    PlayerQueue() = delete;

    // Two addresses per channel: the "ts" stream, then the "m3u8" one.
    static QList<PlayerItem> live(const XtreamApi &api, const QList<LiveChannel> &channels);
    static QList<PlayerItem> movies(const XtreamApi &api, const QList<Movie> &movies);
    // Every episode of every season, seasons and episodes in list order.
    static QList<PlayerItem> episodes(const XtreamApi &api, const Series &series, const QList<Season> &seasons);

    // The queue position of an episode: episodeIndex plus the episodes of
    // every season before seasonIndex (seasons past the end count nothing).
    // Not clamped.
    static qsizetype episodeIndex(const QList<Season> &seasons, qsizetype seasonIndex, qsizetype episodeIndex);
};
