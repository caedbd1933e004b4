#include "window_manager.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <cmath>
#include <optional>

namespace {

// Larger than any screen, small enough for Qt's integer geometry.
constexpr double kMaxExtent = 100000.0;

void replyValue(ZxReply *reply, const QCborValue &value = QCborValue(QCborValue::Null))
{
    const QByteArray bytes = value.toCbor();
    zx_reply_success(reply, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

void replyInvalid(ZxReply *reply, const char *message)
{
    zx_reply_error(reply, "invalid_arguments", message);
}

std::optional<double> number(const QCborMap &args, const char *key, double min, double max)
{
    const QCborValue value = args.value(QLatin1String(key));
    if (!value.isDouble() && !value.isInteger())
        return std::nullopt;
    const double n = value.toDouble();
    if (!std::isfinite(n) || n < min || n > max)
        return std::nullopt;
    return n;
}

std::optional<bool> boolean(const QCborMap &args, const char *key)
{
    const QCborValue value = args.value(QLatin1String(key));
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// Acts on the engine's window through Qt, which keeps sizes in logical
// pixels on every platform. It lives as long as the window it serves.
class WindowManager final : public QObject
{
public:
    WindowManager(ZxRegistrar *registrar, QWindow *view)
        : m_registrar(registrar)
        , m_view(view)
    {
        if (view) {
            setParent(view);
            view->installEventFilter(this);
        }
    }

    void handle(const QString &method, const QCborMap &args, ZxReply *reply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Close && m_preventClose && !m_destroying) {
            // Ignored, the close event leaves the window open; the module
            // decides what the request means.
            event->ignore();
            const QByteArray bytes = QCborValue(QCborMap{{QStringLiteral("eventName"), QStringLiteral("close")}}).toCbor();
            zx_registrar_send_event(m_registrar, kWindowManagerChannel, "onEvent",
                                    reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setState(Qt::WindowState state, bool on)
    {
        const Qt::WindowStates states = m_view->windowStates();
        const Qt::WindowStates wanted = on ? (states | state) : (states & ~Qt::WindowStates(state));
        if (wanted != states)
            m_view->setWindowStates(wanted);
    }

    ZxRegistrar *m_registrar;
    QPointer<QWindow> m_view;
    bool m_preventClose = false;
    bool m_destroying = false;
};

void WindowManager::handle(const QString &method, const QCborMap &args, ZxReply *reply)
{
    if (!m_view) {
        zx_reply_error(reply, "no_window", "the engine has no window");
        return;
    }
    QWindow *view = m_view;

    if (method == QLatin1String("ensureInitialized")) {
        replyValue(reply);
    } else if (method == QLatin1String("waitUntilReadyToShow")) {
        // The host creates the view before it registers the plug-ins; the
        // native window only needs to exist, not to be shown.
        if (!view->handle())
            view->create();
        replyValue(reply);
    } else if (method == QLatin1String("setTitleBarStyle")) {
        if (args.value(QStringLiteral("titleBarStyle")).toString() != QLatin1String("normal")) {
            zx_reply_not_implemented(reply);
            return;
        }
        // The system's own title bar and buttons: no frameless flag.
        if (view->flags() & Qt::FramelessWindowHint)
            view->setFlags(view->flags() & ~Qt::FramelessWindowHint);
        replyValue(reply);
    } else if (method == QLatin1String("isFullScreen")) {
        replyValue(reply, bool(view->windowStates() & Qt::WindowFullScreen));
    } else if (method == QLatin1String("isMaximized")) {
        replyValue(reply, bool(view->windowStates() & Qt::WindowMaximized));
    } else if (method == QLatin1String("isMinimized")) {
        replyValue(reply, bool(view->windowStates() & Qt::WindowMinimized));
    } else if (method == QLatin1String("setFullScreen")) {
        const auto on = boolean(args, "isFullScreen");
        if (!on)
            return replyInvalid(reply, "a boolean \"isFullScreen\" is required");
        setState(Qt::WindowFullScreen, *on);
        replyValue(reply);
    } else if (method == QLatin1String("unmaximize")) {
        setState(Qt::WindowMaximized, false);
        replyValue(reply);
    } else if (method == QLatin1String("restore")) {
        setState(Qt::WindowMinimized, false);
        replyValue(reply);
    } else if (method == QLatin1String("getBounds")) {
        const QRect frame = view->frameGeometry();
        replyValue(reply, QCborMap{{QStringLiteral("x"), frame.x()},
                                   {QStringLiteral("y"), frame.y()},
                                   {QStringLiteral("width"), frame.width()},
                                   {QStringLiteral("height"), frame.height()}});
    } else if (method == QLatin1String("setSize")) {
        const auto width = number(args, "width", 1, kMaxExtent);
        const auto height = number(args, "height", 1, kMaxExtent);
        if (!width || !height)
            return replyInvalid(reply, "\"width\" and \"height\" must be positive numbers");
        view->resize(int(std::lround(*width)), int(std::lround(*height)));
        replyValue(reply);
    } else if (method == QLatin1String("setPosition")) {
        const auto x = number(args, "x", -kMaxExtent, kMaxExtent);
        const auto y = number(args, "y", -kMaxExtent, kMaxExtent);
        if (!x || !y)
            return replyInvalid(reply, "\"x\" and \"y\" must be numbers");
        view->setFramePosition(QPoint(int(std::lround(*x)), int(std::lround(*y))));
        replyValue(reply);
    } else if (method == QLatin1String("setMinimumSize")) {
        const auto width = number(args, "width", 0, kMaxExtent);
        const auto height = number(args, "height", 0, kMaxExtent);
        if (!width || !height)
            return replyInvalid(reply, "\"width\" and \"height\" must be numbers");
        if (args.contains(QStringLiteral("devicePixelRatio")) && !number(args, "devicePixelRatio", 0.01, 100))
            return replyInvalid(reply, "\"devicePixelRatio\" must be a positive number");
        // Qt's sizes are device-independent already: the ratio, which a
        // backend working in physical pixels needs, changes nothing here.
        view->setMinimumSize(QSize(int(std::lround(*width)), int(std::lround(*height))));
        replyValue(reply);
    } else if (method == QLatin1String("setBackgroundColor")) {
        const auto argb = number(args, "argb", 0, 4294967295.0);
        if (!argb)
            return replyInvalid(reply, "\"argb\" must be a colour 0xAARRGGBB");
        if (!view->setProperty("color", QColor::fromRgba(QRgb(quint32(*argb))))) {
            zx_reply_not_implemented(reply);
            return;
        }
        replyValue(reply);
    } else if (method == QLatin1String("setTitle")) {
        const QCborValue title = args.value(QStringLiteral("title"));
        if (!title.isString())
            return replyInvalid(reply, "a text \"title\" is required");
        view->setTitle(title.toString());
        replyValue(reply);
    } else if (method == QLatin1String("show")) {
        setState(Qt::WindowMinimized, false);
        // The engine keeps a window it has mapped early fully transparent
        // until its first frame; shown means seen.
        view->setOpacity(1.0);
        view->show();
        view->raise();
        replyValue(reply);
    } else if (method == QLatin1String("focus")) {
        view->requestActivate();
        replyValue(reply);
    } else if (method == QLatin1String("setPreventClose")) {
        const auto on = boolean(args, "isPreventClose");
        if (!on)
            return replyInvalid(reply, "a boolean \"isPreventClose\" is required");
        m_preventClose = *on;
        replyValue(reply);
    } else if (method == QLatin1String("isPreventClose")) {
        replyValue(reply, m_preventClose);
    } else if (method == QLatin1String("close")) {
        replyValue(reply);
        view->close();
    } else if (method == QLatin1String("destroy")) {
        replyValue(reply);
        m_destroying = true;
        view->close();
    } else {
        zx_reply_not_implemented(reply);
    }
}

void handleMethod(void *userData, const char *method, const uint8_t *args, size_t argsSize, ZxReply *reply)
{
    const QCborMap map =
        args && argsSize > 0
            ? QCborValue::fromCbor(QByteArray(reinterpret_cast<const char *>(args), qsizetype(argsSize))).toMap()
            : QCborMap();
    static_cast<WindowManager *>(userData)->handle(QString::fromUtf8(method), map, reply);
}

} // namespace

void zuvexRegisterWindowManager(ZxRegistrar *registrar)
{
    // Owned by the window; without a window the object is kept for the
    // process and answers "no_window".
    auto *manager = new WindowManager(registrar, static_cast<QWindow *>(zx_registrar_view(registrar)));
    zx_registrar_set_method_handler(registrar, kWindowManagerChannel, &handleMethod, manager);
}
