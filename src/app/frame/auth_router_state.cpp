#include "frame/auth_router_state.h"

#include "frame/startup.h"
#include "utils/device_type.h"

AuthRouterState::AuthRouterState(QObject *parent)
    : QObject(parent)
{
    connect(Startup::instance(), &Startup::bootstrapDoneChanged, this, &AuthRouterState::reconstruire);
    connect(Startup::instance(), &Startup::lancementVuChanged, this, &AuthRouterState::reconstruire);
    reconstruire();
}

AuthRouterState::Vue AuthRouterState::decider(bool bootstrapDone, bool lancementVu, bool isTv)
{
    if (!bootstrapDone || !lancementVu)
        return Vue::Lancement;
    return isTv ? Vue::TvRouter : Vue::Landing;
}

void AuthRouterState::reconstruire()
{
    const Vue vue = decider(Startup::bootstrapDone(), Startup::lancementVu(), DeviceType::isTv());
    if (vue == m_vue)
        return;
    m_vue = vue;
    emit vueChanged();
}
