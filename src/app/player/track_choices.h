#pragma once

#include "models/media_track.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppLocalizations;
class MpvPlayer;

// The choices of one section of the track dialog, in the engine's order:
// label, whether it is the current selection, and whether it takes the focus
// when the dialog opens. A change of the selection alone updates the rows in
// place, so the focused choice keeps the focus.
class TrackChoiceModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TrackChoices")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, SelectedRole, AutofocusRole };

    struct Choice
    {
        MediaTrack track;
        int number = 0; // position among the section's real tracks; -1 for "off"
        bool selected = false;
        bool autofocus = false;
        bool operator==(const Choice &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_choices.size()); }
    const QList<Choice> &choices() const { return m_choices; }
    void setChoices(const QList<Choice> &choices);

signals:
    void countChanged();

private:
    QList<Choice> m_choices;
};

// What the track button and its dialog offer for the stream a player plays:
// the real audio and subtitle tracks (neither "auto" nor "no"), the current
// selection, and the choice itself, which goes to the engine at once and is
// remembered as the preferred language (TrackPreferences).
class TrackChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    // Something to choose: two real audio tracks or more, or a subtitle.
    Q_PROPERTY(bool hasChoice READ hasChoice NOTIFY tracksChanged)
    Q_PROPERTY(TrackChoiceModel *audio READ audio CONSTANT)
    // Row 0 is "subtitles off" whenever the section is there.
    Q_PROPERTY(TrackChoiceModel *subtitles READ subtitles CONSTANT)

public:
    explicit TrackChoices(QObject *parent = nullptr);

    MpvPlayer *player() const;
    void setPlayer(MpvPlayer *player);
    // Without a media engine (tests): where choices go, and what it plays.
    void setSwitcher(TrackSwitcher *switcher);
    void setTracks(const MediaTracks &tracks, const MediaTrack &currentAudio, const MediaTrack &currentSubtitle);

    bool hasChoice() const { return m_hasChoice; }
    TrackChoiceModel *audio() { return &m_audio; }
    TrackChoiceModel *subtitles() { return &m_subtitles; }

    Q_INVOKABLE void chooseAudio(int row);
    Q_INVOKABLE void chooseSubtitles(int row);

    // `_vraies`: the tracks that are neither "auto" nor "no", in order.
    static QList<MediaTrack> _vraies(const QList<MediaTrack> &tracks);
    // `_libellePiste`: the language's name, " · " and the title when the
    // title says more than the code; the code in capitals for a language
    // not in the table; the title, or "Track n", without a language.
    static QString _libellePiste(const std::optional<QString> &language, const std::optional<QString> &title,
                                 int i, const AppLocalizations &texts);

signals:
    void playerChanged();
    void tracksChanged();

private:
    void readPlayer();
    void rebuild();

    QPointer<MpvPlayer> m_player;
    QPointer<TrackSwitcher> m_switcher;
    QList<QMetaObject::Connection> m_connections;
    MediaTracks m_tracks;
    MediaTrack m_currentAudio = MediaTrack::none();
    MediaTrack m_currentSubtitle = MediaTrack::none();
    bool m_hasChoice = false;
    TrackChoiceModel m_audio;
    TrackChoiceModel m_subtitles;
};
