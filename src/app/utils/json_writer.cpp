#include "utils/json_writer.h"

#include "models/json_value.h"
#include "utils/texte_reseau.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>
#include <cmath>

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

JsonWriter::JsonWriter(size_t reserve)
{
    m_out.reserve(reserve);
}

void JsonWriter::separate()
{
    if (m_needComma)
        m_out.push_back(',');
    m_needComma = true;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.push_back('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    m_out.push_back('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.push_back('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    m_out.push_back(']');
    m_needComma = true;
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_out.push_back('"');
    m_out.append(name);
    m_out.append("\":", 2);
    m_needComma = false;
}

namespace {

// The escape of an ASCII character that JSON text cannot hold as it is.
void appendEscape(std::string &out, char c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('\\');
    switch (c) {
    case '"': out.push_back('"'); break;
    case '\\': out.push_back('\\'); break;
    case '\n': out.push_back('n'); break;
    case '\r': out.push_back('r'); break;
    case '\t': out.push_back('t'); break;
    case '\b': out.push_back('b'); break;
    case '\f': out.push_back('f'); break;
    default:
        out.append("u00", 3);
        out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
}

} // namespace

void JsonWriter::string(QStringView value)
{
    separate();
    std::string &out = m_out;
    out.push_back('"');
    const char16_t *p = value.utf16();
    const char16_t *const end = p + value.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                out.push_back(char(c));
                continue;
            }
            appendEscape(out, char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            out.push_back(char(0xF0 | (u >> 18)));
            out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            // A lone surrogate has no UTF-8 form: it becomes U+FFFD.
            const char32_t u = QChar::isSurrogate(c) ? 0xFFFD : c;
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    out.push_back('"');
}

void JsonWriter::integer(qint64 value)
{
    separate();
    char buffer[24];
    m_out.append(buffer, size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer));
}

void JsonWriter::real(double value)
{
    if (!std::isfinite(value)) {
        null();
        return;
    }
    separate();
    char buffer[48];
    m_out.append(buffer, jsonvalue::formatReal(value, buffer));
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
}

void JsonWriter::null()
{
    separate();
    m_out.append("null", 4);
}

void JsonWriter::string(const std::optional<QString> &value)
{
    if (value)
        string(QStringView(*value));
    else
        null();
}

void JsonWriter::utf8String(const std::optional<QByteArray> &value)
{
    if (!value) {
        null();
        return;
    }
    if (!isValidUtf8(*value)) {
        string(QString::fromUtf8(*value));
        return;
    }
    separate();
    std::string &out = m_out;
    out.push_back('"');
    for (const char c : *value) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\')
            out.push_back(c);
        else
            appendEscape(out, c);
    }
    out.push_back('"');
}

void JsonWriter::integer(const std::optional<qint64> &value)
{
    if (value)
        integer(*value);
    else
        null();
}

void JsonWriter::real(const std::optional<double> &value)
{
    if (value)
        real(*value);
    else
        null();
}

QByteArray JsonWriter::take()
{
    QByteArray bytes(m_out.data(), qsizetype(m_out.size()));
    m_out.clear();
    m_needComma = false;
    return bytes;
}
