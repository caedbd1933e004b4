#include "player/mpv_video_item.h"

#include "player/mpv_player.h"
#include "player/video_controller.h"

#include <QDebug>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QThread>
#include <QtQuick/qsgtexture_platform.h>
#include <mpv/render_gl.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

// Makes the pixels outside a rounded rectangle of the given radius (in
// pixels) transparent, row by row with scissored clears: a few dozen clears
// of a few pixels each, rather than a second pass over the whole picture.
// A pixel is kept when its centre lies inside the rounding.
void clearCorners(QOpenGLFunctions *gl, int width, int height, qreal radius)
{
    radius = std::min({radius, width / 2.0, height / 2.0});
    if (radius < 1)
        return;
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glClearColor(0, 0, 0, 0);
    const int rows = int(std::ceil(radius));
    for (int row = 0; row < rows; ++row) {
        const qreal dy = radius - (row + 0.5);
        const int cut = int(std::lround(radius - std::sqrt(std::max<qreal>(0, radius * radius - dy * dy))));
        if (cut <= 0)
            continue;
        for (const int y : {row, height - 1 - row}) {
            gl->glScissor(0, y, cut, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            gl->glScissor(width - cut, y, cut, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    gl->glDisable(GL_SCISSOR_TEST);
}

constexpr int kPictures = 3;
// How long closing a view may wait for its render thread to let go of the
// engine (normally a few milliseconds); past that it finishes on its own.
constexpr int kStopWaitMs = 3000;

QString warningText(const QString &reason)
{
    return QStringLiteral("MpvVideoItem: rendu vidéo impossible (") + reason + QLatin1Char(')');
}

// The pictures the render thread drew and the scene graph shows. The render
// thread draws into a picture that is neither the newest complete one nor
// the one the scene graph shows (which it may be drawing at any moment),
// then makes it the newest; the scene graph takes the newest when it
// synchronises, and gives back the one it showed.
struct Frames
{
    struct Picture
    {
        GLuint texture = 0;
        QSize size;
        // Changes whenever the picture's texture is made anew.
        quint64 serial = 0;
        bool alpha = false;
    };

    std::mutex mutex;
    std::array<Picture, kPictures> pictures;
    int ready = -1;
    int shown = -1;
    // What the next draw makes, set by the item.
    QSize pixelSize{1, 1};
    qreal radius = 0;

    // A picture the render thread may draw into.
    int freePicture() const
    {
        for (int i = 0; i < kPictures; ++i)
            if (i != ready && i != shown)
                return i;
        return -1;
    }
};

// Lives on its own thread with its own OpenGL context, shared with the
// scene graph's. It holds its own reference to the engine: the render
// context must be freed before the engine goes, on this thread, with this
// context current. It calls nothing of libmpv but the render functions.
class VideoRenderer : public QObject
{
public:
    VideoRenderer(std::shared_ptr<Frames> frames, QOffscreenSurface *surface, std::function<void()> pictureReady)
        : m_frames(std::move(frames))
        , m_surface(surface)
        , m_pictureReady(std::move(pictureReady))
    {
    }

    void setCore(std::shared_ptr<MpvCore> core, const QPointer<VideoController> &controller)
    {
        if (core == m_core)
            return;
        release();
        m_core = std::move(core);
        if (!m_core) {
            // No engine any more: black, not its last picture.
            redraw();
            return;
        }
        if (ensureGl())
            createContext();
        // Attached even without a context: the engine then reports that it
        // cannot show video, and sound and error reports still work.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [controller] {
                if (controller)
                    controller->attach();
            },
            Qt::QueuedConnection);
        redraw();
    }

    // Draws again at the item's present size and corners.
    void redraw()
    {
        if (m_gl)
            draw();
    }

    // Lets go of everything, on this thread, before it ends.
    void shutdown()
    {
        release();
        if (m_gl && m_gl->makeCurrent(m_surface)) {
            for (auto &fbo : m_fbos)
                fbo.reset();
            m_gl->doneCurrent();
        }
        m_gl.reset();
    }

private:
    bool ensureGl()
    {
        if (m_gl)
            return true;
        if (m_glFailed)
            return false;
        QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        auto gl = std::make_unique<QOpenGLContext>();
        if (shared) {
            gl->setShareContext(shared);
            gl->setFormat(shared->format());
        }
        if (!shared || !gl->create() || !gl->makeCurrent(m_surface)) {
            m_glFailed = true;
            qWarning().noquote() << warningText(QStringLiteral("pas de contexte OpenGL partagé"));
            return false;
        }
        m_gl = std::move(gl);
        return true;
    }

    void createContext()
    {
        mpv_opengl_init_params init{&procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (!m_gl->makeCurrent(m_surface))
            return;
        const int rc = mpv_render_context_create(&m_context, m_core->handle(), params);
        if (rc < 0) {
            m_context = nullptr;
            qWarning().noquote() << warningText(QString::fromUtf8(mpv_error_string(rc)));
            return;
        }
        mpv_render_context_set_update_callback(m_context, &VideoRenderer::onUpdate, this);
    }

    void release()
    {
        if (m_context) {
            m_gl->makeCurrent(m_surface);
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
            m_context = nullptr;
        }
        m_core.reset();
    }

    // Called on an engine thread when a new frame may be due: only post,
    // once until it was served.
    static void onUpdate(void *self)
    {
        auto *renderer = static_cast<VideoRenderer *>(self);
        if (!renderer->m_updatePosted.exchange(true))
            QMetaObject::invokeMethod(renderer, &VideoRenderer::serveUpdate, Qt::QueuedConnection);
    }

    void serveUpdate()
    {
        m_updatePosted = false;
        if (!m_context || !m_gl->makeCurrent(m_surface))
            return;
        if (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)
            draw();
    }

    // Draws the engine's picture (black without an engine) into a free
    // picture, at once, and hands it to the scene graph complete.
    void draw()
    {
        if (!m_gl->makeCurrent(m_surface))
            return;
        QSize size;
        qreal radius = 0;
        int index = -1;
        {
            std::lock_guard lock(m_frames->mutex);
            size = m_frames->pixelSize;
            radius = m_frames->radius;
            index = m_frames->freePicture();
        }
        std::unique_ptr<QOpenGLFramebufferObject> &fbo = m_fbos[index];
        if (!fbo || fbo->size() != size) {
            fbo.reset();
            fbo = std::make_unique<QOpenGLFramebufferObject>(size);
            ++m_serials[index];
        }
        QOpenGLFunctions *gl = m_gl->functions();
        if (m_context) {
            mpv_opengl_fbo target{int(fbo->handle()), size.width(), size.height(), 0};
            int flipY = 0;
            // Never wait for the frame's display time: the next picture
            // (a new channel's first one) would wait with it.
            int blockForTargetTime = 0;
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_OPENGL_FBO, &target},
                {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            mpv_render_context_render(m_context, params);
        }
        fbo->bind();
        if (!m_context) {
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
        clearCorners(gl, size.width(), size.height(), radius);
        // The scene graph's context samples the texture next: it must be
        // complete there.
        gl->glFinish();
        {
            std::lock_guard lock(m_frames->mutex);
            m_frames->pictures[index] = {fbo->texture(), size, m_serials[index], radius >= 1};
            m_frames->ready = index;
        }
        m_pictureReady();
    }

    const std::shared_ptr<Frames> m_frames;
    QOffscreenSurface *const m_surface;
    const std::function<void()> m_pictureReady;
    std::unique_ptr<QOpenGLContext> m_gl;
    bool m_glFailed = false;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    std::atomic<bool> m_updatePosted = false;
    std::array<std::unique_ptr<QOpenGLFramebufferObject>, kPictures> m_fbos;
    std::array<quint64, kPictures> m_serials{};
};

// The scene graph's side: the newest picture, with one texture wrapper per
// picture kept while its texture stays the same.
class VideoNode : public QSGSimpleTextureNode
{
public:
    VideoNode()
    {
        setOwnsTexture(false);
        setFiltering(QSGTexture::Linear);
    }

    void show(int index, const Frames::Picture &picture, QQuickWindow *window)
    {
        Wrapper &wrapper = m_wrappers[index];
        if (!wrapper.texture || wrapper.serial != picture.serial || wrapper.alpha != picture.alpha) {
            std::unique_ptr<QSGTexture> texture(QNativeInterface::QSGOpenGLTexture::fromNative(
                picture.texture, window, picture.size,
                picture.alpha ? QQuickWindow::TextureHasAlphaChannel : QQuickWindow::CreateTextureOptions{}));
            setTexture(texture.get());
            wrapper = {std::move(texture), picture.serial, picture.alpha};
        } else if (texture() != wrapper.texture.get()) {
            setTexture(wrapper.texture.get());
        }
    }

private:
    struct Wrapper
    {
        std::unique_ptr<QSGTexture> texture;
        quint64 serial = 0;
        bool alpha = false;
    };
    std::array<Wrapper, kPictures> m_wrappers;
};

} // namespace

// The render thread of one item, made and ended on the interface thread
// (where its offscreen surface must be made and deleted).
class MpvVideoItem::Output
{
public:
    explicit Output(MpvVideoItem *item)
        : frames(std::make_shared<Frames>())
        , m_surface(new QOffscreenSurface)
        , m_thread(new QThread)
    {
        if (QOpenGLContext *shared = QOpenGLContext::globalShareContext())
            m_surface->setFormat(shared->format());
        m_surface->create();
        // Each finished picture asks the item for a frame, on the interface
        // thread, where the item also looks whether its engine changed.
        auto pictureReady = [item = QPointer<MpvVideoItem>(item)] {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [item] {
                        if (!item)
                            return;
                        item->followCore();
                        item->update();
                    },
                    Qt::QueuedConnection);
        };
        m_renderer = new VideoRenderer(frames, m_surface, pictureReady);
        m_renderer->moveToThread(m_thread);
        m_thread->setObjectName(QStringLiteral("mpv-video"));
        m_thread->start();
    }

    ~Output()
    {
        // Cleans up after a thread that outlived the wait below.
        auto *reaper = new QObject;
        QObject::connect(
            m_thread, &QThread::finished, reaper,
            [reaper, thread = m_thread, surface = m_surface] {
                thread->wait();
                delete surface;
                delete thread;
                reaper->deleteLater();
            },
            Qt::QueuedConnection);
        post([renderer = m_renderer] {
            renderer->shutdown();
            renderer->deleteLater();
            renderer->thread()->quit();
        });
        if (m_thread->wait(QDeadlineTimer(kStopWaitMs))) {
            delete reaper;
            delete m_surface;
            delete m_thread;
        } else {
            qWarning().noquote() << "MpvVideoItem: le rendu vidéo ne s'arrête pas, il finira seul";
        }
    }

    // Runs `work` on the render thread.
    template<typename Work>
    void post(Work work)
    {
        QMetaObject::invokeMethod(m_renderer, std::move(work), Qt::QueuedConnection);
    }

    VideoRenderer *renderer() const { return m_renderer; }

    const std::shared_ptr<Frames> frames;

private:
    QOffscreenSurface *m_surface;
    QThread *m_thread;
    VideoRenderer *m_renderer;
};

MpvVideoItem::MpvVideoItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(PlayerPrefsService::instance(), &PlayerPrefsService::aspectRatioChanged, this, &MpvVideoItem::applyFit);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &MpvVideoItem::onApplicationStateChanged);
}

MpvVideoItem::~MpvVideoItem() = default;

QSGNode *MpvVideoItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<VideoNode *>(oldNode);
    int index = -1;
    Frames::Picture picture;
    if (m_output) {
        Frames &frames = *m_output->frames;
        std::lock_guard lock(frames.mutex);
        if (frames.ready >= 0)
            frames.shown = std::exchange(frames.ready, -1);
        index = frames.shown;
        if (index >= 0)
            picture = frames.pictures[index];
    }
    if (index < 0 || !picture.texture) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new VideoNode;
    node->show(index, picture, window());
    node->setRect(boundingRect());
    return node;
}

void MpvVideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        updateTarget();
        update();
    }
}

void MpvVideoItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        updateTarget();
}

void MpvVideoItem::updateTarget()
{
    if (!m_output)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixelSize(std::max(1, int(std::lround(width() * ratio))), std::max(1, int(std::lround(height() * ratio))));
    const qreal radius = m_cornerRadius * ratio;
    {
        Frames &frames = *m_output->frames;
        std::lock_guard lock(frames.mutex);
        if (frames.pixelSize == pixelSize && qFuzzyCompare(frames.radius + 1, radius + 1))
            return;
        frames.pixelSize = pixelSize;
        frames.radius = radius;
    }
    m_output->post([renderer = m_output->renderer()] { renderer->redraw(); });
}

void MpvVideoItem::followCore()
{
    MpvPlayer *p = player();
    std::shared_ptr<MpvCore> core = p ? p->core() : nullptr;
    // The render thread keeps the engine it was given alive until it is
    // told of another, so an unchanged pointer is the same engine.
    if (core == m_core.lock())
        return;
    // Only OpenGL can take libmpv's pictures (not the software renderer).
    if (!m_output && (!core || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL))
        return;
    m_core = core;
    if (!m_output) {
        m_output = std::make_unique<Output>(this);
        updateTarget();
    }
    m_output->post([renderer = m_output->renderer(), core = std::move(core), controller = m_controller] {
        renderer->setCore(core, controller);
    });
}

void MpvVideoItem::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    updateTarget();
}

void MpvVideoItem::setController(VideoController *controller)
{
    if (controller == m_controller)
        return;
    disconnect(m_playingConnection);
    disconnect(m_destroyedConnection);
    m_controller = controller;
    // A disposed player stops playing; a deleted one takes its output along.
    // Either way the display may sleep again and the renderer lets go.
    const auto follow = [this] {
        updateAwake();
        followCore();
        update();
    };
    if (controller)
        m_destroyedConnection = connect(controller, &QObject::destroyed, this, follow);
    if (MpvPlayer *p = player()) {
        m_playingConnection = connect(p, &MpvPlayer::playingChanged, this, follow);
        applyFit();
    }
    updateAwake();
    followCore();
    update();
    emit controllerChanged();
}

std::pair<QString, QString> MpvVideoItem::cadrage(PlayerFit fit)
{
    // The engine letter-boxes in the item's whole area; "-1" keeps the
    // stream's own aspect, a pan-and-scan of 1 crops it to fill.
    switch (fit) {
    case PlayerFit::ratio16_9: return {QStringLiteral("16:9"), QStringLiteral("0")};
    case PlayerFit::ratio4_3: return {QStringLiteral("4:3"), QStringLiteral("0")};
    case PlayerFit::fill: return {QStringLiteral("-1"), QStringLiteral("1")};
    case PlayerFit::original: break;
    }
    return {QStringLiteral("-1"), QStringLiteral("0")};
}

MpvPlayer *MpvVideoItem::player() const
{
    return m_controller ? m_controller->player() : nullptr;
}

void MpvVideoItem::applyFit()
{
    MpvPlayer *p = player();
    if (!p || !p->isRunning())
        return;
    const auto [aspect, panscan] = cadrage(PlayerPrefsService::aspectRatio());
    p->setPropertyText(QStringLiteral("video-aspect-override"), aspect);
    p->setPropertyText(QStringLiteral("panscan"), panscan);
}

void MpvVideoItem::updateAwake()
{
    MpvPlayer *p = player();
    const bool held = p && p->isRunning() && p->playing();
    if (held == m_awake.isHeld())
        return;
    m_awake.setHeld(held);
    emit keepsDisplayAwakeChanged();
}

void MpvVideoItem::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden)
        return;
    MpvPlayer *p = player();
    if (p && p->isRunning() && p->playing())
        p->pause();
}
