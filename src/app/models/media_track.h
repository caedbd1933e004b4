#pragma once

#include "core/errors.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QCoroTask>

// One audio, subtitle or video track of the stream being played. `id` is the
// engine's track number as text, or one of its two pseudo-tracks: "auto"
// (the engine chooses) and "no" (none; for subtitles, subtitles off). A null
// title or language means the stream gives none.
struct MediaTrack
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString language MEMBER language)

public:
    QString id;
    QString title;
    QString language;

    static MediaTrack automatic() { return {QStringLiteral("auto"), {}, {}}; }
    static MediaTrack none() { return {QStringLiteral("no"), {}, {}}; }
    bool isPseudo() const { return id == QLatin1String("auto") || id == QLatin1String("no"); }
    bool operator==(const MediaTrack &) const = default;
};

// The track lists of one stream; each list starts with the pseudo-tracks
// "auto" and "no".
struct MediaTracks
{
    QList<MediaTrack> audio;
    QList<MediaTrack> subtitle;
    QList<MediaTrack> video;

    bool operator==(const MediaTracks &) const = default;
};

// A media engine operation that could not be made: the player was disposed,
// or the engine did not start.
class MediaEngineException : public AppException
{
public:
    using AppException::AppException;
    QString typeName() const override { return QStringLiteral("MediaEngineException"); }
};

// What choosing tracks needs of a player: the audio track in use, and the
// two switches, each completing once the engine has taken the request.
class TrackSwitcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual MediaTrack currentAudioTrack() const = 0;
    virtual QCoro::Task<> setAudioTrack(MediaTrack track) = 0;
    virtual QCoro::Task<> setSubtitleTrack(MediaTrack track) = 0;
};

Q_DECLARE_METATYPE(MediaTrack)
