#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

struct HttpResponse;

// Reading the answers of the maker's service.
class ServiceAnswer
{
public:
    // The answer body as a JSON value. The text is decoded by the charset of
    // the answer's Content-Type (UTF-8 for "application/json" without one,
    // Latin-1 when none is known); bytes invalid in that charset, or text
    // that is not one JSON value, throw FormatException.
    static QJsonValue decode(const HttpResponse &response);
    // decode(), and the value must be an object (else TypeException).
    static QJsonObject decodeObject(const HttpResponse &response);

    // A JSON value read as text, the way the service's loosely typed members
    // are read: a text as is, a number in its decimal form (12, 1.5; 12.0 reads as 12),
    // true/false, null and absent as the empty text, arrays and objects as
    // compact JSON.
    static QString text(const QJsonValue &value);
    // The same, but `fallback` for null or absent.
    static QString text(const QJsonValue &value, const QString &fallback);
    // A decimal integer read through the text form; anything else gives 0.
    static qint64 integer(const QJsonValue &value);
    // Only the JSON boolean true counts ({"success": 1} does not).
    static bool isSuccess(const QJsonObject &answer);
};
