// The window plug-in on the real engine and window, driven by a module that
// sets the window up as the application does.
#include "screen_retriever.h"
#include "window_manager.h"

#include <zuvex/engine.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <memory>

namespace {

struct Observed
{
    QWindow *window = nullptr;
    QStringList calls;
    QSize size;
    QSize minimumSize;
    QString title;
    QColor color;
    bool shown = false;
    bool visibleAtBack = false;
};

void closeLater(QWindow *window)
{
    QTimer::singleShot(0, window, [window] { window->close(); });
}

void handler(void *userData, const char *method, const uint8_t *, size_t, ZxReply *reply)
{
    auto *seen = static_cast<Observed *>(userData);
    seen->calls << QString::fromUtf8(method);
    zx_reply_success(reply, nullptr, 0);
    if (qstrcmp(method, "ready") == 0) {
        seen->size = seen->window->size();
        seen->minimumSize = seen->window->minimumSize();
        seen->title = seen->window->title();
        seen->color = seen->window->property("color").value<QColor>();
        // The show-and-focus step runs on by itself; once the window is
        // seen, the user asks it to close.
        QWindow *window = seen->window;
        const auto shown = [seen, window] {
            seen->shown = window->isVisible() && window->opacity() == 1.0;
            closeLater(window);
        };
        if (window->opacity() == 1.0) {
            shown();
        } else {
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(window, &QWindow::opacityChanged, window, [shown, connection] {
                QObject::disconnect(*connection);
                shown();
            });
        }
    } else if (qstrcmp(method, "back") == 0) {
        seen->visibleAtBack = seen->window->isVisible();
        // The player has closed: the next request ends the program.
        closeLater(seen->window);
    }
}

// Runs the program as the host does; answers the loop's exit code and
// whether the window was still open when the loop ended.
std::pair<int, bool> run(Observed &seen, std::vector<const char *> args)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const ZxEngineProject project{nullptr, nullptr, ZUVEX_WINDOW_MODULE, nullptr, int(args.size()), args.data()};
    ZxEngine *engine = zx_engine_create(&project);
    EXPECT_NE(engine, nullptr);
    if (!engine)
        return {-1, false};
    EXPECT_EQ(zx_engine_create_view(engine, 800, 600), 1);
    zuvexRegisterScreenRetriever(zx_engine_registrar(engine, "screen_retriever"));
    ZxRegistrar *registrar = zx_engine_registrar(engine, "window_manager");
    zuvexRegisterWindowManager(registrar);
    seen.window = static_cast<QWindow *>(zx_registrar_view(registrar));
    zx_registrar_set_method_handler(zx_engine_registrar(engine, "test_window"), "zuvex/test_window", &handler, &seen);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(3); });

    const int code = zx_engine_run(engine);
    const bool open = seen.window->isVisible();
    zx_engine_destroy(engine);
    return {code, open};
}

} // namespace

TEST(WindowManagerEngine, SetUpThenACloseRequestEndsTheProgramThroughTheModule)
{
    Observed seen;
    const auto [code, open] = run(seen, {});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.calls, QStringList{"ready"});
    EXPECT_EQ(seen.size, QSize(1280, 720));
    EXPECT_EQ(seen.minimumSize, QSize(1024, 640));
    EXPECT_EQ(seen.title, QStringLiteral("IPTV ZUVEX"));
    EXPECT_EQ(seen.color, QColor(8, 14, 31));
    EXPECT_TRUE(seen.shown);
    // The module ended the program: the window was never closed the
    // ordinary way.
    EXPECT_TRUE(open);
}

TEST(WindowManagerEngine, ACloseRequestWithAPlayerOpenGoesBackAndKeepsTheWindow)
{
    Observed seen;
    const auto [code, open] = run(seen, {"--player"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.calls, (QStringList{"ready", "back"}));
    EXPECT_TRUE(seen.visibleAtBack);
    EXPECT_TRUE(open);
}
