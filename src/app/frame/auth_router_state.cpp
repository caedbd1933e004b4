/*
 * Keeps a cached route in step with the two startup flags by recomputing it through the pure
 * routeFor on each change.
 */
#include "frame/auth_router_state.h"

#include "frame/startup.h"
#include "utils/device_type.h"

AuthRouterState::AuthRouterState(QObject *parent)
    : QObject(parent)
{
    connect(Startup::instance(), &Startup::bootstrapDoneChanged, this, &AuthRouterState::rebuild);
    connect(Startup::instance(), &Startup::lancementVuChanged, this, &AuthRouterState::rebuild);
    // The flags may already be set by now, in which case neither signal would come to correct the
    // initial Splash.
    rebuild();
}

AuthRouterState::Route AuthRouterState::routeFor(bool bootstrapDone, bool lancementVu, bool isTv)
{
    if (!bootstrapDone || !lancementVu)
        return Route::Splash;
    return isTv ? Route::TvRouter : Route::Landing;
}

void AuthRouterState::rebuild()
{
    const Route route = routeFor(Startup::bootstrapDone(), Startup::lancementVu(), DeviceType::isTv());
    if (route == m_route)
        return;
    m_route = route;
    emit routeChanged();
}
