/*
 * Keeps two facts in one object shared by C++ and QML: whether the application is ready, and which
 * tab a notification asked for. The static methods reach that state through instance(). A request
 * goes in with setPendingNotificationTab() and comes out once with takeRequestedTab(), which
 * empties it.
 */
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
    // Without this the engine could take ownership and delete an object that C++ callers still
    // use.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool NotificationRouter::prete()
{
    return instance()->m_ready;
}

void NotificationRouter::applicationPrete()
{
    NotificationRouter *self = instance();
    if (self->m_ready)
        return;
    self->m_ready = true;
    qCDebug(lcShell).noquote() << QStringLiteral("[NOTIF] application prête");
    emit self->preteChanged();
}

void NotificationRouter::applicationIndisponible()
{
    NotificationRouter *self = instance();
    // The former state decides on the signal: a repeated call logs again but emits nothing.
    const bool changement = self->m_ready;
    self->m_ready = false;
    qCDebug(lcShell).noquote() << QStringLiteral("[NOTIF] application redevenue indisponible");
    if (changement)
        emit self->preteChanged();
}

std::optional<int> NotificationRouter::pendingNotificationTab()
{
    return instance()->m_tab;
}

void NotificationRouter::setPendingNotificationTab(std::optional<int> tab)
{
    NotificationRouter *self = instance();
    if (self->m_tab == tab)
        return;
    self->m_tab = tab;
    emit self->pendingNotificationTabChanged();
}

QVariant NotificationRouter::pendingNotificationTabQml() const
{
    return m_tab ? QVariant(*m_tab) : QVariant();
}

QVariant NotificationRouter::takeRequestedTab()
{
    const std::optional<int> onglet = pendingNotificationTab();
    // Tab 0 is a real request, so presence and range are tested apart: 4 is returned once, while 5
    // gives nothing and stays stored.
    if (!onglet || *onglet < 0 || *onglet > 4)
        return {};
    setPendingNotificationTab(std::nullopt);
    return *onglet;
}

void NotificationRouter::resetForTests()
{
    NotificationRouter *self = instance();
    // Written directly, so neither change signal goes out.
    self->m_ready = false;
    self->m_tab.reset();
}
