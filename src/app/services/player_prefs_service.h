#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace PlayerFits {
Q_NAMESPACE

// How the picture fills the video area; stored by name.
enum class PlayerFit {
    original,  // the whole picture in the stream's own shape
    ratio16_9, // the whole picture in a 16:9 shape
    ratio4_3,  // the whole picture in a 4:3 shape
    fill,      // covers the whole area, cropped where needed
};
Q_ENUM_NS(PlayerFit)

} // namespace PlayerFits

using PlayerFit = PlayerFits::PlayerFit;

// The player's settings that outlive a run: hardware decoding, volume (0 to
// 100) and the picture fit. The values live in one object whose properties
// notify their listeners (C++ and QML alike) synchronously, and only when a
// value really changes. Setters change the value first and then store it;
// a failing store is ignored, the new value holds for this run.
class PlayerPrefsService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hardwareDecoding READ hardwareDecoding NOTIFY hardwareDecodingChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(PlayerFits::PlayerFit aspectRatio READ aspectRatio NOTIFY aspectRatioChanged)

public:
    static PlayerPrefsService *instance();
    static PlayerPrefsService *create(QQmlEngine *, QJSEngine *);

    static bool hardwareDecoding();
    static double volume();
    static PlayerFit aspectRatio();

    // Reads the stored values once at start-up. A missing value keeps the
    // default, and the first unreadable one ends the load without a word.
    static QCoro::Task<> load();

    Q_INVOKABLE static void setHardwareDecoding(bool value);
    // `enregistrer` false changes the value for this run only (a volume
    // slider being dragged).
    Q_INVOKABLE static void setVolume(double value, bool enregistrer = true);
    Q_INVOKABLE static void setAspectRatio(PlayerFits::PlayerFit fit);

    // The engine's volume (0 to 200) for a 0 to 100 setting, on a cube-root
    // curve so that the low settings stay audible.
    Q_INVOKABLE static double volumeLecteur(double value);

    Q_INVOKABLE static QString fitName(PlayerFits::PlayerFit fit);
    static std::optional<PlayerFit> fitFromName(const QString &name);

    // Back to the defaults, as at start-up before `load`.
    static void resetForTests();

signals:
    void hardwareDecodingChanged(bool value);
    void volumeChanged(double value);
    void aspectRatioChanged(PlayerFits::PlayerFit value);

private:
    PlayerPrefsService() = default;
    void assignHardwareDecoding(bool value);
    void assignVolume(double value);
    void assignAspectRatio(PlayerFit value);

    bool m_hardwareDecoding = true;
    double m_volume = 100;
    PlayerFit m_aspectRatio = PlayerFit::original;
};
