/*
 * Queries a JSON service for the cast of a work and the titles of an actor, and keeps the answers
 * in memory. A cast request goes through a map from query to shared answer, so a second caller of
 * a running query waits for its signal instead of sending another. An actor's name first passes a
 * debounce timer; its titles are then kept under the normalised name and announced. Both paths use
 * the same address and JSON helpers, whose exceptions are logged and turned into an empty result.
 */
#include "services/cinema_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/http_client.h"
#include "models/json_document.h"
#include "services/log_categories.h"
#include "services/service_answer.h"
#include "services/xtream_api.h"
#include "utils/whitespace.h"
#include "utils/json_writer.h"
#include "utils/run_detached.h"
#include "utils/search_utils.h"
#include "utils/single_flight.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QCoroSignal>
#include <memory>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kTimeout = 25s;

using QueryParameters = QList<std::pair<QString, QString>>;

// One query's answer, shared by every caller of that query.
struct SharedRequest
{
    SingleFlightNotifier notifier;
    // Tells a finished answer from a running one: the signal fires once, so a caller that comes
    // after it must not wait.
    bool fini = false;
    QList<Acteur> acteurs;
};

// The map has no lock, so its users must share one thread. Entries are held by shared pointer
// because a request or a waiter can outlive its entry.
QHash<QString, std::shared_ptr<SharedRequest>> &memo()
{
    static QHash<QString, std::shared_ptr<SharedRequest>> m;
    return m;
}

// A failure as the log lines show it: its kind and its text.
QString describe(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppException *>(&e))
        return app->message().isEmpty() ? app->typeName() : app->typeName() + QStringLiteral(": ") + app->message();
    return QString::fromUtf8(e.what());
}

// The address of an endpoint with its query. Each value is encoded as a
// form component ("&", "#", "+" and "=" included), so no text can add a
// parameter or cut the query short.
QUrl adresse(const QString &fichier, const QueryParameters &parameters)
{
    QUrlQuery query;
    for (const auto &[cle, valeur] : parameters)
        query.addQueryItem(cle, XtreamApi::encodeQueryComponent(valeur));
    QUrl url = AppConfig::serviceEndpoint(fichier);
    url.setQuery(query);
    return url;
}

// The answer's body decoded as UTF-8 JSON; it must be an object.
QJsonObject jsonObject(const HttpResponse &response)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texte = utf8.decode(response.body);
    if (utf8.hasError())
        throw FormatException(QStringLiteral("Invalid UTF-8 answer"));
    QJsonParseError erreur;
    const QJsonDocument document = QJsonDocument::fromJson(texte.toUtf8(), &erreur);
    if (erreur.error != QJsonParseError::NoError)
        throw FormatException(QStringLiteral("Invalid JSON answer"));
    if (!document.isObject())
        throw TypeException(QStringLiteral("The answer is not a JSON object"));
    return document.object();
}

// A missing member and one of another type both throw, so a malformed answer does not pass for an
// empty array.
QJsonArray tableau(const QJsonObject &reponse, const QString &membre)
{
    const QJsonValue valeur = reponse.value(membre);
    if (valeur.isUndefined())
        throw TypeException(QStringLiteral("Missing \"%1\"").arg(membre));
    if (!valeur.isArray())
        throw TypeException(QStringLiteral("\"%1\" is not an array").arg(membre));
    return valeur.toArray();
}

QList<Acteur> readActors(const QJsonObject &reponse)
{
    QList<Acteur> acteurs;
    for (const QJsonValue &element : tableau(reponse, QStringLiteral("acteurs"))) {
        if (!element.isObject())
            continue;
        const QJsonObject objet = element.toObject();
        const QString nom = ServiceAnswer::text(objet.value(QStringLiteral("nom")));
        if (nom.isEmpty())
            continue;
        const QJsonValue photo = objet.value(QStringLiteral("photo"));
        acteurs.append({nom, photo.isNull() || photo.isUndefined() ? std::nullopt
                                                                     : std::optional(ServiceAnswer::text(photo))});
    }
    return acteurs;
}

// A caught failure ends as an empty list, which `distribution` does not keep. A status other than
// 200 gives the same without a log line.
QCoro::Task<QList<Acteur>> requestCast(QueryParameters parameters)
{
    try {
        const QUrl url = adresse(QStringLiteral("distribution.php"), parameters);
        const HttpResponse response = co_await HttpClient::get(url, kTimeout);
        if (response.status != 200)
            co_return QList<Acteur>();
        co_return readActors(jsonObject(response));
    } catch (const std::exception &e) {
        qCWarning(lcProvider).noquote() << QStringLiteral("[cinema] distribution: ") + describe(e);
    }
    co_return QList<Acteur>();
}

// The memo key: the parameters as a JSON object, in their order.
QString memoKey(const QueryParameters &parameters)
{
    // Names go into the key with the values, so the same text given as cast or as title makes two
    // different entries.
    JsonWriter w;
    w.beginObject();
    for (const auto &[cle, valeur] : parameters) {
        const QByteArray nom = cle.toUtf8();
        w.key(std::string_view(nom.constData(), size_t(nom.size())));
        w.string(valeur);
    }
    w.endObject();
    return QString::fromUtf8(w.take());
}

} // namespace

QCoro::Task<QList<Acteur>> CinemaService::distribution(std::optional<QString> noms, bool isSeries, QString titre,
                                                       std::optional<QString> tmdb)
{
    // Only usable values become parameters: a blank cast text, the id "0" and the title "Heat"
    // leave just the title and the type.
    QueryParameters parameters;
    if (noms) {
        const QString texte = trimWhitespace(*noms).toString();
        if (!texte.isEmpty())
            parameters.append({QStringLiteral("noms"), texte});
    }
    if (tmdb) {
        const QString id = trimWhitespace(*tmdb).toString();
        if (!id.isEmpty() && id != QLatin1String("0"))
            parameters.append({QStringLiteral("tmdb"), id});
    }
    if (!trimWhitespace(titre).isEmpty())
        parameters.append({QStringLiteral("titre"), cleTitre(titre)});
    // Without cast, id or title there is nothing to look up.
    if (parameters.isEmpty())
        co_return QList<Acteur>();
    // Added after the emptiness test, since the type is always known and would make the list look
    // usable on its own.
    parameters.append({QStringLiteral("type"), isSeries ? QStringLiteral("series") : QStringLiteral("movie")});

    const QString cle = memoKey(parameters);
    if (const auto it = memo().constFind(cle); it != memo().cend()) {
        // The local pointer keeps the notifier alive during the wait, as an empty answer or a
        // reset may drop the map's entry meanwhile. Those waiting on an empty answer get that
        // empty list and send nothing themselves.
        const std::shared_ptr<SharedRequest> partage = *it;
        if (!partage->fini)
            co_await qCoro(&partage->notifier, &SingleFlightNotifier::finished);
        QList<Acteur> copie = partage->acteurs;
        co_return copie;
    }

    const auto partage = std::make_shared<SharedRequest>();
    // Inserted before the first suspension, so a caller arriving during the request finds this
    // entry and joins it.
    memo().insert(cle, partage);
    QList<Acteur> acteurs = co_await requestCast(parameters);
    // The list and the flag are set before the signal, because resumed waiters read the list. The
    // comparison with the map's entry below spares a newer request that took the same key after a
    // reset.
    partage->acteurs = acteurs;
    partage->fini = true;
    // An empty cast may be a passing failure: the next sheet asks again.
    if (acteurs.isEmpty() && memo().value(cle) == partage)
        memo().remove(cle);
    emit partage->notifier.finished();
    co_return acteurs;
}

void CinemaService::resetForTests()
{
    memo().clear();
}

RechercheActeurs::RechercheActeurs()
{
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(kAttente);
    connect(&m_debounceTimer, &QTimer::timeout, this, &RechercheActeurs::lancer);
}

RechercheActeurs *RechercheActeurs::instance()
{
    static RechercheActeurs *const object = new RechercheActeurs;
    return object;
}

RechercheActeurs *RechercheActeurs::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership and delete an object that C++ code still
    // reaches through `instance`.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

std::optional<QSet<QString>> RechercheActeurs::titresPour(const QString &name)
{
    const QString n = normalize(name);
    if (n.size() <= 3)
        return std::nullopt;
    if (const auto it = m_results.constFind(n); it != m_results.cend())
        return *it;
    // Only a changed name restarts the timer, so asking again for the same one does not delay it.
    // With 450 ms, a name at 0 and another at 300 lead to one look-up, of the second, at 750.
    if (n != m_last) {
        m_last = n;
        m_debounceTimer.start();
    }
    return std::nullopt;
}

void RechercheActeurs::lancer()
{
    const QString n = m_last;
    if (m_loading.contains(n) || m_results.contains(n))
        return;
    runDetached(charger(n));
}

QCoro::Task<> RechercheActeurs::charger(QString n)
{
    const quint64 generation = m_generation;
    m_loading.insert(n);
    QSet<QString> titres;
    try {
        const QueryParameters parameters{{QStringLiteral("q"), n}};
        const QUrl url = adresse(QStringLiteral("acteur.php"), parameters);
        const HttpResponse response = co_await HttpClient::get(url, kTimeout);
        if (response.status == 200) {
            for (const QJsonValue &element : tableau(jsonObject(response), QStringLiteral("titres"))) {
                const QString titre = cleTitre(ServiceAnswer::text(element));
                if (titre.size() >= 2)
                    titres.insert(titre);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcProvider).noquote() << QStringLiteral("[cinema] acteur: ") + describe(e);
        // Drops titles read before the failure, so a partly read answer is not kept as the full
        // one.
        titres.clear();
    }
    // A reset has already emptied the sets, and the same name may be loading again since, so an
    // outdated look-up leaves without touching them.
    if (generation != m_generation)
        co_return;
    // Kept even when empty: the name is not asked again in this process.
    m_results.insert(n, titres);
    m_loading.remove(n);
    // Raised for an empty or failed look-up too, since `titresPour` now returns an empty set
    // instead of nothing.
    ++m_revision;
    emit changed();
}

void RechercheActeurs::resetForTests(std::chrono::milliseconds attente)
{
    RechercheActeurs *self = instance();
    self->m_debounceTimer.stop();
    self->m_debounceTimer.setInterval(attente);
    self->m_results.clear();
    self->m_loading.clear();
    // With the last name emptied, the same name can start the timer again after the reset.
    self->m_last.clear();
    ++self->m_generation;
}
