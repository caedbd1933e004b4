#include "models/account.h"

#include "models/json_fields.h"
#include "utils/json_writer.h"

using namespace jsonfields;

QString loginModeName(LoginMode mode)
{
    return mode == LoginMode::m3u ? QStringLiteral("m3u") : QStringLiteral("xtream");
}

Account Account::fromApi(const element &json)
{
    static constexpr std::array<std::string_view, 8> keys = {
        "account_id", "playlist_name", "mode", "host", "username", "password", "m3u_url", "is_active"};
    const auto f = collect(json, keys);
    Account a;
    a.accountId = integer(f[0]).value_or(0);
    a.playlistName = text(f[1], QString());
    a.mode = text(f[2]) == QLatin1String("m3u") ? LoginMode::m3u : LoginMode::xtream;
    a.host = text(f[3], QString());
    a.username = text(f[4], QString());
    a.password = text(f[5], QString());
    a.m3uUrl = text(f[6], QString());
    a.isActive = f[7] && f[7]->type() == element_type::BOOL && f[7]->get_bool().value_unsafe();
    return a;
}

Account Account::fromApi(QByteArrayView json)
{
    return fromApi(JsonDocument::parse(json).root());
}

QList<Account> Account::listFromApi(const element &array)
{
    if (array.type() != element_type::ARRAY)
        throw TypeException(QStringLiteral("Type JSON inattendu (tableau attendu)"));
    const simdjson::dom::array items = array.get_array().value_unsafe();
    QList<Account> list;
    for (const element item : items)
        list.append(fromApi(item));
    return list;
}

QList<Account> Account::listFromApi(QByteArrayView json)
{
    return listFromApi(JsonDocument::parse(json).root());
}

void Account::toJson(JsonWriter &writer) const
{
    writer.beginObject();
    writer.key("account_id");
    writer.integer(accountId);
    writer.key("playlist_name");
    writer.string(playlistName);
    writer.key("mode");
    writer.string(loginModeName(mode));
    writer.key("host");
    writer.string(host);
    writer.key("username");
    writer.string(username);
    writer.key("password");
    writer.string(password);
    writer.key("m3u_url");
    writer.string(m3uUrl);
    writer.key("is_active");
    writer.boolean(isActive);
    writer.endObject();
}

QByteArray Account::toJson() const
{
    JsonWriter writer(256);
    toJson(writer);
    return writer.take();
}

QByteArray Account::listToJson(const QList<Account> &list)
{
    JsonWriter writer(size_t(list.size()) * 256 + 2);
    writer.beginArray();
    for (const Account &account : list)
        account.toJson(writer);
    writer.endArray();
    return writer.take();
}
