#pragma once

#include "models/iptv_models.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <chrono>

// The state of the TV pairing view: asks the maker's service for a code,
// counts its validity down every second, polls the service every 5 s until
// a phone has attached a playlist to the code, then stores the login and
// asks the view to give way to the next screen (`replaceWith`).
//
// Every continuation checks that the state still lives (the view is still
// shown) before it changes anything.
class TVPairingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Handed on to the screen that follows.
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)
    // The code as shown (upper case), empty while there is none.
    Q_PROPERTY(QString code READ code NOTIFY changed)
    // The code, or "------" before one exists.
    Q_PROPERTY(QString shownCode READ shownCode NOTIFY changed)
    Q_PROPERTY(QString qrPayload READ qrPayload NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The time remaining as "mm:ss".
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(int failureCount READ failureCount NOTIFY changed)
    Q_PROPERTY(View view READ view NOTIFY changed)

public:
    // The middle of the page, chosen in this order.
    enum class View { Spinner, Error, Expired, Code };
    Q_ENUM(View)

    struct Delays
    {
        std::chrono::milliseconds tick{1000};
        std::chrono::milliseconds poll{5000};
        std::chrono::milliseconds codeTimeout{15000};
        std::chrono::milliseconds pollTimeout{10000};
    };

    explicit TVPairingScreenState(QObject *parent = nullptr);

    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *localeProvider);
    QString code() const { return m_code; }
    QString shownCode() const;
    QString qrPayload() const;
    bool loading() const { return m_loading; }
    bool expired() const { return m_expired; }
    bool done() const { return m_done; }
    QString errorText() const { return m_errorText; }
    QString remainingText() const;
    qint64 remainingMs() const { return m_remainingMs; }
    int failureCount() const { return m_failureCount; }
    View view() const;
    bool tickerActive() const { return m_ticker.isActive(); }
    bool pollingActive() const { return m_pollTimer.isActive(); }

    // A new code: run when the view opens, by the regenerate button and by
    // Retry. It leaves the done flag and the failure count alone.
    Q_INVOKABLE void _generate();
    // One status poll (the poll timer's tick).
    Q_INVOKABLE void _checkPairing();

    static void setDelaysForTests(const Delays &delays);

signals:
    void changed();
    void localeProviderChanged();
    // The pairing page gives way to `view` (a QML file) built with `properties`.
    void replaceWith(const QUrl &view, const QVariantMap &properties);

private:
    static QCoro::Task<> generate(QPointer<TVPairingScreenState> self);
    static QCoro::Task<> checkPairing(QPointer<TVPairingScreenState> self);
    // Stores the login of a paired reply, then opens the next screen.
    static QCoro::Task<> _saveCredsAndEnter(QPointer<TVPairingScreenState> self, QJsonObject reply);
    static QCoro::Task<> store(XtreamCredentials credentials);

    void _startTicker();
    void _startPolling();
    void tick();
    void stopTimers();
    void _onPollFailure();
    void _failPairing(const QString &message);
    void enter();

    QPointer<QObject> m_localeProvider;
    QString m_code;
    QDateTime m_expiresAt;
    QTimer m_ticker;
    QTimer m_pollTimer;
    bool m_loading = false;
    bool m_expired = false;
    bool m_done = false;
    QString m_errorText;
    qint64 m_remainingMs = 0;
    int m_failureCount = 0;
};
