#include "services/service_answer.h"

#include "core/errors.h"
#include "core/http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringDecoder>
#include <QVariant>

namespace {

// The charset parameter of a Content-Type value, lower case, or empty.
QByteArray charsetOf(const QByteArray &contentType, QByteArray *mediaType)
{
    const QList<QByteArray> parts = contentType.split(';');
    *mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts.at(i).trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

QString decodeText(const HttpResponse &response)
{
    QByteArray mediaType;
    QByteArray charset = charsetOf(response.header("content-type"), &mediaType);
    if (charset.isEmpty())
        charset = mediaType == "application/json" ? QByteArray("utf-8") : QByteArray("iso-8859-1");

    if (charset == "us-ascii" || charset == "ascii") {
        for (const char c : response.body)
            if (static_cast<unsigned char>(c) > 0x7f)
                throw FormatException(QStringLiteral("Invalid us-ascii text"));
        return QString::fromLatin1(response.body);
    }
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(charset.constData());
    if (!encoding || *encoding == QStringConverter::Latin1 || *encoding == QStringConverter::System)
        return QString::fromLatin1(response.body);
    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(response.body);
    if (decoder.hasError())
        throw FormatException(QStringLiteral("Invalid %1 text").arg(QString::fromLatin1(charset)));
    return text;
}

} // namespace

QJsonValue ServiceAnswer::decode(const HttpResponse &response)
{
    // Wrapped in an array so that any JSON value, not only objects and
    // arrays, can stand at the top level.
    const QByteArray wrapped = "[" + decodeText(response).toUtf8() + "]";
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        throw FormatException(QStringLiteral("Invalid JSON answer"));
    return doc.array().first();
}

QJsonObject ServiceAnswer::decodeObject(const HttpResponse &response)
{
    const QJsonValue value = decode(response);
    if (!value.isObject())
        throw TypeException(QStringLiteral("The answer is not a JSON object"));
    return value.toObject();
}

QString ServiceAnswer::text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers are kept as integers by the parser (12 and 12.0 alike).
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return {};
}

QString ServiceAnswer::text(const QJsonValue &value, const QString &fallback)
{
    return value.isNull() || value.isUndefined() ? fallback : text(value);
}

qint64 ServiceAnswer::integer(const QJsonValue &value)
{
    bool ok = false;
    const qint64 n = text(value).trimmed().toLongLong(&ok, 10);
    return ok ? n : 0;
}

bool ServiceAnswer::isSuccess(const QJsonObject &answer)
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
    return success.isBool() && success.toBool();
}
