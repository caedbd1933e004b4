/*
 * Keeps the subscription status a card shows and turns it into coloured lines. The status starts
 * from the service's in-memory copy; a load then fills a gap from the stored copy and asks the
 * provider for a fresh one, signalling after each step. The lines are not kept but rebuilt on each
 * read, so they follow the clock at that moment.
 */
#include "widgets/tv/subscription_card_state.h"

#include "frame/app_theme.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "utils/run_detached.h"

#include <QVariantMap>

namespace {

// The days-left line turns to the warning colour from this many days down.
constexpr qint64 kWarningDays = 7;

} // namespace

SubscriptionCardState::SubscriptionCardState(QObject *parent)
    : QObject(parent)
    , m_info(SubscriptionService::enCache())
{
}

void SubscriptionCardState::setTv(bool tv)
{
    if (tv == m_tv)
        return;
    m_tv = tv;
    emit tvChanged();
}

bool SubscriptionCardState::stale() const
{
    return m_info && SubscriptionService::datee(*m_info);
}

QVariantList SubscriptionCardState::lines() const
{
    QVariantList result;
    if (!m_info)
        return result;
    // Each line becomes a map because QML reads the entries by key.
    for (const SubscriptionLine &line : lines(*m_info))
        result.append(QVariantMap{{QStringLiteral("label"), line.label},
                                  {QStringLiteral("value"), line.value},
                                  {QStringLiteral("colour"), line.colour}});
    return result;
}

QList<SubscriptionLine> SubscriptionCardState::lines(const SubscriptionInfo &info)
{
    const auto texts = AppLocalizations::of(nullptr);
    // Evaluated once, so every line sees the same clock.
    const std::optional<qint64> jours = info.joursRestants();
    const bool expire = jours && *jours < 0;

    QList<SubscriptionLine> lines;
    // Expiry is tested first, so a status still marked active reads as expired once its days are
    // negative. Day 0 does not count as expired.
    if (expire)
        lines.append({texts->subscriptionStatus(), texts->subscriptionExpired(), AppTheme::errorColor()});
    else if (info.actif())
        lines.append({texts->subscriptionStatus(), texts->subscriptionActive(), AppTheme::statusGood()});
    else
        lines.append({texts->subscriptionStatus(), info.status(), AppTheme::bodyText()});

    lines.append({texts->subscriptionExpires(), info.exp() ? _date(*info.exp()) : texts->subscriptionNoExpiry(),
                  AppTheme::bodyText()});
    // Skipped without an expiry date or once expired. With 7 days left the line takes the warning
    // colour, with 8 the normal one.
    if (jours && !expire)
        lines.append({QString(), texts->subscriptionDaysLeft(*jours),
                      *jours <= kWarningDays ? AppTheme::warning() : AppTheme::bodyText()});
    if (info.max() > 0)
        lines.append({texts->subscriptionConnections(), QStringLiteral("%1 / %2").arg(info.actives()).arg(info.max()),
                      AppTheme::bodyText()});
    if (info.trial())
        lines.append({QString(), texts->subscriptionTrial(), AppTheme::warning()});
    return lines;
}

QString SubscriptionCardState::_date(const QDateTime &date)
{
    // Day and month are padded to two digits: 5 March 2025 gives "05/03/2025".
    const QDate day = date.date();
    return QStringLiteral("%1/%2/%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year());
}

void SubscriptionCardState::_charger()
{
    runDetached(charger(this));
}

// The card can be destroyed while a request is pending, so `self` is tested again after each wait
// before it is touched. This is why the method is static and takes a QPointer instead of using
// `this`.
QCoro::Task<> SubscriptionCardState::charger(QPointer<SubscriptionCardState> self)
{
    // The provider client is read once, when the load starts.
    const std::optional<XtreamApi> api = ContentProvider::instance()->api();
    if (!self)
        co_return;
    // The stored copy is read only when nothing is known, so it cannot replace a newer status.
    if (!self->m_info) {
        std::optional<SubscriptionInfo> cache = co_await SubscriptionService::chargerCache();
        if (!self)
            co_return;
        if (cache) {
            self->m_info = std::move(cache);
            emit self->changed();
        }
    }
    // Without a provider client the load ends here, and `loading` never turns true.
    if (!api || !self)
        co_return;
    self->m_loading = true;
    emit self->changed();
    std::optional<SubscriptionInfo> result = co_await SubscriptionService::rafraichir(*api);
    if (!self)
        co_return;
    // Status and flag both change before the one signal, so bindings never see the new status
    // while still loading.
    self->m_info = std::move(result);
    self->m_loading = false;
    emit self->changed();
}
