#include "screens/player/player_controls.h"

#include "core/nom_chaine.h"

#include <QJSEngine>

namespace {

double volumeBeforeMute = 0;

} // namespace

PlayerControls *PlayerControls::instance()
{
    static PlayerControls *controls = new PlayerControls;
    return controls;
}

PlayerControls *PlayerControls::create(QQmlEngine *, QJSEngine *)
{
    PlayerControls *controls = instance();
    QJSEngine::setObjectOwnership(controls, QJSEngine::CppOwnership);
    return controls;
}

bool PlayerControls::molette(int verticalDelta)
{
    if (verticalDelta == 0)
        return false;
    const double step = verticalDelta > 0 ? kWheelStep : -kWheelStep;
    PlayerPrefsService::setVolume(PlayerPrefsService::volume() + step);
    return true;
}

void PlayerControls::basculerMuet()
{
    const double volume = PlayerPrefsService::volume();
    if (volume > 0) {
        volumeBeforeMute = volume;
        PlayerPrefsService::setVolume(0);
    } else {
        PlayerPrefsService::setVolume(volumeBeforeMute > 0 ? volumeBeforeMute : 100);
    }
}

void PlayerControls::dragVolume(double volume)
{
    PlayerPrefsService::setVolume(volume, false);
}

void PlayerControls::releaseVolume(double volume)
{
    PlayerPrefsService::setVolume(volume);
}

QString PlayerControls::volumeIcon(double volume)
{
    if (volume <= 0)
        return QStringLiteral("volume_off");
    return volume < 50 ? QStringLiteral("volume_down") : QStringLiteral("volume_up");
}

double PlayerControls::volumeAvantMuet()
{
    return volumeBeforeMute;
}

PlayerFit PlayerControls::nextFit(PlayerFit fit)
{
    switch (fit) {
    case PlayerFit::ratio16_9:
        return PlayerFit::ratio4_3;
    case PlayerFit::ratio4_3:
        return PlayerFit::fill;
    case PlayerFit::fill:
        return PlayerFit::original;
    case PlayerFit::original:
        break;
    }
    return PlayerFit::ratio16_9;
}

void PlayerControls::cycleFormat()
{
    PlayerPrefsService::setAspectRatio(nextFit(PlayerPrefsService::aspectRatio()));
}

QString PlayerControls::ratioLabelKey(PlayerFits::PlayerFit fit)
{
    switch (fit) {
    case PlayerFit::ratio16_9:
        return QStringLiteral("aspect169");
    case PlayerFit::ratio4_3:
        return QStringLiteral("aspect43");
    case PlayerFit::fill:
        return QStringLiteral("aspectFill");
    case PlayerFit::original:
        break;
    }
    return QStringLiteral("aspectOriginal");
}

QString PlayerControls::nomChaine(const QString &name)
{
    return ::nomChaine(name);
}

void PlayerControls::resetForTests()
{
    volumeBeforeMute = 0;
}
