#include "services/player_prefs_service.h"

#include "core/preferences.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <cmath>

namespace {

const QString kHardwareDecodingKey = QStringLiteral("player_hardware_decoding");
const QString kVolumeKey = QStringLiteral("player_volume");
const QString kAspectRatioKey = QStringLiteral("player_aspect_ratio");

double clampVolume(double value)
{
    return qBound(0.0, value, 100.0);
}

} // namespace

PlayerPrefsService *PlayerPrefsService::instance()
{
    static PlayerPrefsService *service = new PlayerPrefsService;
    return service;
}

PlayerPrefsService *PlayerPrefsService::create(QQmlEngine *, QJSEngine *)
{
    PlayerPrefsService *service = instance();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

bool PlayerPrefsService::hardwareDecoding()
{
    return instance()->m_hardwareDecoding;
}

double PlayerPrefsService::volume()
{
    return instance()->m_volume;
}

PlayerFit PlayerPrefsService::aspectRatio()
{
    return instance()->m_aspectRatio;
}

QCoro::Task<> PlayerPrefsService::load()
{
    PlayerPrefsService *self = instance();
    const Preferences &prefs = Preferences::instance();
    try {
        self->assignHardwareDecoding(prefs.getBool(kHardwareDecodingKey).value_or(true));
        self->assignVolume(clampVolume(prefs.getDouble(kVolumeKey).value_or(100.0)));
        if (const auto name = prefs.getString(kAspectRatioKey))
            self->assignAspectRatio(fitFromName(*name).value_or(PlayerFit::original));
    } catch (...) {
        // A value of another type (or any other trouble) ends the load; what
        // was read so far stays.
    }
    co_return;
}

void PlayerPrefsService::setHardwareDecoding(bool value)
{
    instance()->assignHardwareDecoding(value);
    try {
        Preferences::instance().setBool(kHardwareDecodingKey, value);
    } catch (...) {
    }
}

void PlayerPrefsService::setVolume(double value, bool enregistrer)
{
    const double clamped = clampVolume(value);
    instance()->assignVolume(clamped);
    if (!enregistrer)
        return;
    try {
        Preferences::instance().setDouble(kVolumeKey, clamped);
    } catch (...) {
    }
}

void PlayerPrefsService::setAspectRatio(PlayerFit fit)
{
    instance()->assignAspectRatio(fit);
    try {
        Preferences::instance().setString(kAspectRatioKey, fitName(fit));
    } catch (...) {
    }
}

double PlayerPrefsService::volumeLecteur(double value)
{
    const double x = qBound(0.0, value / 100.0, 1.0);
    if (x == 0.0)
        return 0.0;
    return 200.0 * std::cbrt(x);
}

QString PlayerPrefsService::fitName(PlayerFit fit)
{
    return QString::fromLatin1(QMetaEnum::fromType<PlayerFit>().valueToKey(int(fit)));
}

std::optional<PlayerFit> PlayerPrefsService::fitFromName(const QString &name)
{
    // Exact names only (QMetaEnum would also take qualified ones).
    const QMetaEnum fits = QMetaEnum::fromType<PlayerFit>();
    for (int i = 0; i < fits.keyCount(); ++i)
        if (name == QLatin1String(fits.key(i)))
            return PlayerFit(fits.value(i));
    return std::nullopt;
}

void PlayerPrefsService::resetForTests()
{
    PlayerPrefsService *self = instance();
    self->assignHardwareDecoding(true);
    self->assignVolume(100);
    self->assignAspectRatio(PlayerFit::original);
}

void PlayerPrefsService::assignHardwareDecoding(bool value)
{
    if (m_hardwareDecoding == value)
        return;
    m_hardwareDecoding = value;
    emit hardwareDecodingChanged(value);
}

void PlayerPrefsService::assignVolume(double value)
{
    if (m_volume == value)
        return;
    m_volume = value;
    emit volumeChanged(value);
}

void PlayerPrefsService::assignAspectRatio(PlayerFit value)
{
    if (m_aspectRatio == value)
        return;
    m_aspectRatio = value;
    emit aspectRatioChanged(value);
}
