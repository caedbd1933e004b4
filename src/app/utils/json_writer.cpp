#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// One value as compact JSON text: the writer of QJsonDocument, which only
// takes arrays and objects at the top, around a one-element array.
QByteArray valueText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

void JsonObjectWriter::addName(QStringView name)
{
    if (!m_members.isEmpty())
        m_members += ',';
    m_members += valueText(name.toString());
    m_members += ':';
}

JsonObjectWriter &JsonObjectWriter::add(QStringView name, const QJsonValue &value)
{
    addName(name);
    m_members += valueText(value);
    return *this;
}

JsonObjectWriter &JsonObjectWriter::add(QStringView name, const QList<JsonObjectWriter> &objects)
{
    addName(name);
    m_members += '[';
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i > 0)
            m_members += ',';
        m_members += objects.at(i).toJson();
    }
    m_members += ']';
    return *this;
}

QByteArray JsonObjectWriter::toJson() const
{
    return '{' + m_members + '}';
}
