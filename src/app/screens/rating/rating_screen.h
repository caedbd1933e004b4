#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The operations of the support page, also used by the landing page's
// cards: rating the application in the phone store and sharing a
// recommendation (QML: `RatingScreenActions`).
class RatingScreen : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RatingScreenActions)
    QML_SINGLETON

public:
    static RatingScreen *instance();
    static RatingScreen *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Shares the recommendation with `view`'s window rectangle as the
    // origin. A failure is logged and, while `view` lives, announced by
    // shareFailed.
    static QCoro::Task<> shareApp(QPointer<QQuickItem> view);
    // The store application's reviews page, else the store's web page.
    static QCoro::Task<> openStore();

    // The catalogue's recommendation (the built-in French one when the
    // catalogue has none), with the download page on a line of its own
    // unless the text already names the maker's host.
    static QString shareText(const QString &catalogueText);
    // The view's rectangle in window coordinates; none for a view without a
    // laid-out box.
    static std::optional<QRectF> originOf(const QQuickItem *view);

    Q_INVOKABLE void share(QQuickItem *view);
    Q_INVOKABLE void rate();

signals:
    // The bar text "Erreur de partage: ..." for the page that holds `view`.
    void shareFailed(QQuickItem *view, const QString &text);

private:
    RatingScreen() = default;
};
