#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class QJSEngine;
class QQmlEngine;

// The interface language of the whole process, one of the six served
// languages (French at first), kept across restarts in the preference "lang".
// Every change puts the matching message catalogue in force (L10n) and then
// notifies (`localeChanged`), also when the language stays the same, so that
// the interface root rebuilds.
class LocaleProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QLocale locale READ locale NOTIFY localeChanged)
    // The language code of `locale` ("fr", "ar", ...).
    Q_PROPERTY(QString code READ code NOTIFY localeChanged)

public:
    // The admitted codes, in the order the language selector lists them.
    static const QStringList &acceptedCodes();

    explicit LocaleProvider(QObject *parent = nullptr);
    ~LocaleProvider() override;

    // The application's holder, created at first use.
    static LocaleProvider *instance();
    static LocaleProvider *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // Replaces the application's holder by a fresh French one.
    static void resetForTests();

    QLocale locale() const { return m_locale; }
    QString code() const { return m_code; }

    // Applies the stored choice (French when none is stored); a stored code
    // that is not admitted changes nothing. Preference errors reach the
    // caller.
    QCoro::Task<> load();
    // Changes the language and stores the choice; notifies once the choice
    // is on disk. A code that is not admitted exactly ("AR", "fr_FR", "")
    // changes nothing.
    QCoro::Task<> setLocale(QString code);
    // setLocale for the language selector, which does not wait for it.
    Q_INVOKABLE void choose(const QString &code);

signals:
    void localeChanged();

private:
    QCoro::Task<> installCatalogue();

    QString m_code = QStringLiteral("fr");
    QLocale m_locale{QLocale::French};
};
