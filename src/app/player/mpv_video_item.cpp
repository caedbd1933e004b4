#include "player/mpv_video_item.h"

#include "player/log_categories.h"
#include "player/mpv_player.h"
#include "player/video_controller.h"
#include "player/zap_marks.h"

#include <QDebug>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <mpv/render_gl.h>

#include <cmath>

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

// Runs on the scene graph's render thread, with its OpenGL context current.
// It holds its own reference to the core: the render context must be freed
// before the core goes, and only this thread may free it.
class MpvRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit MpvRenderer(MpvVideoItem *item)
        : m_item(item)
    {
    }
    ~MpvRenderer() override { release(); }

    void synchronize(QQuickFramebufferObject *item) override
    {
        VideoController *controller = static_cast<MpvVideoItem *>(item)->controller();
        MpvPlayer *player = controller ? controller->player() : nullptr;
        std::shared_ptr<MpvCore> core = player ? player->core() : nullptr;
        if (core != m_core) {
            release();
            m_core = std::move(core);
        }
        m_controller = controller;
        const QQuickWindow *window = item->window();
        m_cornerRadius =
            static_cast<MpvVideoItem *>(item)->cornerRadius() * (window ? window->effectiveDevicePixelRatio() : 1.0);
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        return new QOpenGLFramebufferObject(size);
    }

    void render() override
    {
        if (m_core && !m_context && !m_failed)
            createContext();
        QOpenGLFramebufferObject *fbo = framebufferObject();
        QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
        if (!m_context) {
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            clearCorners(gl, fbo->width(), fbo->height(), m_cornerRadius);
            return;
        }
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        // The engine would otherwise hold the scene graph's render thread
        // until the frame's display time (up to a frame interval, every
        // frame): the rest of the interface waits with it, and so does the
        // engine's own output, which cannot take the next picture (the first
        // one of a new channel) before this one was drawn. The scene graph
        // paces its frames itself.
        int blockForTargetTime = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_context, params);
        ZapMarks::videoDrawn();
        if (m_cornerRadius > 0) {
            fbo->bind();
            clearCorners(gl, fbo->width(), fbo->height(), m_cornerRadius);
        }
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    void createContext()
    {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const int rc = mpv_render_context_create(&m_context, m_core->handle(), params);
        if (rc < 0) {
            m_context = nullptr;
            m_failed = true;
            qCWarning(lcPlayer).noquote()
                << "MpvVideoItem: rendu vidéo impossible (" + QString::fromUtf8(mpv_error_string(rc)) + ")";
        } else {
            mpv_render_context_set_update_callback(m_context, &MpvRenderer::onUpdate, this);
        }
        // Attached even without a context: the engine then reports that it
        // cannot show video, and sound and error reports still work.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [controller = m_controller] {
                if (controller)
                    controller->attach();
            },
            Qt::QueuedConnection);
    }

    void release()
    {
        if (m_context) {
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
            m_context = nullptr;
        }
        m_failed = false;
        m_core.reset();
    }

    // Called on an engine thread when a new frame is due: only post.
    static void onUpdate(void *context)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [item = static_cast<MpvRenderer *>(context)->m_item] {
                if (item)
                    item->update();
            },
            Qt::QueuedConnection);
    }

    const QPointer<MpvVideoItem> m_item;
    QPointer<VideoController> m_controller;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    bool m_failed = false;
    qreal m_cornerRadius = 0;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
{
    connect(PlayerPrefsService::instance(), &PlayerPrefsService::aspectRatioChanged, this, &MpvVideoItem::applyFit);
    connect(this, &QQuickItem::windowChanged, this, [](QQuickWindow *window) { ZapMarks::followFrames(window); });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &MpvVideoItem::onApplicationStateChanged);
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const
{
    return new MpvRenderer(const_cast<MpvVideoItem *>(this));
}

void MpvVideoItem::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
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
        update();
    };
    if (controller)
        m_destroyedConnection = connect(controller, &QObject::destroyed, this, follow);
    if (MpvPlayer *p = player()) {
        m_playingConnection = connect(p, &MpvPlayer::playingChanged, this, follow);
        applyFit();
    }
    updateAwake();
    update();
    emit controllerChanged();
}

std::pair<QString, QString> MpvVideoItem::framing(PlayerFit fit)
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
    const auto [aspect, panscan] = framing(PlayerPrefsService::aspectRatio());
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
