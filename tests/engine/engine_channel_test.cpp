#include <zuvex/engine.h>

#include <gtest/gtest.h>

#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QTimer>

namespace {

struct PluginState
{
    QCborValue report;
    int echoCalls = 0;
};

void handler(void *userData, const char *method, const uint8_t *args, size_t size, ZxReply *reply)
{
    auto *state = static_cast<PluginState *>(userData);
    const QByteArray bytes(reinterpret_cast<const char *>(args), qsizetype(size));
    if (qstrcmp(method, "echo") == 0) {
        ++state->echoCalls;
        // Answer later, as a real plug-in doing work would.
        QTimer::singleShot(10, [reply, bytes] {
            zx_reply_success(reply, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        });
    } else if (qstrcmp(method, "report") == 0) {
        state->report = QCborValue::fromCbor(bytes);
        zx_reply_success(reply, nullptr, 0);
        // Queued behind the reply, so the module's coroutine completes first.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    } else {
        zx_reply_not_implemented(reply);
    }
}

ZxEngine *createEngine(const char *modulePath, std::vector<const char *> args = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const ZxEngineProject project{nullptr, nullptr, modulePath, nullptr, int(args.size()), args.data()};
    return zx_engine_create(&project);
}

} // namespace

TEST(EngineChannel, ModuleCallReachesPluginAndComesBack)
{
    ZxEngine *engine = createEngine(ZUVEX_ECHO_MODULE);
    ASSERT_NE(engine, nullptr);
    PluginState state;
    zx_registrar_set_method_handler(zx_engine_registrar(engine, "test_echo"), "zuvex/test_echo", &handler, &state);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });

    EXPECT_EQ(zx_engine_run(engine), 0);
    zx_engine_destroy(engine);

    EXPECT_EQ(state.echoCalls, 1);
    const QCborMap report = state.report.toMap();
    EXPECT_TRUE(report.value(QStringLiteral("ok")).toBool());
    const QCborMap echoed = report.value(QStringLiteral("value")).toMap();
    EXPECT_EQ(echoed.value(QStringLiteral("text")).toString(), QStringLiteral("Hé ✓"));
    EXPECT_EQ(echoed.value(QStringLiteral("n")).toInteger(), 42);
    EXPECT_EQ(report.value(QStringLiteral("unservedCode")).toString(), QStringLiteral("not_implemented"));
}

TEST(EngineChannel, ModuleProblemsAreReportedAndGiveNoEngine)
{
    struct Case
    {
        const char *module;
        std::vector<const char *> args;
        const char *message;
    };
    const Case cases[] = {
        {"/nonexistent/data/app.so", {}, "application module not found"},
        {ZUVEX_NO_ENTRY_MODULE, {}, "has no entry point"},
        {ZUVEX_ECHO_MODULE, {"--fail"}, "failed to start"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        ZxEngine *engine = createEngine(c.module, c.args);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine, nullptr) << c.module;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}
