#include "frame/focus_key_machine.h"

#include <QCoreApplication>
#include <QKeyEvent>

FocusKeyMachine::FocusKeyMachine(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kLongPressDelay);
    // The timer belongs to this object: once the element (and this machine)
    // is gone, it cannot fire.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_pressed)
            runLongPress();
    });
}

bool FocusKeyMachine::isOk(int key)
{
    // Qt names the main Enter key Return and the keypad's Enter Enter.
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FocusKeyMachine::isMenu(int key)
{
    return key == Qt::Key_Menu || key == kGamepadStartKey || key == kGamepadYKey;
}

void FocusKeyMachine::setHasLongPress(std::function<bool()> hasLongPress)
{
    m_hasLongPress = std::move(hasLongPress);
}

void FocusKeyMachine::setLongPressDelay(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

bool FocusKeyMachine::keyPress(int key, bool autoRepeat)
{
    if (!isOk(key))
        return false;
    if (!hasLongPress()) {
        if (autoRepeat)
            return false;
        emit select();
        return true;
    }
    if (!autoRepeat) {
        m_key = key;
        setPressed(true);
        m_timer.start();
        return true;
    }
    if (!m_pressed)
        return false;
    if (m_timer.isActive()) {
        m_timer.stop();
        runLongPress();
    }
    return true;
}

bool FocusKeyMachine::keyRelease(int key, bool autoRepeat)
{
    // Only a key-down with a long-press action sets the press.
    if (!isOk(key) || !m_pressed)
        return false;
    // Some platforms pair every repeat with a release: the key is still held.
    if (autoRepeat)
        return true;
    const bool court = m_timer.isActive();
    m_timer.stop();
    setPressed(false);
    if (court)
        emit select();
    return true;
}

void FocusKeyMachine::focusLost()
{
    m_timer.stop();
    setPressed(false);
}

void FocusKeyMachine::runLongPress()
{
    // The rest of the key is the guard's: its repeats and its release reach
    // no one, here or wherever the long press moved the focus.
    HeldKeyGuard::instance().hold(m_key, this);
    emit longPress();
}

void FocusKeyMachine::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

HeldKeyGuard &HeldKeyGuard::instance()
{
    // Lives as long as the application; filters only while a key is held.
    static HeldKeyGuard *guard = new HeldKeyGuard;
    return *guard;
}

void HeldKeyGuard::hold(int key, FocusKeyMachine *machine)
{
    m_machine = machine;
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    if (m_key == 0)
        app->installEventFilter(this);
    m_key = key;
    m_releasedAt.reset();
}

bool HeldKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!watched->isWindowType() || (!press && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != m_key)
        return false;
    if (press && !key->isAutoRepeat() && !(m_releasedAt && *m_releasedAt == key->timestamp())) {
        // A new press: the key was let go (its release may have gone to
        // another application).
        m_key = 0;
        m_releasedAt.reset();
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }
    if (!press && !key->isAutoRepeat()) {
        m_releasedAt = key->timestamp();
        // The element that long-pressed, if it still listens, ends its press
        // without acting.
        if (m_machine)
            m_machine->keyRelease(m_key, false);
    }
    return true;
}
