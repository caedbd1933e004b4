#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the states of the touch pages share: the page they belong to, whose
// navigator takes the pages they open, and the application's locale
// holder, handed to those pages.
class TouchPageState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)

public:
    explicit TouchPageState(QObject *parent = nullptr);

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *localeProvider);

signals:
    void pageChanged();
    void localeProviderChanged();
    // A page to open on the page's navigator (also opened there when the
    // page has one), pushed or in place of this page.
    void pageRequested(const QUrl &page, const QVariantMap &props, bool replacing);

protected:
    enum class Opening { Push, Replace };
    void openPage(const QString &page, const QVariantMap &props, Opening opening = Opening::Push);
    // `props` with the locale holder added.
    QVariantMap withLocale(QVariantMap props = {}) const;

private:
    QPointer<QQuickItem> m_page;
    QPointer<QObject> m_localeProvider;
};
