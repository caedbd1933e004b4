#pragma once

#include "core/timer_clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The list panel's own rules: it closes after 5 s without activity (keys
// from its rows, pointer presses, drags and the wheel re-arm it; hovering
// does not), and it opens scrolled so that the entry that plays stands in
// the middle.
class PlayerListPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int kIdleMs = 5000;
    static constexpr double kRowHeight = 68;

    explicit PlayerListPanelState(QObject *parent = nullptr);
    explicit PlayerListPanelState(TimerClock &clock, QObject *parent = nullptr);
    ~PlayerListPanelState() override;

    // Starts (or restarts) the 5 s.
    Q_INVOKABLE void _rearmer();
    // Stops the count; the panel goes.
    Q_INVOKABLE void stop();

    // The initial scroll offset for `count` rows, the playing one at row
    // `currentRow` (-1: none), in a list `viewportHeight` high.
    Q_INVOKABLE static double _controleur(int count, int currentRow, double viewportHeight);

signals:
    // The idle time ran out: the player closes the panel.
    void idle();

private:
    TimerClock &m_clock;
    TimerClock::TimerId m_timer = 0;
};
