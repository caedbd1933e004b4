#pragma once

#include "player/mpv_player.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The video output of one player: it renders the player's pictures for the
// video view (MpvVideoItem). It attaches when the view has made its render
// context, and only then does the player take requests, with the output's
// own settings first. Hardware decoding is chosen once, when the output is
// made.
class VideoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Video outputs are made by PlayerFactory")
    Q_PROPERTY(MpvPlayer *player READ player CONSTANT)
    Q_PROPERTY(bool hardwareDecoding READ hardwareDecoding CONSTANT)

public:
    // Lives with `player` (its parent).
    VideoController(MpvPlayer *player, bool hardwareDecoding);

    MpvPlayer *player() const { return m_player; }
    bool hardwareDecoding() const { return m_hardwareDecoding; }

    // The render context exists: the engine may now draw through it.
    void attach();

private:
    QPointer<MpvPlayer> m_player;
    bool m_hardwareDecoding;
};
