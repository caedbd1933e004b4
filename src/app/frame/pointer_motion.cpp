#include "frame/pointer_motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QWindow>

namespace {

constexpr qint64 kMoveMs = 100;

} // namespace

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
    return m_sinceMove.isValid() && m_sinceMove.elapsed() <= kMoveMs;
}

bool PointerMotion::eventFilter(QObject *watched, QEvent *event)
{
    // The scene's own hover after a frame goes straight to the items, not
    // through the application: what arrives here was sent to a window.
    if (event->type() == QEvent::MouseMove && watched->isWindowType())
        m_sinceMove.start();
    return false;
}
