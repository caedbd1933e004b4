#pragma once

#include "frame/focus_policy.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Puts the items inside it under the focus policy: the arrow keys that no
// focused control has used move to the nearest stop in their direction, Tab
// and Shift+Tab go through the stops in reading order, and every such move
// centres the new stop in its scrolling areas.
class FocusTraversalGroup : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // An arrow with no stop beyond the edge keeps the focus here instead of
    // going on to the groups around this one.
    Q_PROPERTY(bool stopAtEdges READ stopAtEdges WRITE setStopAtEdges NOTIFY stopAtEdgesChanged)

public:
    explicit FocusTraversalGroup(QQuickItem *parent = nullptr);
    ~FocusTraversalGroup() override;

    bool stopAtEdges() const { return m_stopAtEdges; }
    void setStopAtEdges(bool stop);

    // For views that move the focus themselves.
    Q_INVOKABLE void focusAuCentre(QQuickItem *node);
    // Focuses the first stop of `scope` in reading order; false when it
    // has none.
    Q_INVOKABLE bool focusFirst(QQuickItem *scope);
    // For views that keep an arrow from a control of their own that would
    // misuse it: moves the focus as that arrow reaching this group does.
    // True when the group used it (moved, or stops at its edges).
    Q_INVOKABLE bool moveFocus(int key);

signals:
    void stopAtEdgesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickWindow> m_window;
    bool m_stopAtEdges = false;
};
