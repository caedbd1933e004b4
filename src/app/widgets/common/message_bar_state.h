#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <optional>

// The message strip at the bottom of a touch page: one bar at a time, the
// others waiting in line. A bar either closes by itself after a few seconds
// or, when it carries something the user may still want to act on (an
// undo), stays until its action is pressed or it is swiped away.
class MessageBarState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY currentChanged)
    Q_PROPERTY(QString shownAction READ shownAction NOTIFY currentChanged)
    Q_PROPERTY(QString shownTone READ shownTone NOTIFY currentChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY durationMsChanged)

public:
    static constexpr int kDefaultDurationMs = 4000;

    explicit MessageBarState(QObject *parent = nullptr);

    bool showing() const { return m_current.has_value(); }
    QString shownText() const;
    QString shownAction() const;
    QString shownTone() const;
    int waiting() const { return int(m_queue.size()); }
    int durationMs() const { return m_durationMs; }
    void setDurationMs(int ms);

    // Options: "tone" ("error" or "neutral", the default), "action" (the
    // label of the bar's one action, none when empty) and "persistent"
    // (the bar waits for its action or a swipe). Both answer the bar's id.
    // `show` lines the bar up behind the one showing.
    Q_INVOKABLE int show(const QString &text, const QVariantMap &options = {});
    // `replace` closes the bar showing and shows this one at once.
    Q_INVOKABLE int replace(const QString &text, const QVariantMap &options = {});
    // The bar showing goes (a swipe, or its time ran out); the next shows.
    Q_INVOKABLE void close();
    // The user pressed the action of the bar showing.
    Q_INVOKABLE void triggerAction();

signals:
    void currentChanged();
    void waitingChanged();
    void durationMsChanged();
    void actionTriggered(int id);

private:
    struct Bar
    {
        int id = 0;
        QString text;
        QString tone;
        QString action;
        bool persistent = false;
    };

    Bar makeBar(const QString &text, const QVariantMap &options);
    void display(Bar bar);
    void showNext();

    std::optional<Bar> m_current;
    std::deque<Bar> m_queue;
    QTimer m_timer;
    int m_durationMs = kDefaultDurationMs;
    int m_nextId = 1;
};
