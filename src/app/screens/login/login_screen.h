#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The state of the sign-in page. This build has no cloud sign-in: the
// button only reports a sign-in error, and the busy flag (a sign-in under
// way) is never set. On a TV-style device the page gives way to the
// pairing screen after its first frame.
class LoginScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LoginScreenState(QObject *parent = nullptr);

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *localeProvider);
    bool busy() const { return false; }

    // Set-up: notes the TV flag, once.
    Q_INVOKABLE void start();
    // After the first frame: on a TV-style device the pairing screen takes
    // this page's place.
    Q_INVOKABLE void premiereFrame();
    Q_INVOKABLE void _onGoogle();

signals:
    void pageChanged();
    void localeProviderChanged();
    void busyChanged();
    // The red bar's text.
    void errorToShow(const QString &text);
    void replacementRequested(const QUrl &page, const QVariantMap &props);

private:
    QPointer<QQuickItem> m_page;
    QPointer<QObject> m_localeProvider;
    bool m_tv = false;
    bool m_replaced = false;
};
