/*
 * Opens a download link with the system's handler, once it has been checked as a valid https
 * address. telecharger() returns the opener's own answer, or false for a refused link.
 */
#include "frame/offre_mise_a_jour.h"

#include "services/log_categories.h"

#include <QDebug>
#include <QDesktopServices>
#include <QQmlEngine>

namespace {

// An empty function means that no replacement is set.
std::function<bool(const QUrl &)> &ouvreurPourTests()
{
    static std::function<bool(const QUrl &)> ouvreur;
    return ouvreur;
}

} // namespace

OffreMiseAJour *OffreMiseAJour::instance()
{
    static OffreMiseAJour *const object = new OffreMiseAJour;
    return object;
}

OffreMiseAJour *OffreMiseAJour::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool OffreMiseAJour::telecharger(const QUrl &lien)
{
    if (!lien.isValid() || lien.scheme().toLower() != QLatin1String("https")) {
        qCWarning(lcUpdate).noquote() << QStringLiteral("windows-version: lien ignoré (schéma non https)");
        return false;
    }
    // Comes after the scheme check, so a test opener also receives https links only.
    if (ouvreurPourTests())
        return ouvreurPourTests()(lien);
    return QDesktopServices::openUrl(lien);
}

void OffreMiseAJour::setOuvreurPourTests(std::function<bool(const QUrl &)> ouvreur)
{
    ouvreurPourTests() = std::move(ouvreur);
}
