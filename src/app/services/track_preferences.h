#pragma once

#include "models/media_track.h"

#include <QPointer>
#include <QString>
#include <QCoroTask>
#include <optional>

// The audio and subtitle languages the user last picked, remembered in the
// preference store in a normalised form ("Français" for fr, fre and fra) and
// applied to every new stream. Nothing is held in memory. Errors of the store
// or of the engine reach the caller.
class TrackPreferences
{
public:
    // Selects the remembered audio language (unless the track in use already
    // speaks it) and the remembered subtitles ("no": off), each selection
    // awaited before the next.
    static QCoro::Task<> apply(QPointer<TrackSwitcher> player, MediaTracks tracks);

    static void saveAudio(const MediaTrack &track);
    // The pseudo-track "no" remembers subtitles off.
    static void saveSubtitle(const MediaTrack &track);

    // Trimmed and lower-cased; empty and "und" give nothing; known codes give
    // the language's own name, others stay as the code.
    static std::optional<QString> normaliser(const std::optional<QString> &code);
    // The language's own name for a known code (already trimmed and in lower
    // case: "fre" gives "Français"); nothing for any other code.
    static std::optional<QString> languageName(const QString &code);
};
