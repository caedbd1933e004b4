#include "services/subscription_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "services/accounts_service.h"
#include "services/log_categories.h"
#include "services/user_data_records.h"
#include "utils/json_writer.h"

#include <simdjson.h>

#include <QDebug>

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

const QString kStatusKey = QStringLiteral("abonnement_v1");
const QString kReminderKey = QStringLiteral("abonnement_rappel");

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kTwelveHoursMs = 12 * 3'600'000;
// The widest date range the stored form allows (±8.64e15 ms around 1970).
constexpr qint64 kLimiteMs = 8'640'000'000'000'000;

struct Etat
{
    std::optional<SubscriptionInfo> enCache;
    std::function<QDateTime()> horloge;
};

Etat &etat()
{
    static Etat e;
    return e;
}

// The provider's expiry in seconds since the epoch: absent or empty means no
// date, text that is not a number counts as 0, and anything before the year
// 2000 (0 included) is no date either.
std::optional<QDateTime> readExpiry(const element &userInfo)
{
    const std::optional<QString> texte = jsonvalue::text(userInfo, "exp_date");
    if (!texte || texte->isEmpty())
        return std::nullopt;
    const qint64 secondes = jsonvalue::parseInteger(QStringView(*texte)).value_or(0);
    if (secondes > kLimiteMs / 1000 || secondes < -kLimiteMs / 1000)
        throw FormatException(QStringLiteral("date d'expiration hors limites"));
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(secondes * 1000);
    if (!date.isValid() || date.date().year() < 2000)
        return std::nullopt;
    return date;
}

// A stored member: absent or null gives `absent`, a JSON integer its value,
// anything else nothing (a wrong type).
std::optional<std::optional<qint64>> storedInteger(const element &object, std::string_view cle)
{
    const std::optional<element> valeur = jsonvalue::member(object, cle);
    if (!valeur)
        return std::optional<qint64>();
    if (valeur->type() != element_type::INT64)
        return std::nullopt;
    return std::optional<qint64>(qint64(valeur->get_int64().value_unsafe()));
}

std::optional<QDateTime> storedDate(qint64 ms)
{
    if (ms > kLimiteMs || ms < -kLimiteMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

} // namespace

SubscriptionInfo::SubscriptionInfo(QString status, std::optional<QDateTime> exp, qint64 max, qint64 actives,
                                   bool trial, QDateTime lu)
    : m_status(std::move(status))
    , m_exp(std::move(exp))
    , m_max(max)
    , m_actives(actives)
    , m_trial(trial)
    , m_lu(std::move(lu))
{
}

std::optional<qint64> SubscriptionInfo::joursRestants() const
{
    if (!m_exp)
        return std::nullopt;
    // Integer division truncates toward zero, on both sides of the expiry.
    return SubscriptionService::currentTime().msecsTo(*m_exp) / kDayMs;
}

bool SubscriptionInfo::expire() const
{
    const std::optional<qint64> jours = joursRestants();
    return jours && *jours < 0;
}

bool SubscriptionInfo::actif() const
{
    return m_status.toLower() == QLatin1String("active");
}

QByteArray SubscriptionInfo::toJson() const
{
    JsonWriter w;
    w.beginObject();
    w.key("status");
    w.string(m_status);
    w.key("exp");
    if (m_exp)
        w.integer(m_exp->toMSecsSinceEpoch());
    else
        w.null();
    w.key("max");
    w.integer(m_max);
    w.key("actives");
    w.integer(m_actives);
    w.key("trial");
    w.boolean(m_trial);
    w.key("lu");
    w.integer(m_lu.toMSecsSinceEpoch());
    w.endObject();
    return w.take();
}

std::optional<SubscriptionInfo> SubscriptionInfo::fromJson(const element &object)
{
    if (object.type() != element_type::OBJECT)
        return std::nullopt;

    const auto exp = storedInteger(object, "exp");
    const auto max = storedInteger(object, "max");
    const auto actives = storedInteger(object, "actives");
    const auto lu = storedInteger(object, "lu");
    if (!exp || !max || !actives || !lu)
        return std::nullopt;

    QString status;
    if (const std::optional<element> valeur = jsonvalue::member(object, "status")) {
        if (valeur->type() != element_type::STRING)
            return std::nullopt;
        status = *jsonvalue::text(*valeur);
    }

    const std::optional<element> trial = jsonvalue::member(object, "trial");
    const bool isTrial = trial && trial->type() == element_type::BOOL && trial->get_bool().value_unsafe();

    std::optional<QDateTime> expiration;
    if (*exp) {
        expiration = storedDate(**exp);
        if (!expiration)
            return std::nullopt;
    }
    QDateTime lecture = SubscriptionService::currentTime();
    if (*lu) {
        const std::optional<QDateTime> date = storedDate(**lu);
        if (!date)
            return std::nullopt;
        lecture = *date;
    }
    return SubscriptionInfo(status, expiration, max->value_or(0), actives->value_or(0), isTrial, lecture);
}

QCoro::Task<std::optional<SubscriptionInfo>> SubscriptionService::rafraichir(XtreamApi client)
{
    QString echec;
    try {
        const JsonDocument reponse = co_await client.getAccountInfo();
        const std::optional<element> u = jsonvalue::member(reponse.root(), "user_info");
        if (!u || u->type() != element_type::OBJECT)
            throw TypeException(QStringLiteral("réponse sans \"user_info\""));

        SubscriptionInfo info(jsonvalue::text(*u, "status").value_or(QString()), readExpiry(*u),
                              jsonvalue::integer(*u, "max_connections").value_or(0),
                              jsonvalue::integer(*u, "active_cons").value_or(0),
                              jsonvalue::text(*u, "is_trial") == QStringLiteral("1"), currentTime());
        etat().enCache = info;
        Preferences::instance().setString(AccountsService::cle(kStatusKey), QString::fromUtf8(info.toJson()));
        co_return info;
    } catch (const std::exception &e) {
        echec = errorTypeName(e);
    } catch (...) {
        echec = QStringLiteral("Exception");
    }
    qCWarning(lcSync).noquote() << QStringLiteral("Abonnement: lecture impossible (") + echec + ")";
    if (etat().enCache) {
        std::optional<SubscriptionInfo> copie = etat().enCache;
        co_return copie;
    }
    co_return co_await chargerCache();
}

QCoro::Task<std::optional<SubscriptionInfo>> SubscriptionService::chargerCache()
{
    try {
        const std::optional<QString> texte = Preferences::instance().getString(AccountsService::cle(kStatusKey));
        if (!texte)
            co_return std::nullopt;
        const JsonDocument document = JsonDocument::parse(texte->toUtf8());
        if (document.root().type() != element_type::OBJECT)
            throw TypeException(QStringLiteral("le statut stocké n'est pas un objet JSON"));
        std::optional<SubscriptionInfo> info = SubscriptionInfo::fromJson(document.root());
        etat().enCache = info;
        if (!info)
            qCWarning(lcSync).noquote() << QStringLiteral("Abonnement: cache illisible (membre de type inattendu)");
        co_return info;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Abonnement: cache illisible (") + errorText(e) + ")";
    }
    co_return std::nullopt;
}

bool SubscriptionService::datee(const SubscriptionInfo &info)
{
    return info.lu().msecsTo(currentTime()) > kTwelveHoursMs;
}

QCoro::Task<> SubscriptionService::verifierEcheance(SubscriptionInfo info, std::function<QString(qint64)> texte)
{
    try {
        const std::optional<qint64> jours = info.joursRestants();
        if (!jours || *jours < 0)
            co_return;
        Preferences &prefs = Preferences::instance();
        const QString cle = AccountsService::cle(kReminderKey);
        const qint64 alreadyDone = prefs.getInt(cle).value_or(0);
        if (*jours > 7) {
            // Renewed: both reminders are due again before the next expiry.
            if (alreadyDone != 0)
                prefs.remove(cle);
            co_return;
        }
        for (const qint64 seuil : {1, 7}) {
            if (*jours > seuil)
                continue;
            if (alreadyDone != 0 && alreadyDone <= seuil)
                co_return;
            // There is no notification facility to show the text yet; it
            // is built so that one can take it as it is.
            const QString message = texte ? texte(*jours) : QString();
            Q_UNUSED(message);
            prefs.setInt(cle, seuil);
            co_return;
        }
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("Abonnement: rappel impossible (") + errorTypeName(e) + ")";
    } catch (...) {
        qCWarning(lcSync).noquote() << QStringLiteral("Abonnement: rappel impossible (Exception)");
    }
}

std::optional<SubscriptionInfo> SubscriptionService::enCache()
{
    return etat().enCache;
}

QDateTime SubscriptionService::currentTime()
{
    const auto &horloge = etat().horloge;
    return horloge ? horloge() : QDateTime::currentDateTime();
}

void SubscriptionService::setClockForTests(std::function<QDateTime()> clock)
{
    etat().horloge = std::move(clock);
}

void SubscriptionService::resetForTests()
{
    etat() = Etat();
}
