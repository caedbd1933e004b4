/*
 * Turns a player's track lists and current selection into rows for two list models, and sends a
 * chosen row back to the engine. Track signals go through readPlayer and setTracks to rebuild,
 * which drops the pseudo tracks and gives both models fresh rows. A choice does not touch the rows
 * itself: it leaves through m_switcher, and the selection shown changes when the player next
 * reports its tracks. Labels are worked out only when a view asks for them.
 */
#include "player/track_choices.h"

#include "core/errors.h"
#include "l10n/app_localizations.h"
#include "player/log_categories.h"
#include "player/mpv_player.h"
#include "services/track_preferences.h"
#include "utils/run_detached.h"

#include <algorithm>

namespace {

std::optional<QString> present(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// The engine reports the new selection; a request that cannot be made (the
// player went) leaves nothing to show.
QCoro::Task<> switchTrack(QPointer<TrackSwitcher> switcher, MediaTrack track, bool audio)
{
    // The arguments are held by value because the coroutine may outlast its caller. The QPointer
    // reads null once the switcher is destroyed, and then nothing is requested.
    try {
        if (switcher && audio)
            co_await switcher->setAudioTrack(track);
        else if (switcher)
            co_await switcher->setSubtitleTrack(track);
    } catch (const std::exception &error) {
        qCDebug(lcPlayer).noquote() << "TrackChoices: piste non changée (" + errorText(error) + ")";
    }
}

} // namespace

int TrackChoiceModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant TrackChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Choice &choice = m_choices.at(index.row());
    switch (role) {
    case LabelRole: {
        const auto texts = AppLocalizations::of(this);
        // A negative number marks the "off" row, which has no track to name.
        if (choice.number < 0)
            return texts->subtitlesOff();
        return TrackChoices::_libellePiste(present(choice.track.language), present(choice.track.title),
                                           choice.number, *texts);
    }
    case SelectedRole:
        return choice.selected;
    case AutofocusRole:
        return choice.autofocus;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackChoiceModel::roleNames() const
{
    return {{LabelRole, "label"}, {SelectedRole, "selected"}, {AutofocusRole, "initialFocus"}};
}

// Compares tracks and numbers first. If they match, only the flags can differ, and just the rows
// that changed are signalled: moving the selection from row 1 to row 3 touches two rows. Anything
// else resets the model.
void TrackChoiceModel::setChoices(const QList<Choice> &choices)
{
    const auto sameRows = [&] {
        if (choices.size() != m_choices.size())
            return false;
        for (qsizetype i = 0; i < choices.size(); ++i)
            if (!(choices[i].track == m_choices[i].track) || choices[i].number != m_choices[i].number)
                return false;
        return true;
    };
    if (!sameRows()) {
        const bool countChanges = choices.size() != m_choices.size();
        beginResetModel();
        m_choices = choices;
        endResetModel();
        // Sent after the reset, so that listeners read the new count.
        if (countChanges)
            emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i] == m_choices[i])
            continue;
        m_choices[i] = choices[i];
        // The label role is left out because the track and number behind it are unchanged.
        emit dataChanged(index(int(i)), index(int(i)), {SelectedRole, AutofocusRole});
    }
}

TrackChoices::TrackChoices(QObject *parent)
    : QObject(parent)
{
}

MpvPlayer *TrackChoices::player() const
{
    return m_player;
}

void TrackChoices::setPlayer(MpvPlayer *player)
{
    if (player == m_player)
        return;
    // Without this the former player's reports would still trigger rebuilds.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_player = player;
    // Replaces any switcher set earlier, so setSwitcher has to come after setPlayer to take
    // effect.
    m_switcher = player;
    if (player)
        m_connections = {connect(player, &MpvPlayer::tracksChanged, this, &TrackChoices::readPlayer),
                         connect(player, &MpvPlayer::currentTracksChanged, this, &TrackChoices::readPlayer)};
    // Tracks the player already knows would otherwise stay unseen until its next signal.
    readPlayer();
    emit playerChanged();
}

void TrackChoices::setSwitcher(TrackSwitcher *switcher)
{
    m_switcher = switcher;
}

void TrackChoices::readPlayer()
{
    if (m_player)
        setTracks(m_player->tracks(), m_player->currentAudioTrack(), m_player->currentSubtitleTrack());
    else
        setTracks({}, MediaTrack::none(), MediaTrack::none());
}

void TrackChoices::setTracks(const MediaTracks &tracks, const MediaTrack &currentAudio,
                             const MediaTrack &currentSubtitle)
{
    m_tracks = tracks;
    m_currentAudio = currentAudio;
    m_currentSubtitle = currentSubtitle;
    rebuild();
}

void TrackChoices::rebuild()
{
    const QList<MediaTrack> audio = _vraies(m_tracks.audio);
    const QList<MediaTrack> subtitles = _vraies(m_tracks.subtitle);

    QList<TrackChoiceModel::Choice> audioChoices;
    for (qsizetype i = 0; i < audio.size(); ++i) {
        // "auto" matches no real track, so the first one is shown as selected in its place.
        const bool selected =
            audio[i].id == m_currentAudio.id || (i == 0 && m_currentAudio.id == QLatin1String("auto"));
        audioChoices.append({audio[i], int(i), selected, i == 0});
    }

    QList<TrackChoiceModel::Choice> subtitleChoices;
    // Without real subtitles the section stays empty, with no "off" row either.
    if (!subtitles.isEmpty()) {
        const bool known = std::any_of(subtitles.cbegin(), subtitles.cend(),
                                       [this](const MediaTrack &track) { return track.id == m_currentSubtitle.id; });
        // A current id that is not in the list also counts as off: with tracks "3" and "4" and
        // current "auto", row 0 is selected.
        const bool off = m_currentSubtitle.id == QLatin1String("no") || !known;
        // The off row shifts the rest by one, so subtitle number 0 sits at row 1. It takes the
        // focus only when there is no audio row to take it.
        subtitleChoices.append({MediaTrack::none(), -1, off, audio.isEmpty()});
        for (qsizetype i = 0; i < subtitles.size(); ++i)
            subtitleChoices.append({subtitles[i], int(i), subtitles[i].id == m_currentSubtitle.id, false});
    }

    m_audio.setChoices(audioChoices);
    m_subtitles.setChoices(subtitleChoices);
    const bool hasChoice = audio.size() >= 2 || !subtitles.isEmpty();
    // The models are filled by now, so a listener to tracksChanged finds the new rows.
    if (hasChoice != m_hasChoice) {
        m_hasChoice = hasChoice;
        emit tracksChanged();
    }
}

void TrackChoices::chooseAudio(int row)
{
    if (row < 0 || row >= m_audio.count())
        return;
    // A copy, since a track report may replace the rows while the switch is still running.
    const MediaTrack track = m_audio.choices().at(row).track;
    runDetached(switchTrack(m_switcher, track, true));
    // Saved without waiting for the switch, so the preference is kept even if the request fails.
    TrackPreferences::saveAudio(track);
}

void TrackChoices::chooseSubtitles(int row)
{
    if (row < 0 || row >= m_subtitles.count())
        return;
    // Row 0 yields MediaTrack::none(), so switching subtitles off is requested and saved like any
    // other choice.
    const MediaTrack track = m_subtitles.choices().at(row).track;
    runDetached(switchTrack(m_switcher, track, false));
    TrackPreferences::saveSubtitle(track);
}

QList<MediaTrack> TrackChoices::_vraies(const QList<MediaTrack> &tracks)
{
    QList<MediaTrack> real;
    for (const MediaTrack &track : tracks)
        if (!track.isPseudo())
            real.append(track);
    return real;
}

QString TrackChoices::_libellePiste(const std::optional<QString> &language, const std::optional<QString> &title,
                                    int i, const AppLocalizations &texts)
{
    // Null, empty and blank codes all end up empty here, which means no language.
    const QString code = language.value_or(QString()).trimmed().toLower();
    std::optional<QString> name = TrackPreferences::languageName(code);
    if (!name && !code.isEmpty())
        name = code.toUpper();
    const QString t = title.value_or(QString()).trimmed();
    // A title that merely repeats the code adds nothing: code "fre" with title "FRE" gives the
    // language name alone.
    if (name && !t.isEmpty() && t.toLower() != code)
        return *name + QStringLiteral(" · ") + t;
    // The index counts from zero, so an untitled first track becomes number 1.
    if (!name)
        return t.isEmpty() ? texts.trackNumber(i + 1) : t;
    return *name;
}
