#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the mouse itself moved a moment ago. Qt also reports a hover when
// an item appears or moves under a pointer that stays still (a grid that
// opens, a row that scrolls): on a TV the pointer rests wherever it was left,
// and such a hover must not take the focus from the remote. Only the window
// system's own mouse moves count.
class PointerMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Made at start-up, before any hover: it watches from then on.
    static PointerMotion *instance();
    static PointerMotion *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // A mouse move is being delivered to a window: the hover that it causes
    // comes within that same event. The hovers Qt sends for items moving
    // under a still pointer come with a later frame, after the move's event
    // is over, however soon that frame is drawn.
    Q_INVOKABLE bool justMoved() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PointerMotion();

    bool m_moving = false;
};
