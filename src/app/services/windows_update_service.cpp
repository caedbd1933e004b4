/*
 * Asks the service for its current version and emits updateOffered when that is newer than the
 * installed one and comes with an https link. A flag on the one shared object limits this to a
 * single offer per run: verifier tests it before the request and again after the wait, and raises
 * it just before the signal. As long as no offer was made, a later call asks again.
 */
#include "services/windows_update_service.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/http_client.h"
#include "platform/version_info.h"
#include "services/log_categories.h"
#include "services/service_answer.h"

#include <QDebug>
#include <QQmlEngine>

using namespace std::chrono_literals;

WindowsUpdateService *WindowsUpdateService::instance()
{
    // Created on first use and not deleted here, so the pointer that verifier keeps across its
    // wait stays valid.
    static WindowsUpdateService *const object = new WindowsUpdateService;
    return object;
}

WindowsUpdateService *WindowsUpdateService::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could delete the object together with itself, while instance()
    // would still hand it out.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool WindowsUpdateService::dialogShown()
{
    return instance()->m_dialogShown;
}

void WindowsUpdateService::resetForTests()
{
    instance()->m_dialogShown = false;
}

QCoro::Task<std::optional<UpdateOffer>> WindowsUpdateService::verifier(QPointer<QObject> navigator)
{
    WindowsUpdateService *self = instance();
    if (self->m_dialogShown)
        co_return std::nullopt;

    QString failure;
    try {
        // The dotted version; the build number after "+" plays no part.
        const QString installed = platform::productVersion().section(QLatin1Char('+'), 0, 0);

        const HttpResponse response = co_await HttpClient::get(AppConfig::serviceEndpoint("windows-version.php"), 10s);
        if (response.status != 200) {
            qCWarning(lcUpdate).noquote() << "windows-version: HTTP " + QString::number(response.status);
            co_return std::nullopt;
        }
        const QJsonObject answer = ServiceAnswer::decodeObject(response);
        const QString version = ServiceAnswer::text(answer.value(QStringLiteral("version"))).trimmed();
        const QString link = ServiceAnswer::text(answer.value(QStringLiteral("url"))).trimmed();
        // An offer needs both texts; an answer lacking either is dropped without a log line.
        if (version.isEmpty() || link.isEmpty())
            co_return std::nullopt;

        // Only a secure download link is ever offered to the user.
        const QUrl url(link, QUrl::StrictMode);
        // StrictMode makes a malformed link invalid instead of mending it. The scheme test also
        // drops links that have no scheme.
        if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) {
            qCWarning(lcUpdate).noquote() << QStringLiteral("windows-version: lien ignoré (schéma non https)");
            co_return std::nullopt;
        }
        if (!estPlusRecente(version, installed))
            co_return std::nullopt;
        // The interface root may be gone by the time the answer arrives; the
        // offer waits for the next run then.
        if (!navigator || self->m_dialogShown)
            co_return std::nullopt;

        // Raised before the signal goes out, so a directly connected slot that calls verifier
        // again gets no second offer.
        self->m_dialogShown = true;
        const UpdateOffer offer{version, url};
        emit self->updateOffered(offer.version, offer.link);
        co_return offer;
    } catch (const AppException &e) {
        failure = e.typeName();
    } catch (...) {
        failure = QStringLiteral("Exception");
    }
    qCWarning(lcUpdate).noquote() << QStringLiteral("windows-version: contrôle impossible (") + failure + ")";
    co_return std::nullopt;
}

// Compares number by number from the left, and the first difference decides: 1.10.0 is newer than
// 1.9.9 because 10 is above 9, where a text comparison would say the opposite.
bool WindowsUpdateService::estPlusRecente(const QString &candidate, const QString &installed)
{
    const QList<qint64> a = _segments(candidate);
    const QList<qint64> b = _segments(installed);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // The shorter version is padded with zeros, so 1.2 and 1.2.0 are equal and neither is
        // newer.
        const qint64 x = a.value(i, 0);
        const qint64 y = b.value(i, 0);
        if (x != y)
            return x > y;
    }
    return false;
}

// Cuts a version into its numbers without a leading "v" and without the build part: "v1.4.2+37"
// gives 1, 4, 2.
QList<qint64> WindowsUpdateService::_segments(const QString &text)
{
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('v')) || s.startsWith(QLatin1Char('V')))
        s.remove(0, 1);
    s = s.section(QLatin1Char('+'), 0, 0);
    QList<qint64> out;
    for (const QString &piece : s.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 n = piece.trimmed().toLongLong(&ok);
        // A piece that is not a number, or does not fit 64 bits, counts as 0 and keeps its place:
        // "1.2b.3" gives 1, 0, 3. An empty text gives a single 0.
        out.append(ok ? n : 0);
    }
    return out;
}
