#pragma once

#include "platform/display_awake.h"
#include "player/video_controller.h"
#include "services/player_prefs_service.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>


// Shows a player's pictures in the scene graph, so that anything above it in
// QML draws over the video. libmpv draws them through its OpenGL render API
// on a thread of the item's own, into textures the scene graph picks up:
// the engine never waits for the window's next frame to hand over its next
// picture (a new channel's first one needs several). The picture keeps the
// user's fit (PlayerPrefsService::aspectRatio), letter-boxed in black or
// cropped to fill. While its player plays it keeps the display awake, and
// when the application is suspended or hidden it pauses a playing player
// (without resuming it later). Needs Qt::AA_ShareOpenGLContexts.
class MpvVideoItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool keepsDisplayAwake READ keepsDisplayAwake NOTIFY keepsDisplayAwakeChanged)
    // Rounds the picture's corners, in item units: what lies beneath shows
    // through them. Cut while drawing, with no extra pass over the picture.
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit MpvVideoItem(QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;

    VideoController *controller() const { return m_controller; }
    void setController(VideoController *controller);
    bool keepsDisplayAwake() const { return m_awake.isHeld(); }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // The engine's aspect and crop for a fit, as (video-aspect-override,
    // panscan).
    static std::pair<QString, QString> cadrage(PlayerFit fit);

signals:
    void controllerChanged();
    void keepsDisplayAwakeChanged();
    void cornerRadiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    class Output;

    MpvPlayer *player() const;
    // Hands the player's current engine to the render thread when it
    // changed (a new player, or none after a dispose or a deletion).
    void followCore();
    // The picture's size in pixels and its corners, for the next draws.
    void updateTarget();
    void applyFit();
    void updateAwake();
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<VideoController> m_controller;
    QMetaObject::Connection m_playingConnection;
    QMetaObject::Connection m_destroyedConnection;
    platform::DisplayAwakeLock m_awake;
    qreal m_cornerRadius = 0;
    std::weak_ptr<MpvCore> m_core;
    std::unique_ptr<Output> m_output;
};
