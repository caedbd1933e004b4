#include "engine_private.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QMetaObject>
#include <QSGRendererInterface>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <vector>

#if defined(_WIN32)
#include <QCloseEvent>
#include <QWindow>

#include <windows.h>
#endif

struct ZxEngine
{
    // QGuiApplication keeps references to argc and argv for its whole life.
    int argc = 1;
    std::vector<std::string> argStorage;
    std::vector<char *> argv;
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<zuvex::engine::EngineHost> host;
    ZxFrameCallback frameCallback = nullptr;
    void *frameUserData = nullptr;
    QMetaObject::Connection frameConnection;
#if defined(_WIN32)
    // The host's top-level window, as Qt's parent of the view.
    void *hostWindow = nullptr;
    std::unique_ptr<QWindow> hostWindowHandle;
#endif
};

namespace zuvex::engine {
namespace {

// Replies and events reach the module on the interface thread and never
// re-enter the caller, whichever thread the plug-in answered on.
void postToInterfaceThread(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

QCborValue decodeArgs(const uint8_t *data, size_t size)
{
    if (!data || size == 0)
        return QCborValue(QCborValue::Null);
    return QCborValue::fromCbor(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

} // namespace

EngineHost::EngineHost(QString dataPath)
    : m_dataPath(std::move(dataPath))
    , m_qml(std::make_unique<QQmlEngine>())
    , m_window(std::make_unique<QQuickWindow>())
{
    m_window->setTitle(QStringLiteral("IPTV ZUVEX"));
    m_window->setColor(QColor(0x0b, 0x0d, 0x12));
}

EngineHost::~EngineHost()
{
    // The module's items live in the window and use the QML engine: the
    // window goes first.
    m_window.reset();
    m_qml.reset();
}

void EngineHost::invokeMethod(const QString &channel, const QString &method, const QCborValue &args,
                              std::function<void(const ChannelResult &)> reply)
{
    auto *r = new ZxReply;
    r->deliver = [reply = std::move(reply)](const ChannelResult &result) {
        postToInterfaceThread([reply, result] { reply(result); });
    };
    const auto it = m_channels.constFind(channel);
    if (it == m_channels.cend() || !it->handler) {
        zx_reply_not_implemented(r);
        return;
    }
    const QByteArray encoded = args.toCbor();
    const QByteArray methodName = method.toUtf8();
    it->handler(it->userData, methodName.constData(), reinterpret_cast<const uint8_t *>(encoded.constData()),
                size_t(encoded.size()), r);
}

void EngineHost::setEventHandler(const QString &channel,
                                 std::function<void(const QString &, const QCborValue &)> handler)
{
    if (handler)
        m_eventHandlers.insert(channel, std::move(handler));
    else
        m_eventHandlers.remove(channel);
}

void EngineHost::setMethodHandler(const QString &channel, ZxMethodHandler handler, void *userData)
{
    if (handler)
        m_channels.insert(channel, ChannelEntry{handler, userData});
    else
        m_channels.remove(channel);
}

void EngineHost::sendEvent(const QString &channel, const QString &method, const QCborValue &args)
{
    postToInterfaceThread([this, channel, method, args] {
        const auto it = m_eventHandlers.constFind(channel);
        if (it != m_eventHandlers.cend())
            (*it)(method, args);
    });
}

ZxRegistrar *EngineHost::registrar(ZxEngine *engine, const char *pluginName)
{
    auto &slot = m_registrars[pluginName ? pluginName : ""];
    if (!slot) {
        slot = std::make_unique<ZxRegistrar>();
        slot->engine = engine;
        slot->pluginName = pluginName ? pluginName : "";
    }
    return slot.get();
}

} // namespace zuvex::engine

using zuvex::engine::EngineHost;

extern "C" {

ZxEngine *zx_engine_create(const ZxEngineProject *project)
{
    if (!project || !project->module_path) {
        std::fprintf(stderr, "zuvex engine: no application module given\n");
        return nullptr;
    }
    if (QCoreApplication::instance()) {
        std::fprintf(stderr, "zuvex engine: an engine already runs in this process\n");
        return nullptr;
    }

    auto engine = std::make_unique<ZxEngine>();
    engine->argStorage.emplace_back("zuvex_iptv");
    for (int i = 0; i < project->argc; ++i)
        engine->argStorage.emplace_back(project->argv[i] ? project->argv[i] : "");
    for (auto &s : engine->argStorage)
        engine->argv.push_back(s.data());
    engine->argv.push_back(nullptr);
    engine->argc = int(engine->argStorage.size());

    // libmpv renders through OpenGL into the scene graph; the choice must be
    // made before the application object exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    engine->app = std::make_unique<QGuiApplication>(engine->argc, engine->argv.data());
    // Qt sets the C locale from the environment; number formatting that reaches
    // native libraries (mpv) must not depend on it.
    std::setlocale(LC_NUMERIC, "C");

    const QString modulePath = QString::fromUtf8(project->module_path);
    const QFileInfo moduleInfo(modulePath);
    if (!moduleInfo.exists()) {
        std::fprintf(stderr, "zuvex engine: application module not found: %s\n", project->module_path);
        return nullptr;
    }
    QLibrary module(moduleInfo.absoluteFilePath());
    if (!module.load()) {
        std::fprintf(stderr, "zuvex engine: cannot load the application module: %s\n",
                     qUtf8Printable(module.errorString()));
        return nullptr;
    }
    const QByteArray entryName = (project->entrypoint && *project->entrypoint)
                                     ? QByteArray(project->entrypoint)
                                     : QByteArray(ZUVEX_MODULE_ENTRY);
    auto entry = reinterpret_cast<ZxModuleMain>(module.resolve(entryName.constData()));
    if (!entry) {
        std::fprintf(stderr, "zuvex engine: the application module has no entry point \"%s\"\n",
                     entryName.constData());
        return nullptr;
    }

    engine->host = std::make_unique<EngineHost>(moduleInfo.absolutePath());

    QStringList arguments;
    for (int i = 0; i < project->argc; ++i)
        arguments << QString::fromUtf8(project->argv[i] ? project->argv[i] : "");
    if (entry(engine->host.get(), arguments) != 0) {
        std::fprintf(stderr, "zuvex engine: the application module failed to start\n");
        engine->host.reset();
        return nullptr;
    }
    return engine.release();
}

int zx_engine_create_view(ZxEngine *engine, int width, int height)
{
    if (!engine || !engine->host || width <= 0 || height <= 0) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return 0;
    }
    QQuickWindow *window = engine->host->window();
    window->resize(width, height);
    // The scene graph only renders a mapped window: map it fully transparent
    // so the first frame can be drawn before the user sees anything.
    window->setOpacity(0.0);
    window->show();
    return 1;
}

uintptr_t zx_engine_view_native_handle(ZxEngine *engine)
{
    return engine && engine->host ? uintptr_t(engine->host->window()->winId()) : 0;
}

void zx_engine_set_next_frame_callback(ZxEngine *engine, ZxFrameCallback callback, void *userData)
{
    if (!engine || !engine->host)
        return;
    QObject::disconnect(engine->frameConnection);
    engine->frameCallback = callback;
    engine->frameUserData = userData;
    if (!callback)
        return;
    engine->frameConnection = QObject::connect(
        engine->host->window(), &QQuickWindow::frameSwapped, engine->app.get(),
        [engine] {
            QObject::disconnect(engine->frameConnection);
            if (auto cb = std::exchange(engine->frameCallback, nullptr))
                cb(engine->frameUserData);
        },
        Qt::QueuedConnection);
}

void zx_engine_force_redraw(ZxEngine *engine)
{
    if (engine && engine->host)
        engine->host->window()->update();
}

int zx_engine_reveal(ZxEngine *engine)
{
    if (!engine || !engine->host)
        return 0;
    QQuickWindow *window = engine->host->window();
    const bool wasVisible = window->isVisible() && window->opacity() > 0.0;
    window->setOpacity(1.0);
    window->show();
    window->raise();
    window->requestActivate();
    return wasVisible ? 1 : 0;
}

int zx_engine_run(ZxEngine *engine)
{
    if (!engine || !engine->app)
        return 1;
    return QGuiApplication::exec();
}

void zx_engine_destroy(ZxEngine *engine)
{
    if (!engine)
        return;
    QObject::disconnect(engine->frameConnection);
    engine->host.reset();
#if defined(_WIN32)
    engine->hostWindowHandle.reset();
#endif
    engine->app.reset();
    delete engine;
}

ZxRegistrar *zx_engine_registrar(ZxEngine *engine, const char *pluginName)
{
    return engine && engine->host ? engine->host->registrar(engine, pluginName) : nullptr;
}

ZxEngine *zx_registrar_engine(ZxRegistrar *registrar)
{
    return registrar ? registrar->engine : nullptr;
}

void *zx_registrar_view(ZxRegistrar *registrar)
{
    return registrar && registrar->engine && registrar->engine->host ? registrar->engine->host->window() : nullptr;
}

void zx_registrar_set_method_handler(ZxRegistrar *registrar, const char *channel, ZxMethodHandler handler,
                                     void *userData)
{
    if (!registrar || !registrar->engine || !registrar->engine->host || !channel)
        return;
    registrar->engine->host->setMethodHandler(QString::fromUtf8(channel), handler, userData);
}

void zx_reply_success(ZxReply *reply, const uint8_t *result, size_t resultSize)
{
    if (!reply)
        return;
    zuvex::ChannelResult r;
    r.ok = true;
    r.value = zuvex::engine::decodeArgs(result, resultSize);
    reply->deliver(r);
    delete reply;
}

void zx_reply_error(ZxReply *reply, const char *code, const char *message)
{
    if (!reply)
        return;
    zuvex::ChannelResult r;
    r.error.code = QString::fromUtf8(code ? code : "error");
    r.error.message = QString::fromUtf8(message ? message : "");
    reply->deliver(r);
    delete reply;
}

void zx_reply_not_implemented(ZxReply *reply)
{
    zx_reply_error(reply, "not_implemented", "not implemented on this platform");
}

void zx_registrar_send_event(ZxRegistrar *registrar, const char *channel, const char *method, const uint8_t *args,
                             size_t argsSize)
{
    if (!registrar || !registrar->engine || !registrar->engine->host || !channel)
        return;
    registrar->engine->host->sendEvent(QString::fromUtf8(channel), QString::fromUtf8(method ? method : ""),
                                       zuvex::engine::decodeArgs(args, argsSize));
}

#if defined(_WIN32)
namespace {

// The host makes the view a child of its window with SetParent, which Qt
// does not see: Qt would go on treating the view as a top-level window
// (its position on the screen, activation, focus, its own close). Qt is told
// of the parent as soon as the host's window speaks to the engine, so that
// the view becomes a child window of Qt's own making; the host's SetParent
// that follows changes nothing then.
void adoptHostWindow(ZxEngine *engine, void *window)
{
    if (!window || window == engine->hostWindow)
        return;
    // Set first: re-parenting sends messages to the host's window, which
    // come back here.
    engine->hostWindow = window;
    QWindow *view = engine->host->window();
    std::unique_ptr<QWindow> parent(QWindow::fromWinId(WId(window)));
    view->setParent(parent.get());
    engine->hostWindowHandle = std::move(parent);
}

} // namespace

// The host owns the top-level window; the view is its child. A close asked
// of the top-level window goes to the view first, so that the module (the
// window manager's close interception) may refuse it as it would a close of
// its own window.
int zx_engine_handle_top_level_message(ZxEngine *engine, void *window, unsigned message, uintptr_t, intptr_t,
                                       intptr_t *result)
{
    if (!engine || !engine->host)
        return 0;
    adoptHostWindow(engine, window);
    if (!result || message != WM_CLOSE)
        return 0;
    QCloseEvent close;
    QCoreApplication::sendEvent(engine->host->window(), &close);
    if (close.isAccepted())
        return 0;
    *result = 0;
    return 1;
}

void zx_engine_reload_system_fonts(ZxEngine *engine)
{
    // Windows tells top-level windows only; Qt reads the installed fonts
    // again when its own window hears it.
    if (engine && engine->host)
        SendMessageW(reinterpret_cast<HWND>(engine->host->window()->winId()), WM_FONTCHANGE, 0, 0);
}
#endif

} // extern "C"
