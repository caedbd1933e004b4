#pragma once

#include "services/player_prefs_service.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What the control bar's volume bar and picture-format switch do to the
// player preferences, apart from how they are drawn (the player view applies
// the volume and the format it finds there), and the channel names of the
// player's banners.
class PlayerControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kWheelStep = 5;

    static PlayerControls *instance();
    static PlayerControls *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // One mouse wheel event over the volume bar, by its vertical angle
    // delta: turned away from the user (positive) 5 up, towards the user 5
    // down, stored; a purely horizontal scroll (0) leaves the volume alone.
    // True when the volume was set.
    Q_INVOKABLE static bool molette(int verticalDelta);
    // Mute: the volume goes to 0, remembering where it was; unmute: back
    // there, or to 100 when nothing above 0 is remembered. Stored.
    Q_INVOKABLE static void basculerMuet();
    // A drag of the slider: each move changes the volume for this run only,
    // the release stores the final value.
    Q_INVOKABLE static void dragVolume(double volume);
    Q_INVOKABLE static void releaseVolume(double volume);
    // The speaker to show: "volume_off" at 0, "volume_down" below 50,
    // "volume_up" from 50.
    Q_INVOKABLE static QString volumeIcon(double volume);

    // The level the last mute left, for the whole process (0: none yet).
    static double volumeAvantMuet();

    // ratio16_9, ratio4_3, fill, original, and round again.
    static PlayerFit nextFit(PlayerFit fit);
    // Stores the format after the current one.
    Q_INVOKABLE static void cycleFormat();
    // The message key of a format's label (`_ratioLabel`).
    Q_INVOKABLE static QString ratioLabelKey(PlayerFits::PlayerFit fit);

    // A channel's name as the player's banners and lists show it, without
    // its country tag.
    Q_INVOKABLE static QString nomChaine(const QString &name);

    static void resetForTests();

private:
    PlayerControls() = default;
};
