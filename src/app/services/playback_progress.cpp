#include "services/playback_progress.h"

#include <algorithm>

PlaybackProgress::PlaybackProgress(QString type, qint64 streamId, qint64 parentId, qint64 positionSec,
                                   qint64 durationSec, QString title, QString icon, QDateTime updatedAt)
    : m_type(std::move(type))
    , m_streamId(streamId)
    , m_parentId(parentId)
    , m_positionSec(positionSec)
    , m_durationSec(durationSec)
    , m_title(std::move(title))
    , m_icon(std::move(icon))
    , m_updatedAt(std::move(updatedAt))
{
}

double PlaybackProgress::fraction() const
{
    if (m_durationSec < 1)
        return 0.0;
    return std::clamp(double(m_positionSec) / double(m_durationSec), 0.0, 1.0);
}

bool PlaybackProgress::reprisePertinente() const
{
    if (m_positionSec < 30)
        return false;
    if (m_durationSec < 1)
        return true;
    return fraction() < 0.95;
}
