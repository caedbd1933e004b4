#include "screens/player/next_episode_countdown_state.h"

NextEpisodeCountdownState::NextEpisodeCountdownState(QObject *parent)
    : NextEpisodeCountdownState(TimerClock::system(), parent)
{
}

NextEpisodeCountdownState::NextEpisodeCountdownState(TimerClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer = m_clock.start(1000, true, [this] { tick(); });
}

NextEpisodeCountdownState::~NextEpisodeCountdownState()
{
    stopTimer();
}

void NextEpisodeCountdownState::tick()
{
    if (m_remaining > 1) {
        --m_remaining;
        emit remainingChanged();
        return;
    }
    lancer();
}

void NextEpisodeCountdownState::lancer()
{
    if (m_launched)
        return;
    m_launched = true;
    stopTimer();
    emit play();
}

void NextEpisodeCountdownState::cancelCountdown()
{
    // Too late once the next episode is on its way.
    if (m_launched)
        return;
    stopTimer();
    emit cancel();
}

void NextEpisodeCountdownState::stopTimer()
{
    m_clock.stop(std::exchange(m_timer, 0));
}
