#include "services/cinema_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/http_client.h"
#include "models/json_document.h"
#include "services/log_categories.h"
#include "services/service_answer.h"
#include "services/xtream_api.h"
#include "utils/espaces.h"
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

constexpr std::chrono::milliseconds kDelai = 25s;

using Parametres = QList<std::pair<QString, QString>>;

// One query's answer, shared by every caller of that query.
struct Partage
{
    SingleFlightNotifier notifier;
    bool fini = false;
    QList<Acteur> acteurs;
};

QHash<QString, std::shared_ptr<Partage>> &memo()
{
    static QHash<QString, std::shared_ptr<Partage>> m;
    return m;
}

// A failure as the log lines show it: its kind and its text.
QString decrire(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppException *>(&e))
        return app->message().isEmpty() ? app->typeName() : app->typeName() + QStringLiteral(": ") + app->message();
    return QString::fromUtf8(e.what());
}

// The address of an endpoint with its query. Each value is encoded as a
// form component ("&", "#", "+" and "=" included), so no text can add a
// parameter or cut the query short.
QUrl adresse(const QString &fichier, const Parametres &parametres)
{
    QUrlQuery query;
    for (const auto &[cle, valeur] : parametres)
        query.addQueryItem(cle, XtreamApi::encodeQueryComponent(valeur));
    QUrl url = AppConfig::serviceEndpoint(fichier);
    url.setQuery(query);
    return url;
}

// The answer's body decoded as UTF-8 JSON; it must be an object.
QJsonObject objetJson(const HttpResponse &response)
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

QJsonArray tableau(const QJsonObject &reponse, const QString &membre)
{
    const QJsonValue valeur = reponse.value(membre);
    if (valeur.isUndefined())
        throw TypeException(QStringLiteral("Missing \"%1\"").arg(membre));
    if (!valeur.isArray())
        throw TypeException(QStringLiteral("\"%1\" is not an array").arg(membre));
    return valeur.toArray();
}

QList<Acteur> lireActeurs(const QJsonObject &reponse)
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

QCoro::Task<QList<Acteur>> demanderDistribution(Parametres parametres)
{
    try {
        const QUrl url = adresse(QStringLiteral("distribution.php"), parametres);
        const HttpResponse response = co_await HttpClient::get(url, kDelai);
        if (response.status != 200)
            co_return QList<Acteur>();
        co_return lireActeurs(objetJson(response));
    } catch (const std::exception &e) {
        qCWarning(lcProvider).noquote() << QStringLiteral("[cinema] distribution: ") + decrire(e);
    }
    co_return QList<Acteur>();
}

// The memo key: the parameters as a JSON object, in their order.
QString cleMemo(const Parametres &parametres)
{
    JsonWriter w;
    w.beginObject();
    for (const auto &[cle, valeur] : parametres) {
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
    Parametres parametres;
    if (noms) {
        const QString texte = trimEspaces(*noms).toString();
        if (!texte.isEmpty())
            parametres.append({QStringLiteral("noms"), texte});
    }
    if (tmdb) {
        const QString id = trimEspaces(*tmdb).toString();
        if (!id.isEmpty() && id != QLatin1String("0"))
            parametres.append({QStringLiteral("tmdb"), id});
    }
    if (!trimEspaces(titre).isEmpty())
        parametres.append({QStringLiteral("titre"), cleTitre(titre)});
    // Without cast, id or title there is nothing to look up.
    if (parametres.isEmpty())
        co_return QList<Acteur>();
    parametres.append({QStringLiteral("type"), isSeries ? QStringLiteral("series") : QStringLiteral("movie")});

    const QString cle = cleMemo(parametres);
    if (const auto it = memo().constFind(cle); it != memo().cend()) {
        const std::shared_ptr<Partage> partage = *it;
        if (!partage->fini)
            co_await qCoro(&partage->notifier, &SingleFlightNotifier::finished);
        QList<Acteur> copie = partage->acteurs;
        co_return copie;
    }

    const auto partage = std::make_shared<Partage>();
    memo().insert(cle, partage);
    QList<Acteur> acteurs = co_await demanderDistribution(parametres);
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
    m_minuteur.setSingleShot(true);
    m_minuteur.setInterval(kAttente);
    connect(&m_minuteur, &QTimer::timeout, this, &RechercheActeurs::lancer);
}

RechercheActeurs *RechercheActeurs::instance()
{
    static RechercheActeurs *const object = new RechercheActeurs;
    return object;
}

RechercheActeurs *RechercheActeurs::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

std::optional<QSet<QString>> RechercheActeurs::titresPour(const QString &name)
{
    const QString n = normalize(name);
    if (n.size() <= 3)
        return std::nullopt;
    if (const auto it = m_resultats.constFind(n); it != m_resultats.cend())
        return *it;
    if (n != m_dernier) {
        m_dernier = n;
        m_minuteur.start();
    }
    return std::nullopt;
}

void RechercheActeurs::lancer()
{
    const QString n = m_dernier;
    if (m_enCours.contains(n) || m_resultats.contains(n))
        return;
    runDetached(charger(n));
}

QCoro::Task<> RechercheActeurs::charger(QString n)
{
    const quint64 generation = m_generation;
    m_enCours.insert(n);
    QSet<QString> titres;
    try {
        const Parametres parametres{{QStringLiteral("q"), n}};
        const QUrl url = adresse(QStringLiteral("acteur.php"), parametres);
        const HttpResponse response = co_await HttpClient::get(url, kDelai);
        if (response.status == 200) {
            for (const QJsonValue &element : tableau(objetJson(response), QStringLiteral("titres"))) {
                const QString titre = cleTitre(ServiceAnswer::text(element));
                if (titre.size() >= 2)
                    titres.insert(titre);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcProvider).noquote() << QStringLiteral("[cinema] acteur: ") + decrire(e);
        titres.clear();
    }
    if (generation != m_generation)
        co_return;
    // Kept even when empty: the name is not asked again in this process.
    m_resultats.insert(n, titres);
    m_enCours.remove(n);
    ++m_revision;
    emit changed();
}

void RechercheActeurs::resetForTests(std::chrono::milliseconds attente)
{
    RechercheActeurs *self = instance();
    self->m_minuteur.stop();
    self->m_minuteur.setInterval(attente);
    self->m_resultats.clear();
    self->m_enCours.clear();
    self->m_dernier.clear();
    ++self->m_generation;
}
