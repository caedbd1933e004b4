#include "platform/display_awake.h"

// The Windows side needs no Qt, so that it builds with the Windows tool chain
// alone.
#ifdef _WIN32
#include <windows.h>
#else
#include <QCoreApplication>
#include <QDebug>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>
#include <optional>
#endif

namespace platform {
namespace {

int g_held = 0;

#ifdef _WIN32

void apply(bool wanted)
{
    // The state belongs to the calling thread, which is always the interface
    // thread here; ES_CONTINUOUS alone clears it again.
    SetThreadExecutionState(wanted ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
}

#else

// The platform facilities' own logging category (only this one logs).
Q_LOGGING_CATEGORY(lcPlatform, "zuvex.platform")

// The freedesktop screen-saver inhibition. Calls are asynchronous so that a
// slow or absent service never holds up the interface; the wanted state is
// reconciled whenever a reply comes back.
class ScreenSaverInhibitor : public QObject
{
public:
    using QObject::QObject;

    void setWanted(bool wanted)
    {
        if (!wanted)
            m_failed = false; // the next playback tries again
        m_wanted = wanted;
        reconcile();
    }

private:
    void reconcile()
    {
        if (m_pending)
            return;
        if (m_wanted && !m_cookie && !m_failed)
            inhibit();
        else if (!m_wanted && m_cookie)
            uninhibit();
    }

    void inhibit()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_failed = true;
            logOnce(QStringLiteral("pas de bus de session"));
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("Lecture vidéo");
        m_pending = true;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            m_pending = false;
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                m_failed = true;
                logOnce(reply.error().message());
            } else {
                m_cookie = reply.value();
            }
            reconcile();
        });
    }

    void uninhibit()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"));
        call << *m_cookie;
        m_cookie.reset();
        // Nothing waits for the answer: the cookie is spent either way, and
        // the service drops it with our connection anyway.
        QDBusConnection::sessionBus().asyncCall(call);
    }

    void logOnce(const QString &reason)
    {
        if (m_logged)
            return;
        m_logged = true;
        qCInfo(lcPlatform).noquote() << "DisplayAwake: veille de l'écran non bloquée (" + reason + ")";
    }

    bool m_wanted = false;
    bool m_pending = false;
    bool m_failed = false;
    bool m_logged = false;
    std::optional<uint> m_cookie;
};

void apply(bool wanted)
{
    static QPointer<ScreenSaverInhibitor> inhibitor;
    if (!inhibitor) {
        if (!wanted || !QCoreApplication::instance())
            return;
        inhibitor = new ScreenSaverInhibitor(QCoreApplication::instance());
    }
    inhibitor->setWanted(wanted);
}

#endif

} // namespace

DisplayAwakeLock::~DisplayAwakeLock()
{
    setHeld(false);
}

void DisplayAwakeLock::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    g_held += held ? 1 : -1;
    if (held && g_held == 1)
        apply(true);
    else if (!held && g_held == 0)
        apply(false);
}

int DisplayAwakeLock::heldCount()
{
    return g_held;
}

} // namespace platform
