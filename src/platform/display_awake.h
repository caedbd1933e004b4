#pragma once

namespace platform {

// Keeps the display from dimming, blanking or going to sleep while at least
// one lock is held anywhere in the process: the screen-saver inhibition of
// the session bus on Linux, the thread execution state on Windows. A system
// that offers neither only loses the inhibition; nothing fails. Interface
// thread only.
class DisplayAwakeLock
{
public:
    DisplayAwakeLock() = default;
    ~DisplayAwakeLock();
    DisplayAwakeLock(const DisplayAwakeLock &) = delete;
    DisplayAwakeLock &operator=(const DisplayAwakeLock &) = delete;

    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    // Locks held in the whole process.
    static int heldCount();

private:
    bool m_held = false;
};

} // namespace platform
