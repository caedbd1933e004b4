#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The language page: the six interface languages in a fixed order, the
// current one marked; a choice changes the language (unless it is already
// the current one) and then closes the page.
class TvLanguageScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)
    // Rows of {code, flag, name}, in the page's order.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QString currentCode READ currentCode NOTIFY currentCodeChanged)
    // The row that asks for the initial focus among the rows: the current
    // language's, or the first when the current code is none of the six.
    Q_PROPERTY(int focusRow READ focusRow NOTIFY currentCodeChanged)

public:
    explicit TvLanguageScreenState(QObject *parent = nullptr);

    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *provider);
    static QVariantList languages();
    QString currentCode() const;
    int focusRow() const;

    Q_INVOKABLE void choose(const QString &code);
    QCoro::Task<> _choose(QString code);

signals:
    void localeProviderChanged();
    void currentCodeChanged();
    void closeRequested();

private:
    QPointer<QObject> m_localeProvider;
    QMetaObject::Connection m_localeConnection;
};
