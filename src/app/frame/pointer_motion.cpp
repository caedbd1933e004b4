#include "frame/pointer_motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QWindow>

PointerMotion::PointerMotion()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

PointerMotion *PointerMotion::instance()
{
    static PointerMotion *const object = new PointerMotion;
    return object;
}

PointerMotion *PointerMotion::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool PointerMotion::justMoved() const
{
    return m_moving;
}

bool PointerMotion::eventFilter(QObject *watched, QEvent *event)
{
    // The scene's own hover after a frame goes straight to the items, not
    // through the application: what arrives here was sent to a window. The
    // move ends once its event has been delivered: the call queued here runs
    // when the event loop turns again, before the timer of the next frame.
    // A move while one is under way is the same move: its end is queued.
    if (event->type() == QEvent::MouseMove && watched->isWindowType() && !m_moving) {
        m_moving = true;
        QMetaObject::invokeMethod(this, [this] { m_moving = false; }, Qt::QueuedConnection);
    }
    return false;
}
