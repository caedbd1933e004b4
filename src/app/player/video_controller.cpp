/*
 * Hands the player its output settings on attach, and is made as the player's child so that it is
 * destroyed with it.
 */
#include "player/video_controller.h"

#include "player/mpv_player.h"

VideoController::VideoController(MpvPlayer *player, bool hardwareDecoding)
    : QObject(player)
    , m_player(player)
    , m_hardwareDecoding(hardwareDecoding)
{
}

void VideoController::attach()
{
    // The QPointer reads null once the player is gone.
    if (!m_player)
        return;
    // Decoding first, so the video chain starts with the right mode.
    m_player->attachOutput({
        {QStringLiteral("hwdec"), m_hardwareDecoding ? QStringLiteral("auto") : QStringLiteral("no")},
        {QStringLiteral("vo"), QStringLiteral("libmpv")},
        {QStringLiteral("vid"), QStringLiteral("auto")},
    });
}
