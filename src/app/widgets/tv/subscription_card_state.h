#pragma once

#include "services/subscription_service.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

// One line of the subscription card: a label (may be empty), a value and
// the value's colour.
struct SubscriptionLine
{
    QString label;
    QString value;
    QColor colour;

    bool operator==(const SubscriptionLine &) const = default;
};

// The state of the subscription card: the status last known (this run's,
// else the stored copy), then a fresh one from the provider. The card stores
// nothing itself; every value comes from the subscription service.
class SubscriptionCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Larger texts and spacing on a TV.
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The figures were read more than 12 hours ago.
    Q_PROPERTY(bool stale READ stale NOTIFY changed)
    // {label, value, colour} per line, in display order.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(int iconSize READ iconSize NOTIFY tvChanged)
    Q_PROPERTY(int titleSize READ titleSize NOTIFY tvChanged)
    Q_PROPERTY(int textSize READ textSize NOTIFY tvChanged)
    Q_PROPERTY(int staleSize READ staleSize NOTIFY tvChanged)
    Q_PROPERTY(int margin READ margin NOTIFY tvChanged)
    Q_PROPERTY(int labelWidth READ labelWidth NOTIFY tvChanged)

public:
    explicit SubscriptionCardState(QObject *parent = nullptr);

    bool tv() const { return m_tv; }
    void setTv(bool tv);
    bool hasInfo() const { return m_info.has_value(); }
    bool loading() const { return m_loading; }
    bool stale() const;
    QVariantList lines() const;
    const std::optional<SubscriptionInfo> &info() const { return m_info; }

    int iconSize() const { return m_tv ? 24 : 20; }
    int titleSize() const { return m_tv ? 20 : 16; }
    int textSize() const { return m_tv ? 15 : 13; }
    int staleSize() const { return m_tv ? 13 : 11; }
    int margin() const { return m_tv ? 20 : 16; }
    int labelWidth() const { return m_tv ? 160 : 120; }

    // The lines of a status against the current clock.
    static QList<SubscriptionLine> lines(const SubscriptionInfo &info);
    // "dd/mm/yyyy".
    static QString _date(const QDateTime &date);

    // Shows the stored copy when nothing is known yet, then asks the
    // provider of the current playlist (if one is loaded) for a fresh status.
    // Started when the card appears; nobody awaits it.
    Q_INVOKABLE void _charger();
    // The same, awaitable (tests).
    static QCoro::Task<> charger(QPointer<SubscriptionCardState> self);

signals:
    void tvChanged();
    void changed();

private:
    bool m_tv = false;
    bool m_loading = false;
    std::optional<SubscriptionInfo> m_info;
};
