#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// Whether the application is ready for notifications, and the tab that a
// notification asked the touch shell to show (QML: `NotificationRouter`).
class NotificationRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool prete READ prete NOTIFY preteChanged)
    // A tab from 0 to 4, or undefined when nothing is asked.
    Q_PROPERTY(QVariant pendingNotificationTab READ pendingNotificationTabQml NOTIFY pendingNotificationTabChanged)

public:
    static NotificationRouter *instance();
    static NotificationRouter *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    static bool prete();
    // Logs only when it was not ready yet.
    Q_INVOKABLE static void applicationPrete();
    Q_INVOKABLE static void applicationIndisponible();

    static std::optional<int> pendingNotificationTab();
    static void setPendingNotificationTab(std::optional<int> tab);
    QVariant pendingNotificationTabQml() const;
    // The tab asked for, when it is one of 0 to 4; the request is emptied.
    // Anything else gives undefined and stays as it is.
    Q_INVOKABLE static QVariant takeRequestedTab();

    static void resetForTests();

signals:
    void preteChanged();
    void pendingNotificationTabChanged();

private:
    NotificationRouter() = default;

    bool m_ready = false;
    std::optional<int> m_tab;
};
