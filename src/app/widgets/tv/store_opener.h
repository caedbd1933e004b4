#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Opens the Microsoft Store page of one of the maker's applications through
// the desktop's URL handler. Only the https page is ever handed over; the
// outcome is not checked (a store that cannot be opened shows nothing).
// Returns whether a link was handed to the system.
bool openStorePage(const QString &storeProductId);

// The views' access to the store links (QML: `StoreOpener`): the store
// card's addresses and the openers of the apps page and of the card.
class StoreOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl appStore READ appStore CONSTANT)
    Q_PROPERTY(QUrl playStore READ playStore CONSTANT)
    // The text of the store card's QR code.
    Q_PROPERTY(QString downloadPage READ downloadPage CONSTANT)

public:
    static StoreOpener *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QUrl appStore() const;
    QUrl playStore() const;
    QString downloadPage() const;

    // Whether the apps page speaks English for an interface language code.
    Q_INVOKABLE bool englishFor(const QString &localeCode) const;
    Q_INVOKABLE bool openStorePage(const QString &storeProductId) const;
    // A store badge's click: hands `link` to the browser. A link that is not
    // https is refused with one log line; a plain refusal by the system is
    // ignored.
    Q_INVOKABLE bool openBadgeLink(const QUrl &link) const;

private:
    explicit StoreOpener(QObject *parent = nullptr);
};
