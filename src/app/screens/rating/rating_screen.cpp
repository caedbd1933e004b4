/*
 * Shares a recommendation of the application and opens its store reviews, through one process-wide
 * object exposed to QML. The invokable methods start coroutines and return at once, so callers
 * learn of a failed share only through shareFailed on the shared instance. A failed store opening
 * is only logged.
 */
#include "screens/rating/rating_screen.h"

#include "core/errors.h"
#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "models/store_links.h"
#include "utils/run_detached.h"
#include "widgets/touch/share_sheet.h"

#include <QDebug>
#include <QDesktopServices>
#include <QQmlEngine>

namespace {

const QString kSubject = QStringLiteral("ZUVEX IPTV");

} // namespace

RatingScreen *RatingScreen::instance()
{
    // Created at first use and never deleted, so it outlives each QML engine that refers to it.
    static RatingScreen *self = new RatingScreen;
    return self;
}

RatingScreen *RatingScreen::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the object and could delete it while C++ still uses
    // it.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QString RatingScreen::shareText(const QString &catalogueText)
{
    const QString download = StoreLinks::downloadPage().toString();
    QString text = catalogueText;
    if (text.trimmed().isEmpty())
        text = QStringLiteral("📺 ZUVEX IPTV\n\nLecteur IPTV moderne pour vos playlists.\n\n📲 ") + download;
    // A text such as "Try it" gets a line break and the download address; one that already names
    // the host is left unchanged.
    if (!text.contains(StoreLinks::makerHost()))
        text += QLatin1Char('\n') + download;
    return text;
}

std::optional<QRectF> RatingScreen::originOf(const QQuickItem *view)
{
    if (!view || !view->window() || view->width() <= 0 || view->height() <= 0)
        return std::nullopt;
    return QRectF(view->mapToScene(QPointF(0, 0)), QSizeF(view->width(), view->height()));
}

QCoro::Task<> RatingScreen::shareApp(QPointer<QQuickItem> view)
{
    // What depends on the view is read before the wait, during which the view may be destroyed.
    ShareRequest request{shareText(AppLocalizations::of(view)->shareAppMessage()), kSubject, originOf(view)};
    QString failure;
    try {
        QCoro::Task<> shared = ShareSheet::partager(std::move(request));
        co_await std::move(shared);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // A null string means success.
    if (failure.isNull())
        co_return;
    qCWarning(lcTouch).noquote() << QStringLiteral("[Share] Error: ") + failure;
    // The QPointer is tested again after the wait and is null if the view has gone.
    if (view)
        emit instance()->shareFailed(view, QStringLiteral("Erreur de partage: ") + failure);
}

QCoro::Task<> RatingScreen::openStore()
{
    if (QDesktopServices::openUrl(StoreLinks::playStoreReviewsApp()))
        co_return;
    const QUrl page = StoreLinks::playStoreReviewsPage();
    if (!StoreLinks::isOpenable(page) || !QDesktopServices::openUrl(page))
        qCWarning(lcTouch).noquote() << QStringLiteral("openStore fallback failed: ouverture refusée (") + page.host()
                                            + QLatin1Char(')');
}

void RatingScreen::share(QQuickItem *view)
{
    runDetached(shareApp(QPointer<QQuickItem>(view)));
}

void RatingScreen::rate()
{
    runDetached(openStore());
}
