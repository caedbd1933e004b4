#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The gate's choice of view: the splash until the boot steps have ended and
// the minimum splash time has passed, then the TV router on a TV-style
// device, else the touch interface's landing page. The TV flag is read when
// the choice is made, not followed afterwards.
class AuthRouterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Route route READ route NOTIFY routeChanged)

public:
    enum class Route { Splash, TvRouter, Landing };
    Q_ENUM(Route)

    explicit AuthRouterState(QObject *parent = nullptr);

    static Route routeFor(bool bootstrapDone, bool lancementVu, bool isTv);

    Route route() const { return m_route; }
    // Chooses again from the flags as they stand (the root does so on every
    // rebuild); the flags' own changes do it by themselves.
    Q_INVOKABLE void rebuild();

signals:
    void routeChanged();

private:
    Route m_route = Route::Splash;
};
