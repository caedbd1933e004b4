#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QStringView>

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
