#include "services/sync_api.h"

#include "core/app_config.h"
#include "core/errors.h"
#include "core/http_client.h"
#include "services/log_categories.h"
#include "services/service_answer.h"

#include <QDebug>

using namespace std::chrono_literals;

QCoro::Task<std::optional<QJsonObject>> SyncApi::poster(QString file, JsonObjectWriter body)
{
    QString failure;
    try {
        const HttpResponse response = co_await HttpClient::postJson(
            AppConfig::serviceEndpoint(file), body.toJson(), 15s);
        if (response.status != 200) {
            qCWarning(lcSync).noquote() << "sync " + file + ": HTTP " + QString::number(response.status);
            co_return std::nullopt;
        }
        const QJsonValue answer = ServiceAnswer::decode(response);
        if (answer.isObject() && ServiceAnswer::isSuccess(answer.toObject()))
            co_return answer.toObject();
        co_return std::nullopt;
    } catch (const AppException &e) {
        failure = e.typeName();
    } catch (...) {
        failure = QStringLiteral("Exception");
    }
    qCWarning(lcSync).noquote() << "sync " + file + QStringLiteral(": échec (") + failure + ")";
    co_return std::nullopt;
}
