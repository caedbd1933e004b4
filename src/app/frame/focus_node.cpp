/*
 * Mirrors one element's active focus into a cached flag: attaching, detaching, focus changes and
 * the element's destruction all end in refresh, which signals only when the flag flips.
 */
#include "frame/focus_node.h"

#include <QQuickItem>

FocusNode::FocusNode(QObject *parent)
    : QObject(parent)
{
}

void FocusNode::setDebugLabel(const QString &label)
{
    if (m_debugLabel == label)
        return;
    m_debugLabel = label;
    emit debugLabelChanged();
}

void FocusNode::attach(QQuickItem *item)
{
    if (m_item == item)
        return;
    // Without this, the former element's destruction would still announce an item change.
    disconnect(m_focusConnection);
    disconnect(m_destroyedConnection);
    m_item = item;
    if (item) {
        m_focusConnection = connect(item, &QQuickItem::activeFocusChanged, this, &FocusNode::refresh);
        // The pointer is already cleared when the element goes.
        m_destroyedConnection = connect(item, &QObject::destroyed, this, [this] {
            disconnect(m_focusConnection);
            disconnect(m_destroyedConnection);
            emit itemChanged();
            refresh();
        });
    }
    emit itemChanged();
    refresh();
}

void FocusNode::detach(QQuickItem *item)
{
    // A late call from an element already replaced stops here, leaving its successor attached.
    if (m_item != item && m_item)
        return;
    disconnect(m_focusConnection);
    disconnect(m_destroyedConnection);
    const bool had = m_item != nullptr;
    m_item = nullptr;
    if (had)
        emit itemChanged();
    refresh();
}

void FocusNode::requestFocus()
{
    // The cached flag is not set here; it follows through activeFocusChanged.
    if (m_item)
        m_item->forceActiveFocus(Qt::OtherFocusReason);
}

void FocusNode::refresh()
{
    // No element counts as unfocused, so losing a focused one signals once.
    const bool focus = m_item && m_item->hasActiveFocus();
    if (focus == m_hasFocus)
        return;
    m_hasFocus = focus;
    emit hasFocusChanged();
}
