#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

// One stored resume position of a film or an episode. Built from a row of
// the resume-position database only; never changed afterwards.
class PlaybackProgress
{
public:
    PlaybackProgress(QString type, qint64 streamId, qint64 parentId, qint64 positionSec, qint64 durationSec,
                     QString title, QString icon, QDateTime updatedAt);

    // "movie" for a film, "episode" for a series episode.
    const QString &type() const { return m_type; }
    // The film's stream id or the episode id.
    qint64 streamId() const { return m_streamId; }
    // The series id of an episode; 0 when none.
    qint64 parentId() const { return m_parentId; }
    qint64 positionSec() const { return m_positionSec; }
    // 0 or less: no duration known.
    qint64 durationSec() const { return m_durationSec; }
    const QString &title() const { return m_title; }
    const QString &icon() const { return m_icon; }
    // Local time of the last change, to the millisecond.
    const QDateTime &updatedAt() const { return m_updatedAt; }

    std::chrono::seconds position() const { return std::chrono::seconds(m_positionSec); }
    // The watched part, 0 to 1; 0 without a duration.
    double fraction() const;
    // Worth resuming: from 30 s on, and below 95 % of the duration when
    // there is one.
    bool reprisePertinente() const;

    bool operator==(const PlaybackProgress &) const = default;

private:
    QString m_type;
    qint64 m_streamId;
    qint64 m_parentId;
    qint64 m_positionSec;
    qint64 m_durationSec;
    QString m_title;
    QString m_icon;
    QDateTime m_updatedAt;
};
