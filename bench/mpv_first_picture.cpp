// Bare libmpv opening one stream again and again on one player, as a zap
// does, with its pictures drawn the way the player view draws them: through
// libmpv's render API, every frame the engine hands over, into a window of
// the player view's size on the same display (no Qt Quick), each draw put on
// screen by a buffer swap.
//   mpv_first_picture URL COUNT [NAME=VALUE ...]
// Extra NAME=VALUE pairs are engine options set before it starts, to weigh
// one of the player's options against the engine's defaults.
// Per open, from the "loadfile" on:
//   mpv_nu_ms       the first report of "video-out-params" with a width, the
//                   moment the player view counts as its first picture;
//   mpv_dessin_ms   the first picture of the new stream on screen: the swap
//                   after its first draw returned, the moment the program's
//                   window reports a frame swapped;
//   mpv_largeur_ms  the first report of "width", which this libmpv takes
//                   from the demuxer's stream description before any frame
//                   is decoded (the figure this program used to report).
// Between two opens the stream plays on for as long as the zap benchmark
// waits between two zaps, so each open closes a stream that was playing.
// Prints one "ZUVEX_PERF:" line per open and the medians.
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum : uint64_t { WidthId = 1, VideoOutParamsId = 2 };

// The player view's size on the benchmark's display.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// As long as player_zap_bench.sh waits between two zaps.
constexpr std::chrono::milliseconds kPlayBetweenOpens{1500};

// The engine's two callbacks run on its threads: they only raise a flag.
struct Wakeups
{
    std::mutex mutex;
    std::condition_variable changed;
    bool events = false;
    bool frame = false;

    static void onEvents(void *self) { static_cast<Wakeups *>(self)->raise(&Wakeups::events); }
    static void onFrame(void *self) { static_cast<Wakeups *>(self)->raise(&Wakeups::frame); }

    void raise(bool Wakeups::*flag)
    {
        {
            std::lock_guard lock(mutex);
            this->*flag = true;
        }
        changed.notify_one();
    }
};

struct Open
{
    double shown = -1; // video-out-params
    double drawn = -1;
    double width = -1;
};

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

int64_t outWidth(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_NODE || !property.data)
        return 0;
    const auto *map = static_cast<const mpv_node *>(property.data);
    if (map->format != MPV_FORMAT_NODE_MAP || !map->u.list)
        return 0;
    for (int i = 0; i < map->u.list->num; ++i)
        if (std::strcmp(map->u.list->keys[i], "w") == 0 && map->u.list->values[i].format == MPV_FORMAT_INT64)
            return map->u.list->values[i].u.int64;
    return 0;
}

class Bench
{
public:
    Bench(mpv_handle *mpv, mpv_render_context *render, QOpenGLContext &context, QWindow &window, Wakeups &wakeups)
        : m_mpv(mpv)
        , m_render(render)
        , m_context(context)
        , m_window(window)
        , m_wakeups(wakeups)
    {
    }

    // All three marks, or nullopt on an end or an error of the file, or
    // after 20 s.
    std::optional<Open> openOnce(const char *url)
    {
        const char *command[] = {"loadfile", url, "replace", nullptr};
        m_start = Clock::now();
        m_started = false;
        m_failed = false;
        m_open = Open{};
        if (mpv_command(m_mpv, command) < 0)
            return std::nullopt;
        while (Clock::now() - m_start < std::chrono::seconds(20) && !m_failed) {
            serve();
            if (m_open.shown >= 0 && m_open.drawn >= 0 && m_open.width >= 0)
                return m_open;
        }
        return std::nullopt;
    }

    // Plays on, drawing every picture, as the player does between zaps.
    void play(std::chrono::milliseconds duration)
    {
        const auto end = Clock::now() + duration;
        while (Clock::now() < end)
            serve();
    }

private:
    void serve()
    {
        bool events = false;
        bool frame = false;
        {
            std::unique_lock lock(m_wakeups.mutex);
            m_wakeups.changed.wait_for(lock, std::chrono::milliseconds(100),
                                       [this] { return m_wakeups.events || m_wakeups.frame; });
            events = std::exchange(m_wakeups.events, false);
            frame = std::exchange(m_wakeups.frame, false);
        }
        QCoreApplication::processEvents();
        // Events first: the new stream's picture size is reported before
        // its first frame reaches the output.
        if (events)
            drainEvents();
        if (frame)
            draw();
    }

    double elapsed() const { return std::chrono::duration<double, std::milli>(Clock::now() - m_start).count(); }

    void drainEvents()
    {
        for (;;) {
            mpv_event *event = mpv_wait_event(m_mpv, 0);
            if (event->event_id == MPV_EVENT_NONE)
                return;
            if (event->event_id == MPV_EVENT_START_FILE) {
                m_started = true;
            } else if (event->event_id == MPV_EVENT_END_FILE && m_started) {
                const auto *end = static_cast<mpv_event_end_file *>(event->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR)
                    m_failed = true;
            } else if (event->event_id == MPV_EVENT_PROPERTY_CHANGE && m_started) {
                const auto *property = static_cast<mpv_event_property *>(event->data);
                if (event->reply_userdata == WidthId && m_open.width < 0 && property->format == MPV_FORMAT_INT64
                    && *static_cast<int64_t *>(property->data) > 0)
                    m_open.width = elapsed();
                if (event->reply_userdata == VideoOutParamsId && m_open.shown < 0 && outWidth(*property) > 0)
                    m_open.shown = elapsed();
            }
        }
    }

    void draw()
    {
        if (!(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
            return;
        mpv_opengl_fbo target{int(m_context.defaultFramebufferObject()), kWidth, kHeight, 0};
        // The window's own framebuffer is upside down to the engine.
        int flipY = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_render, params);
        m_context.swapBuffers(&m_window);
        // Only a frame drawn once the new stream's pictures reach the
        // output counts: before that the output may still redraw the last
        // picture of the stream it left.
        if (m_open.shown >= 0 && m_open.drawn < 0)
            m_open.drawn = elapsed();
    }

    mpv_handle *m_mpv;
    mpv_render_context *m_render;
    QOpenGLContext &m_context;
    QWindow &m_window;
    Wakeups &m_wakeups;
    Clock::time_point m_start;
    bool m_started = false;
    bool m_failed = false;
    Open m_open;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mpv_first_picture URL COUNT [NAME=VALUE ...]\n");
        return 2;
    }
    // A window of the player view's size on the display the player uses.
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.resize(kWidth, kHeight);
    window.show();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&window)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    // Shown before the first open, as the player's window is.
    for (int i = 0; i < 50 && !window.isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return 1;
    mpv_set_option_string(mpv, "vo", "libmpv");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "idle", "yes");
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto equals = pair.find('=');
        if (equals == std::string::npos
            || mpv_set_option_string(mpv, pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str()) < 0) {
            std::fprintf(stderr, "option refused: %s\n", argv[i]);
            return 2;
        }
    }
    if (mpv_initialize(mpv) < 0)
        return 1;
    Wakeups wakeups;
    mpv_opengl_init_params init{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context *render = nullptr;
    if (mpv_render_context_create(&render, mpv, params) < 0) {
        std::fprintf(stderr, "no render context\n");
        return 1;
    }
    mpv_render_context_set_update_callback(render, &Wakeups::onFrame, &wakeups);
    mpv_set_wakeup_callback(mpv, &Wakeups::onEvents, &wakeups);
    mpv_observe_property(mpv, WidthId, "width", MPV_FORMAT_INT64);
    mpv_observe_property(mpv, VideoOutParamsId, "video-out-params", MPV_FORMAT_NODE);

    Bench bench(mpv, render, context, window, wakeups);
    std::vector<double> shown, drawn, width;
    int status = 0;
    for (int i = 0; i < std::atoi(argv[2]); ++i) {
        const std::optional<Open> open = bench.openOnce(argv[1]);
        if (!open) {
            std::fprintf(stderr, "open %d failed\n", i + 1);
            status = 1;
            break;
        }
        std::printf("ZUVEX_PERF: mpv_nu_ms=%.0f mpv_dessin_ms=%.0f mpv_largeur_ms=%.0f\n", open->shown, open->drawn,
                    open->width);
        std::fflush(stdout);
        // The player's zaps leave a stream that has played for a while.
        bench.play(kPlayBetweenOpens);
        shown.push_back(open->shown);
        drawn.push_back(open->drawn);
        width.push_back(open->width);
    }
    mpv_render_context_free(render);
    mpv_terminate_destroy(mpv);
    if (status == 0 && !shown.empty())
        std::printf("medians over %zu opens: mpv_nu_ms=%.0f mpv_dessin_ms=%.0f mpv_largeur_ms=%.0f\n", shown.size(),
                    median(shown), median(drawn), median(width));
    return status;
}
