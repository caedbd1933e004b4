#pragma once

#include <QJsonObject>
#include <QString>
#include <QCoroTask>
#include <optional>

// The JSON requests of the data synchronisations with the maker's service.
class SyncApi
{
public:
    // POSTs `body` to the endpoint `file` ("favorites-get.php") and gives the
    // answer object when the service answered HTTP 200 with "success" true,
    // else nothing. Never throws; a failure is logged and nothing is retried.
    static QCoro::Task<std::optional<QJsonObject>> poster(QString file, QJsonObject body);
};
