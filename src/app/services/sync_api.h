#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>
#include <QCoroTask>
#include <optional>

// The JSON requests of the data synchronisations with the maker's service.
class SyncApi
{
public:
    // POSTs `body` (members in the order written) to the endpoint `file`
    // ("favorites-get.php") and gives the answer object when the service
    // answered HTTP 200 with "success" true, else nothing. Never throws; a
    // failure is logged and nothing is retried.
    static QCoro::Task<std::optional<QJsonObject>> poster(QString file, JsonObjectWriter body);
};
