#pragma once

#include "services/xtream_api.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QCoroTask>
#include <functional>
#include <optional>

namespace simdjson::dom {
class element;
}

// The state of the user's subscription as the provider reported it at one
// moment. Never changed once built.
class SubscriptionInfo
{
public:
    SubscriptionInfo(QString status, std::optional<QDateTime> exp, qint64 max, qint64 actives, bool trial,
                     QDateTime lu);

    // The provider's status word ("Active", "Expired"...); empty when absent.
    const QString &status() const { return m_status; }
    // Local time of the expiry; none without a date (or one before 2000).
    const std::optional<QDateTime> &exp() const { return m_exp; }
    // Simultaneous connections allowed and open now.
    qint64 max() const { return m_max; }
    qint64 actives() const { return m_actives; }
    bool trial() const { return m_trial; }
    // When the status was read from the provider (local time).
    const QDateTime &lu() const { return m_lu; }

    // Whole days from now to the expiry, truncated toward zero: 23 hours
    // left gives 0, and so does anything up to a day after the expiry.
    // None without an expiry date.
    std::optional<qint64> joursRestants() const;
    bool expire() const;
    bool actif() const;

    // {"status","exp","max","actives","trial","lu"}, dates in milliseconds
    // since the epoch ("exp" null without a date).
    QByteArray toJson() const;
    // The stored form read back. None when a member has the wrong JSON type;
    // a missing "lu" reads as now.
    static std::optional<SubscriptionInfo> fromJson(const simdjson::dom::element &object);

    bool operator==(const SubscriptionInfo &) const = default;

private:
    QString m_status;
    std::optional<QDateTime> m_exp;
    qint64 m_max;
    qint64 m_actives;
    bool m_trial;
    QDateTime m_lu;
};

// The provider's subscription status: read through the provider client, kept
// in memory and, per account, in the preference store ("abonnement_v1") so
// that it shows at once on the next start; plus the bookkeeping of the expiry
// reminder ("abonnement_rappel": the 7- or 1-day threshold already reminded).
// Nothing here throws: failures are logged and the last known status stands.
class SubscriptionService
{
public:
    SubscriptionService() = delete;

    // Reads the status from the provider, keeps and stores it. On failure,
    // the status in memory, else the stored one, else none.
    static QCoro::Task<std::optional<SubscriptionInfo>> rafraichir(XtreamApi client);
    // The stored status of the account, which becomes the one in memory
    // (none included when it has a member of the wrong type). None, with
    // memory unchanged, when nothing is stored or it cannot be read.
    static QCoro::Task<std::optional<SubscriptionInfo>> chargerCache();
    // More than 12 hours since the status was read.
    static bool datee(const SubscriptionInfo &info);
    // Gives the 7-day reminder, then the 1-day reminder, once each as the
    // expiry nears (the text comes from `texte`, given the days left), and
    // re-arms both once more than 7 days remain.
    static QCoro::Task<> verifierEcheance(SubscriptionInfo info, std::function<QString(qint64)> texte);
    // The last status read or loaded in this run.
    static std::optional<SubscriptionInfo> enCache();

    // The clock of the status dates (the system's local time unless a test
    // sets one).
    static QDateTime currentTime();
    static void setClockForTests(std::function<QDateTime()> clock);
    // Forgets the status in memory and the test clock.
    static void resetForTests();
};
