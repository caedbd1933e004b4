#pragma once

#include "http_test_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace test {

// The maker's web service on a loopback port, as far as pairing and the
// device synchronisation need it: a pairing code that stays pending until
// `pair()` and is spent once the TV has read it paired (the next code asked
// is pending again), the device synchronisation of the paired account, and
// the favourites, hidden categories and resume positions kept per account.
class FakeMakerService : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Normal, Down, Slow, Html };

    struct Account
    {
        qint64 id = 0;
        QString uid;
        QString playlistName;
        QString server;
        QString user;
        QString password;
    };

    explicit FakeMakerService(QObject *parent = nullptr);

    QString baseUrl() const { return m_server.baseUrl(); }
    QString code() const { return m_code; }

    // The phone attaches `account`'s playlist to the code.
    void pair(const Account &account);
    // The account the device is paired with from now on (what the device
    // synchronisation answers).
    void setAccount(const Account &account) { m_account = account; }
    // Down refuses connections; Slow answers after the delay `setSlowMs` sets;
    // Html answers a web page with status 200.
    void setMode(Mode mode);
    void setSlowMs(int ms) { m_slowMs = ms; }
    // Requests to `path` are answered `ms` milliseconds after they arrive.
    void setDelayMs(const QString &path, int ms) { m_delays.insert(path, ms); }

    // The favourite items stored for an account, as "favorites-set.php" sent them.
    QJsonArray favorites(qint64 account) const { return m_favorites.value(account); }
    void setFavorites(qint64 account, const QJsonArray &items) { m_favorites.insert(account, items); }
    // Paths of every request, in order.
    QStringList requestPaths() const;
    HttpTestServer &server() { return m_server; }

private:
    HttpResponse answer(const HttpRequest &request);
    HttpResponse answerNormally(const HttpRequest &request);

    HttpTestServer m_server;
    QString m_code = QStringLiteral("e2e7k4");
    bool m_paired = false;
    // The TV has read the paired code.
    bool m_claimed = false;
    Account m_account;
    Mode m_mode = Mode::Normal;
    int m_slowMs = 13000;
    QHash<QString, int> m_delays;
    QHash<qint64, QJsonArray> m_favorites;
};

} // namespace test
