#pragma once

#include "platform/display_awake.h"
#include "player/video_controller.h"
#include "services/player_prefs_service.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>


// Draws a player's pictures through libmpv's OpenGL render API into the
// scene graph, so that anything above it in QML draws over the video. The
// picture keeps the user's fit (PlayerPrefsService::aspectRatio), letter-
// boxed in black or cropped to fill. While its player plays it keeps the
// display awake, and when the application is suspended or hidden it pauses
// a playing player (without resuming it later).
class MpvVideoItem : public QQuickFramebufferObject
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

    VideoController *controller() const { return m_controller; }
    void setController(VideoController *controller);
    bool keepsDisplayAwake() const { return m_awake.isHeld(); }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    Renderer *createRenderer() const override;

    // The engine's aspect and crop for a fit, as (video-aspect-override,
    // panscan).
    static std::pair<QString, QString> framing(PlayerFit fit);

signals:
    void controllerChanged();
    void keepsDisplayAwakeChanged();
    void cornerRadiusChanged();

private:
    MpvPlayer *player() const;
    void applyFit();
    void updateAwake();
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<VideoController> m_controller;
    QMetaObject::Connection m_playingConnection;
    QMetaObject::Connection m_destroyedConnection;
    platform::DisplayAwakeLock m_awake;
    qreal m_cornerRadius = 0;
};
