#include "frame/focus_traversal_group.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <optional>

namespace {

std::optional<FocusDirection> direction(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return FocusDirection::Up;
    case Qt::Key_Down:
        return FocusDirection::Down;
    case Qt::Key_Left:
        return FocusDirection::Left;
    case Qt::Key_Right:
        return FocusDirection::Right;
    default:
        return std::nullopt;
    }
}

std::optional<FocusDirection> direction(const QKeyEvent *event)
{
    // Plain arrows only (the keypad's count as plain).
    if (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return std::nullopt;
    return direction(event->key());
}

} // namespace

FocusTraversalGroup::FocusTraversalGroup(QQuickItem *parent)
    : QQuickItem(parent)
{
}

FocusTraversalGroup::~FocusTraversalGroup()
{
    watch(nullptr);
}

void FocusTraversalGroup::setStopAtEdges(bool stop)
{
    if (m_stopAtEdges == stop)
        return;
    m_stopAtEdges = stop;
    emit stopAtEdgesChanged();
}

void FocusTraversalGroup::focusAuCentre(QQuickItem *node)
{
    kPolitiqueFocus.focusAuCentre(node);
}

bool FocusTraversalGroup::focusFirst(QQuickItem *scope)
{
    return kPolitiqueFocus.first(scope);
}

void FocusTraversalGroup::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
}

void FocusTraversalGroup::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

// The arrows reach the group only when the focused control and the views
// between did not use them.
void FocusTraversalGroup::keyPressEvent(QKeyEvent *event)
{
    const auto to = direction(event);
    event->setAccepted(to && moveFocus(event->key()));
}

bool FocusTraversalGroup::moveFocus(int key)
{
    const auto to = direction(key);
    if (!to || !window())
        return false;
    const bool moved = kPolitiqueFocus.inDirection(this, window()->activeFocusItem(), *to);
    return moved || m_stopAtEdges;
}

// Qt's own Tab chain follows item order and acts at the focused item before
// the key climbs to any group: Tab is taken here first, for the group that
// holds the focus.
bool FocusTraversalGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress || !isVisible() || !isEnabled())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool backward = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backward && key->key() != Qt::Key_Tab)
        return false;
    QQuickItem *current = m_window->activeFocusItem();
    if (!current || !isAncestorOf(current))
        return false;
    // The innermost group holding the focus moves it.
    for (QQuickItem *p = current->parentItem(); p && p != this; p = p->parentItem()) {
        if (qobject_cast<FocusTraversalGroup *>(p))
            return false;
    }
    return kPolitiqueFocus.next(this, current, !backward);
}
