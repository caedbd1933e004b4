#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The OK-key rules of a remote-control focus stop, apart from any view so
// they can be driven key by key. OK is Select, Enter or the keypad's Enter;
// every other key is left to the views around.
//
// Without a long-press action, OK acts on key-down and its repeats and
// key-up pass on. With one, a key-down starts the long-press delay: a key-up
// before it ends is a select, its end or the first key repeat while held is
// the long press (once), and the key-up after a long press runs nothing.
// Losing the focus while OK is held forgets the press.
class FocusKeyMachine : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDelaiAppuiLong = 500;
    // Qt names no game-controller buttons: these key codes, outside Qt's
    // own range, stand for them in the key events that a controller input
    // layer sends. Nothing on this build sends them yet.
    static constexpr int kGamepadStartKey = 0x01300001;
    static constexpr int kGamepadYKey = 0x01300002;
    static constexpr int kGamepadAKey = 0x01300003;

    explicit FocusKeyMachine(QObject *parent = nullptr);

    static bool estOk(int key);
    // The keys that open a tile's secondary action: the context-menu key
    // and the game controller's Start and Y buttons.
    static bool estMenu(int key);

    // Asked at each key: whether a long-press action exists right now.
    void setHasLongPress(std::function<bool()> hasLongPress);
    void setLongPressDelay(int milliseconds);

    // Each answers whether the key was handled here.
    bool keyPress(int key, bool autoRepeat);
    bool keyRelease(int key, bool autoRepeat);
    void focusLost();

    bool pressed() const { return m_pressed; }
    bool timerPending() const { return m_timer.isActive(); }

signals:
    void select();
    void longPress();
    void pressedChanged();

private:
    void setPressed(bool pressed);
    bool hasLongPress() const { return m_hasLongPress && m_hasLongPress(); }

    std::function<bool()> m_hasLongPress;
    QTimer m_timer;
    bool m_pressed = false;
};
