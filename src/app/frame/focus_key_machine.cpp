#include "frame/focus_key_machine.h"

FocusKeyMachine::FocusKeyMachine(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelaiAppuiLong);
    // The timer belongs to this object: once the element (and this machine)
    // is gone, it cannot fire.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_pressed)
            emit longPress();
    });
}

bool FocusKeyMachine::estOk(int key)
{
    // Qt names the main Enter key Return and the keypad's Enter Enter.
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FocusKeyMachine::estMenu(int key)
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
    if (!estOk(key))
        return false;
    if (!hasLongPress()) {
        if (autoRepeat)
            return false;
        emit select();
        return true;
    }
    if (!autoRepeat) {
        setPressed(true);
        m_timer.start();
        return true;
    }
    if (!m_pressed)
        return false;
    if (m_timer.isActive()) {
        m_timer.stop();
        emit longPress();
    }
    return true;
}

bool FocusKeyMachine::keyRelease(int key, bool autoRepeat)
{
    // Only a key-down with a long-press action sets the press.
    if (!estOk(key) || !m_pressed)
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

void FocusKeyMachine::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}
