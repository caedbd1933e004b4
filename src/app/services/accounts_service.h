#pragma once

#include "models/account.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <optional>

class Preferences;
class QJSEngine;
class QQmlEngine;

// The server accounts of the signed-in cloud user, cached in the preference
// store, and the active one. The active account id turns preference keys
// into their per-account form (cle). The cached list never holds passwords:
// they live only in memory, for the run that fetched them.
class AccountsService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static AccountsService *instance();
    static AccountsService *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // key + "_a" + the active account id ("fav_live_a12"), or the key
    // unchanged when no account is active.
    static QString cle(const QString &key);
    static std::optional<qint64> activeAccountId();
    static QList<Account> comptes();
    // Grows by one after each refresh of the list.
    static int revision();

    // Loads the cached list and active account at start. Never fails.
    static QCoro::Task<> chargerCache();
    // Fetches the list from the service and stores it; request errors reach
    // the caller and change nothing.
    static QCoro::Task<QList<Account>> rafraichir();
    static QCoro::Task<> _persister();
    // One-time copy of the bare favourite and hidden-category lists to the
    // active account's keys.
    static QCoro::Task<> _migrerClesNues(Preferences &store);

    static void resetForTests();
    // Lets tests of per-account storage pick the active account directly.
    static void setActiveAccountIdForTests(std::optional<qint64> id);

signals:
    void revisionChanged();

private:
    AccountsService() = default;

    QList<Account> m_accounts;
    std::optional<qint64> m_activeAccountId;
    int m_revision = 0;
};
