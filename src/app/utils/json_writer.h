#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A JSON object written with its members in the order they are added, for
// requests whose peer reads the members in a set order (QJsonObject sorts
// them by name). Compact UTF-8 text; values are written as QJsonDocument
// writes them.
class JsonObjectWriter
{
public:
    JsonObjectWriter &add(QStringView name, const QJsonValue &value);
    // An array of objects, each in its own order.
    JsonObjectWriter &add(QStringView name, const QList<JsonObjectWriter> &objects);

    QByteArray toJson() const;

private:
    void addName(QStringView name);

    QByteArray m_members;
};

// Compact JSON text written straight from Qt values, for the catalogue
// cache's large lists. Members and elements are separated automatically.
class JsonWriter
{
public:
    explicit JsonWriter(size_t reserve = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the current object (plain ASCII).
    void key(std::string_view name);

    void string(QStringView value);
    void string(const QString &value) { string(QStringView(value)); }
    void integer(qint64 value);
    // In its text form, so that it reads back as a real number.
    void real(double value);
    void boolean(bool value);
    void null();
    // Absent values are written as null.
    void string(const std::optional<QString> &value);
    // A text held as UTF-8 (invalid sequences are written as U+FFFD).
    void utf8String(const std::optional<QByteArray> &value);
    void integer(const std::optional<qint64> &value);
    void real(const std::optional<double> &value);

    QByteArray take();

private:
    void separate();

    std::string m_out;
    bool m_needComma = false;
};
