/*
 * Remembers one audio and one subtitle language and picks the matching tracks out of the lists
 * handed to apply. Saving and matching go through the same normaliser, so a choice made on a track
 * tagged "fre" also finds one tagged "fra" in the next stream. apply reads both settings first,
 * then sets audio and subtitles in turn on a player that may vanish during a wait.
 */
#include "services/track_preferences.h"

#include "core/preferences.h"

#include <QHash>

namespace {

const QString kAudioKey = QStringLiteral("pistes_audio_langue");
const QString kSubtitleKey = QStringLiteral("pistes_sous_titres_langue");

const QHash<QString, QString> &languageNames()
{
    // Built once, on first use, by turning each row into one entry per code: the French row
    // becomes the keys "fr", "fre" and "fra" with the same value.
    static const QHash<QString, QString> names = [] {
        const struct
        {
            const char *name;
            std::initializer_list<const char *> codes;
        } table[] = {
            {"Français", {"fr", "fre", "fra"}},
            {"English", {"en", "eng"}},
            {"العربية", {"ar", "ara"}},
            {"Deutsch", {"de", "ger", "deu"}},
            {"Español", {"es", "spa"}},
            {"Italiano", {"it", "ita"}},
            {"Português", {"pt", "por"}},
            {"Türkçe", {"tr", "tur"}},
            {"Nederlands", {"nl", "dut", "nld"}},
            {"Русский", {"ru", "rus"}},
            {"日本語", {"ja", "jpn"}},
            {"한국어", {"ko", "kor"}},
            {"中文", {"zh", "chi", "zho"}},
            {"हिन्दी", {"hi", "hin"}},
            {"Polski", {"pl", "pol"}},
        };
        QHash<QString, QString> map;
        for (const auto &row : table)
            for (const char *code : row.codes)
                map.insert(QString::fromLatin1(code), QString::fromUtf8(row.name));
        return map;
    }();
    return names;
}

std::optional<QString> languageOf(const MediaTrack &track)
{
    // A track without a language, or tagged "und", gives nothing here, so it never matches a
    // wanted language and is never saved as one.
    return TrackPreferences::normaliser(track.language.isNull() ? std::nullopt
                                                                : std::optional<QString>(track.language));
}

// The first real track (not "auto" nor "no") in `language`.
std::optional<MediaTrack> firstIn(const QList<MediaTrack> &tracks, const QString &language)
{
    for (const MediaTrack &track : tracks)
        if (!track.isPseudo() && languageOf(track) == language)
            return track;
    return std::nullopt;
}

// Every use of the player goes through this check again, since the QPointer turns null when the
// object is deleted while apply waits. The exception then ends apply and reaches its caller.
TrackSwitcher &alive(const QPointer<TrackSwitcher> &player)
{
    if (!player)
        throw MediaEngineException(QStringLiteral("lecteur libéré"));
    return *player;
}

} // namespace

QCoro::Task<> TrackPreferences::apply(QPointer<TrackSwitcher> player, MediaTracks tracks)
{
    const Preferences &prefs = Preferences::instance();
    const std::optional<QString> audio = prefs.getString(kAudioKey);
    const std::optional<QString> subtitles = prefs.getString(kSubtitleKey);

    // A current track of unknown language differs from every stored value, so a match is searched
    // for then too. Without a match in the list the current track stays.
    if (audio && languageOf(alive(player).currentAudioTrack()) != *audio) {
        if (const auto track = firstIn(tracks.audio, *audio))
            co_await alive(player).setAudioTrack(*track);
    }

    // With no stored choice neither branch runs, and the subtitles stay as the engine has them.
    if (subtitles == QLatin1String("no")) {
        co_await alive(player).setSubtitleTrack(MediaTrack::none());
    } else if (subtitles) {
        if (const auto track = firstIn(tracks.subtitle, *subtitles))
            co_await alive(player).setSubtitleTrack(*track);
    }
}

void TrackPreferences::saveAudio(const MediaTrack &track)
{
    // A track without a usable language leaves the earlier choice in place instead of clearing it.
    if (const auto language = languageOf(track))
        Preferences::instance().setString(kAudioKey, *language);
}

void TrackPreferences::saveSubtitle(const MediaTrack &track)
{
    if (track.id == QLatin1String("no")) {
        Preferences::instance().setString(kSubtitleKey, QStringLiteral("no"));
        return;
    }
    if (const auto language = languageOf(track))
        Preferences::instance().setString(kSubtitleKey, *language);
}

std::optional<QString> TrackPreferences::normaliser(const std::optional<QString> &code)
{
    const QString key = code.value_or(QString()).trimmed().toLower();
    if (key.isEmpty() || key == QLatin1String("und"))
        return std::nullopt;
    // An unlisted code stands for itself: " SWE " gives "swe", which still matches other tracks
    // with that tag.
    return languageNames().value(key, key);
}

std::optional<QString> TrackPreferences::languageName(const QString &code)
{
    const auto it = languageNames().constFind(code);
    if (it == languageNames().cend())
        return std::nullopt;
    return *it;
}
