#include "frame/notification_router.h"

#include "frame/log_categories.h"

#include <QDebug>
#include <QQmlEngine>

NotificationRouter *NotificationRouter::instance()
{
    static NotificationRouter *const object = new NotificationRouter;
    return object;
}

NotificationRouter *NotificationRouter::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool NotificationRouter::prete()
{
    return instance()->m_prete;
}

void NotificationRouter::applicationPrete()
{
    NotificationRouter *self = instance();
    if (self->m_prete)
        return;
    self->m_prete = true;
    qCDebug(lcShell).noquote() << QStringLiteral("[NOTIF] application prête");
    emit self->preteChanged();
}

void NotificationRouter::applicationIndisponible()
{
    NotificationRouter *self = instance();
    const bool changement = self->m_prete;
    self->m_prete = false;
    qCDebug(lcShell).noquote() << QStringLiteral("[NOTIF] application redevenue indisponible");
    if (changement)
        emit self->preteChanged();
}

std::optional<int> NotificationRouter::pendingNotificationTab()
{
    return instance()->m_onglet;
}

void NotificationRouter::setPendingNotificationTab(std::optional<int> tab)
{
    NotificationRouter *self = instance();
    if (self->m_onglet == tab)
        return;
    self->m_onglet = tab;
    emit self->pendingNotificationTabChanged();
}

QVariant NotificationRouter::pendingNotificationTabQml() const
{
    return m_onglet ? QVariant(*m_onglet) : QVariant();
}

QVariant NotificationRouter::prendreOngletDemande()
{
    const std::optional<int> onglet = pendingNotificationTab();
    if (!onglet || *onglet < 0 || *onglet > 4)
        return {};
    setPendingNotificationTab(std::nullopt);
    return *onglet;
}

void NotificationRouter::resetForTests()
{
    NotificationRouter *self = instance();
    self->m_prete = false;
    self->m_onglet.reset();
}
