#include "frame/platform_back.h"

#include "frame/focus_policy.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

PlatformBack::PlatformBack(QQuickItem *parent)
    : QQuickItem(parent)
{
}

PlatformBack::~PlatformBack()
{
    watch(nullptr);
}

void PlatformBack::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
}

void PlatformBack::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_backInProgress = false;
    if (m_window)
        m_window->installEventFilter(this);
}

void PlatformBack::sendBack(QEvent::Type type, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    if (!m_window)
        return;
    QKeyEvent backEvent(type, Qt::Key_Back, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(m_window, &backEvent);
}

// The dialog, sheet or menu that holds the focus, if any: the popup whose
// item the focus lies in.
QObject *PlatformBack::openPopup() const
{
    for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem")) {
            QObject *popup = item->parent();
            return popup && popup->inherits("QQuickPopup") ? popup : nullptr;
        }
    }
    return nullptr;
}

bool PlatformBack::closePopup(bool autoRepeat)
{
    QObject *popup = openPopup();
    if (!popup)
        return false;
    // A held Back closes one popup, not one per repeat.
    if (autoRepeat)
        return true;
    // As Escape does there: a dialog rejects, another popup closes; one that
    // Escape leaves open stays open.
    constexpr int kCloseOnEscape = 0x10;
    if (popup->property("closePolicy").toInt() & kCloseOnEscape)
        QMetaObject::invokeMethod(popup, popup->inherits("QQuickDialog") ? "reject" : "close");
    return true;
}

bool PlatformBack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Back over a dialog, a sheet or a menu closes it before anything
        // else hears the key.
        if (key->key() == Qt::Key_Back)
            return event->type() == QEvent::KeyPress && closePopup(key->isAutoRepeat());
        if (key->key() != Qt::Key_Backspace)
            return false;
        const bool press = event->type() == QEvent::KeyPress;
        if (press && !key->isAutoRepeat())
            m_backInProgress = !FocusPolicy::isTextField(m_window->activeFocusItem());
        if (!m_backInProgress)
            return false;
        if (!press && !key->isAutoRepeat())
            m_backInProgress = false;
        sendBack(event->type(), key->modifiers(), key->isAutoRepeat());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::BackButton)
            return false;
        // The press raises Back; the release and a double click's second
        // press go nowhere, so no view hears a button it does not know.
        if (event->type() == QEvent::MouseButtonPress) {
            sendBack(QEvent::KeyPress, mouse->modifiers(), false);
            sendBack(QEvent::KeyRelease, mouse->modifiers(), false);
        }
        return true;
    }
    default:
        return false;
    }
}
