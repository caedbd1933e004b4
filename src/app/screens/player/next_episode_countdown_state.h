#pragma once

#include "core/timer_clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The count of the next-episode card: 10, 9, ... 1 once a second, then the
// next episode starts. Play and the end of the count both go through
// `lancer`, so the next episode starts once at most; `cancelCountdown` stops the
// count. The count runs from creation until the card goes.
class NextEpisodeCountdownState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)
    // remaining / 10, for the card's bar.
    Q_PROPERTY(double progress READ progress NOTIFY remainingChanged)

public:
    static constexpr int kSeconds = 10;

    explicit NextEpisodeCountdownState(QObject *parent = nullptr);
    NextEpisodeCountdownState(TimerClock &clock, QObject *parent = nullptr);
    ~NextEpisodeCountdownState() override;

    int remaining() const { return m_remaining; }
    double progress() const { return double(m_remaining) / kSeconds; }
    bool launched() const { return m_launched; }

    // Starts the next episode, unless that was done already.
    Q_INVOKABLE void lancer();
    // Stops the count and drops the card; nothing once `lancer` ran.
    Q_INVOKABLE void cancelCountdown();

signals:
    void remainingChanged();
    void play();
    void cancel();

private:
    void tick();
    void stopTimer();

    TimerClock &m_clock;
    TimerClock::TimerId m_timer = 0;
    int m_remaining = kSeconds;
    bool m_launched = false;
};
