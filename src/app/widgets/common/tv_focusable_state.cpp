#include "widgets/common/tv_focusable_state.h"

#include "frame/focus_policy.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickWindow>

TvFocusableState::TvFocusableState(QQuickItem *parent)
    : QQuickItem(parent)
    , m_ownNode(new FocusNode(this))
{
    setFlag(ItemIsFocusScope);
    // The focus policy moves between the items that take part in focus
    // traversal; the policy, not Qt's item-order chain, handles Tab.
    setActiveFocusOnTab(true);
    useNode(m_ownNode);
    connect(&m_keys, &FocusKeyMachine::select, this, &TvFocusableState::select);
    connect(&m_keys, &FocusKeyMachine::longPress, this, &TvFocusableState::longPress);
    connect(&m_keys, &FocusKeyMachine::pressedChanged, this, &TvFocusableState::pressedChanged);
    m_keys.setHasLongPress([this] { return hasLongPress(); });
}

TvFocusableState::~TvFocusableState()
{
    if (m_node)
        m_node->detach(this);
}

void TvFocusableState::setFocusNode(FocusNode *node)
{
    useNode(node ? node : m_ownNode);
}

void TvFocusableState::useNode(FocusNode *node)
{
    if (m_node == node)
        return;
    if (m_node)
        m_node->detach(this);
    m_node = node;
    m_node->attach(this);
    emit focusNodeChanged();
}

void TvFocusableState::setAutofocus(bool autofocus)
{
    if (m_autofocus == autofocus)
        return;
    m_autofocus = autofocus;
    emit autofocusChanged();
    scheduleAutofocus();
}

bool TvFocusableState::hasLongPress() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TvFocusableState::longPress);
    return m_longPressEnabled && isSignalConnected(signal);
}

void TvFocusableState::setLongPressEnabled(bool enabled)
{
    if (m_longPressEnabled == enabled)
        return;
    m_longPressEnabled = enabled;
    // A key held down when the action goes decides as the element is now.
    m_keys.focusLost();
    emit longPressEnabledChanged();
    emit hasLongPressChanged();
}

void TvFocusableState::componentComplete()
{
    QQuickItem::componentComplete();
    // QML handlers are connected by now.
    emit hasLongPressChanged();
    scheduleAutofocus();
}

void TvFocusableState::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    switch (change) {
    case ItemActiveFocusHasChanged:
        focusChanged();
        break;
    case ItemSceneChange:
    case ItemVisibleHasChanged:
        scheduleAutofocus();
        break;
    default:
        break;
    }
}

void TvFocusableState::keyPressEvent(QKeyEvent *event)
{
    event->setAccepted(m_keys.keyPress(event->key(), event->isAutoRepeat()));
}

void TvFocusableState::keyReleaseEvent(QKeyEvent *event)
{
    event->setAccepted(m_keys.keyRelease(event->key(), event->isAutoRepeat()));
}

void TvFocusableState::focusChanged()
{
    const bool focus = hasActiveFocus();
    if (!focus)
        m_keys.focusLost();
    if (m_focused == focus)
        return;
    m_focused = focus;
    emit focusedChanged();
}

void TvFocusableState::scheduleAutofocus()
{
    if (!m_autofocus || m_autofocusDone || !isComponentComplete() || !window() || !isVisible())
        return;
    // Once the whole view is built: the first stop asking wins.
    QMetaObject::invokeMethod(this, &TvFocusableState::applyAutofocus, Qt::QueuedConnection);
}

namespace {

// `item` lies in no page of a stack but the one on top: a page sliding away
// after Back still shows while the page beneath already has the focus.
bool onTopPages(const QQuickItem *item)
{
    const QQuickItem *page = item;
    for (const QQuickItem *view = item->parentItem(); view; page = view, view = view->parentItem()) {
        if (!view->inherits("QQuickStackView"))
            continue;
        const auto *current = view->property("currentItem").value<QQuickItem *>();
        if (current && current != page && !current->isAncestorOf(page))
            return false;
    }
    return true;
}

// `item` lies in an area that keeps the focus from the stops that ask for
// it (its `holdsFocus` is set: the TV home's sidebar).
bool inFocusHolder(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->property("holdsFocus").toBool())
            return true;
    }
    return false;
}

} // namespace

void TvFocusableState::applyAutofocus()
{
    // A stop of a page going away would take the focus with it.
    if (!m_autofocus || m_autofocusDone || !window() || !isVisible() || !onTopPages(this))
        return;
    m_autofocusDone = true;
    QQuickItem *scope = parentItem();
    while (scope && !(scope->flags() & ItemIsFocusScope))
        scope = scope->parentItem();
    const QQuickItem *current = window()->activeFocusItem();
    // A text field the user types in keeps the focus wherever it is: lists
    // its text rebuilds would otherwise take it between two letters. So
    // does the TV home's sidebar: a section asks for the focus when it is
    // first shown or loaded, not to pull the user out of the sidebar.
    const bool otherStopHasIt = current && current != this && current->activeFocusOnTab() && current->isVisible() &&
                                (!scope || scope->isAncestorOf(current) || FocusPolicy::isTextField(current) ||
                                 (inFocusHolder(current) && !inFocusHolder(this)));
    if (!otherStopHasIt)
        forceActiveFocus(Qt::OtherFocusReason);
}
