#include "services/accounts_api.h"

#include "core/app_config.h"
#include "core/http_client.h"
#include "services/auth_service.h"
#include "services/service_answer.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

QCoro::Task<QList<Account>> AccountsApi::list()
{
    QJsonObject body;
    body.insert(QStringLiteral("firebase_uid"), AuthService::currentUser().uid);
    const QJsonObject answer = co_await _post(body);

    const QJsonArray array = answer.value(QStringLiteral("accounts")).toArray();
    QList<Account> accounts;
    for (const Account &account : Account::listFromApi(QJsonDocument(array).toJson(QJsonDocument::Compact)))
        if (account.accountId >= 1)
            accounts.append(account);
    co_return accounts;
}

QCoro::Task<QJsonObject> AccountsApi::_post(QJsonObject body)
{
    const HttpResponse response = co_await HttpClient::postJson(
        AppConfig::serviceEndpoint(QStringLiteral("accounts-list.php")),
        QJsonDocument(body).toJson(QJsonDocument::Compact), 15s);

    QJsonValue decoded;
    try {
        decoded = ServiceAnswer::decode(response);
    } catch (const AppException &) {
        decoded = QJsonValue::Undefined;
    }
    if (!decoded.isObject())
        throw AccountsApiException(QStringLiteral("SERVER_ERROR"), QStringLiteral("Réponse invalide du serveur"));

    const QJsonObject answer = decoded.toObject();
    if (ServiceAnswer::isSuccess(answer))
        co_return answer;
    throw AccountsApiException(ServiceAnswer::text(answer.value(QStringLiteral("code")), QStringLiteral("SERVER_ERROR")),
                               ServiceAnswer::text(answer.value(QStringLiteral("error")), QStringLiteral("Erreur serveur")));
}
