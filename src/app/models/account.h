#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace simdjson::dom {
class element;
}
class JsonWriter;

// How an account reaches its catalogue. The names are "m3u" and "xtream".
enum class LoginMode { m3u, xtream };

QString loginModeName(LoginMode mode);

// An account record of the maker's service (the touch interface's account
// list). Read and written like the catalogue records (models/iptv_models.h).
struct Account
{
    qint64 accountId = 0;
    QString playlistName;
    LoginMode mode = LoginMode::xtream; // m3u only for the exact text "m3u"
    QString host;
    QString username;
    QString password;
    QString m3uUrl;
    bool isActive = false; // only the JSON boolean true counts

    static Account fromApi(const simdjson::dom::element &json);
    static Account fromApi(QByteArrayView json);
    static QList<Account> listFromApi(const simdjson::dom::element &array);
    static QList<Account> listFromApi(QByteArrayView json);
    void toJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    static QByteArray listToJson(const QList<Account> &list);

    bool operator==(const Account &) const = default;
};
