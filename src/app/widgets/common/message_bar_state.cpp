/*
 * Shows short messages one at a time: a bar is displayed at once when none is up, otherwise it
 * waits in a first-in, first-out queue. The shown bar ends through close(), reached from the
 * single-shot timer, the view or triggerAction(), and showNext() then displays the next one or
 * announces that none is left. A persistent bar starts no timer, so it stays until it is closed,
 * acted on or replaced.
 */
#include "widgets/common/message_bar_state.h"

MessageBarState::MessageBarState(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBarState::close);
}

QString MessageBarState::shownText() const
{
    return m_current ? m_current->text : QString();
}

QString MessageBarState::shownAction() const
{
    return m_current ? m_current->action : QString();
}

QString MessageBarState::shownTone() const
{
    return m_current ? m_current->tone : QString();
}

void MessageBarState::setDurationMs(int ms)
{
    if (ms == m_durationMs)
        return;
    // A countdown already running keeps its length; the new one counts from the next display().
    m_durationMs = ms;
    emit durationMsChanged();
}

MessageBarState::Bar MessageBarState::makeBar(const QString &text, const QVariantMap &options)
{
    Bar bar;
    bar.id = m_nextId++;
    bar.text = text;
    const QString tone = options.value(QStringLiteral("tone")).toString();
    // Any other tone, or none, becomes neutral, so a bar carries one of two values.
    bar.tone = tone == QLatin1String("error") ? tone : QStringLiteral("neutral");
    bar.action = options.value(QStringLiteral("action")).toString();
    bar.persistent = options.value(QStringLiteral("persistent")).toBool();
    return bar;
}

int MessageBarState::show(const QString &text, const QVariantMap &options)
{
    Bar bar = makeBar(text, options);
    const int id = bar.id;
    if (!m_current) {
        display(std::move(bar));
    } else {
        m_queue.push_back(std::move(bar));
        emit waitingChanged();
    }
    return id;
}

int MessageBarState::replace(const QString &text, const QVariantMap &options)
{
    Bar bar = makeBar(text, options);
    const int id = bar.id;
    // The queue is left alone: bars already waiting follow this one.
    display(std::move(bar));
    return id;
}

void MessageBarState::close()
{
    if (!m_current)
        return;
    m_timer.stop();
    m_current.reset();
    showNext();
}

void MessageBarState::triggerAction()
{
    if (!m_current || m_current->action.isEmpty())
        return;
    // Read before close(), which empties m_current or puts the next bar there.
    const int id = m_current->id;
    // Closed first: the action may well show a bar of its own.
    close();
    emit actionTriggered(id);
}

void MessageBarState::display(Bar bar)
{
    m_timer.stop();
    const bool persistent = bar.persistent;
    m_current = std::move(bar);
    if (!persistent)
        m_timer.start(m_durationMs);
    emit currentChanged();
}

void MessageBarState::showNext()
{
    if (m_queue.empty()) {
        emit currentChanged();
        return;
    }
    Bar bar = std::move(m_queue.front());
    m_queue.pop_front();
    emit waitingChanged();
    display(std::move(bar));
}
