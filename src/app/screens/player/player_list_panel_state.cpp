#include "screens/player/player_list_panel_state.h"

#include <algorithm>

PlayerListPanelState::PlayerListPanelState(QObject *parent)
    : PlayerListPanelState(TimerClock::system(), parent)
{
}

PlayerListPanelState::PlayerListPanelState(TimerClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

PlayerListPanelState::~PlayerListPanelState()
{
    stop();
}

void PlayerListPanelState::_rearmer()
{
    m_clock.stop(m_timer);
    m_timer = m_clock.start(kIdleMs, false, [this] {
        m_timer = 0;
        emit idle();
    });
}

void PlayerListPanelState::stop()
{
    m_clock.stop(m_timer);
    m_timer = 0;
}

double PlayerListPanelState::_controleur(int count, int currentRow, double viewportHeight)
{
    const double max = std::max(0.0, count * kRowHeight - viewportHeight);
    if (currentRow < 0)
        return 0;
    const double offset = currentRow * kRowHeight - (viewportHeight - kRowHeight) / 2;
    return std::clamp(offset, 0.0, max);
}
