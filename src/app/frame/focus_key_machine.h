#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

// The OK-key rules of a remote-control focus stop, apart from any view so
// they can be driven key by key. OK is Select, Enter or the keypad's Enter;
// every other key is left to the views around.
//
// Without a long-press action, OK acts on key-down and its repeats and
// key-up pass on. With one, a key-down starts the long-press delay: a key-up
// before it ends is a select, its end or the first key repeat while held is
// the long press (once), and the key-up after a long press runs nothing.
// Losing the focus while OK is held forgets the press.
//
// A long press uses up the rest of its key: what the long press opened (a
// menu that takes the focus) must not hear the key's repeats or its release.
// `HeldKeyGuard` drops them for every window of the application.
class FocusKeyMachine : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLongPressDelay = 500;
    // Qt names no game-controller buttons: these key codes, outside Qt's
    // own range, stand for them in the key events that a controller input
    // layer sends. Nothing on this build sends them yet.
    static constexpr int kGamepadStartKey = 0x01300001;
    static constexpr int kGamepadYKey = 0x01300002;
    static constexpr int kGamepadAKey = 0x01300003;

    explicit FocusKeyMachine(QObject *parent = nullptr);

    static bool isOk(int key);
    // The keys that open a tile's secondary action: the context-menu key
    // and the game controller's Start and Y buttons.
    static bool isMenu(int key);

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

    void runLongPress();

    std::function<bool()> m_hasLongPress;
    QTimer m_timer;
    bool m_pressed = false;
    int m_key = 0;
};

// Drops, before any window sees them, the events of a key held down after
// its long press: the repeats, the releases, and the presses that come with
// a release at the same moment (the window system's own repeats when they
// are not marked as such). A press at another moment is a new press: it
// ends the hold and goes through.
class HeldKeyGuard : public QObject
{
    Q_OBJECT

public:
    static HeldKeyGuard &instance();
    void hold(int key, FocusKeyMachine *machine);
    int heldKey() const { return m_key; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeldKeyGuard() = default;

    int m_key = 0;
    QPointer<FocusKeyMachine> m_machine;
    // The moment of the last release dropped; a press at that very moment
    // is its repeat.
    std::optional<quint64> m_releasedAt;
};
