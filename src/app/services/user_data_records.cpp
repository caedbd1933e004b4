/*
 * Turns stored JSON objects into ordered records and back. forEachMember parses the text and hands
 * over its members one at a time, appendOrdered files them, and toText writes them out again in
 * the kept order. Each record holds a list of keys for the order and a hash for the values. Both
 * must have the same keys at all times, since toText walks the list and looks each key up in the
 * hash.
 */
#include "services/user_data_records.h"

#include "core/errors.h"
#include "models/json_document.h"
#include "models/json_value.h"

#include <simdjson.h>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The text form of a stored JSON value; null reads as the empty text.
QString elementText(const element &value)
{
    if (std::optional<QString> text = jsonvalue::text(value))
        return *text;
    if (value.type() == element_type::NULL_VALUE)
        return {};
    // Reached by values for which jsonvalue::text gives no text. They are kept as compact JSON, so
    // an object { "a" : 1 } arriving here becomes {"a":1}.
    return QString::fromStdString(simdjson::minify(value));
}

// Calls `f(name, value)` for each member of a stored JSON object, in order;
// nothing when the text is absent, not JSON or not an object.
template<typename F>
void forEachMember(const std::optional<QString> &text, F f)
{
    if (!text || text->isEmpty())
        return;
    try {
        // The elements passed to `f` point into this document, which ends with the block, so `f`
        // must copy what it keeps. Parsing is complete before the first call: broken text yields
        // no members at all, not those before the error.
        const JsonDocument document = JsonDocument::parse(text->toUtf8());
        simdjson::dom::object members;
        if (document.root().get_object().get(members) != simdjson::SUCCESS)
            return;
        for (const simdjson::dom::key_value_pair member : members)
            f(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())), member.value);
    } catch (const FormatException &) {
    }
}

// Escapes what JSON requires, namely quotes, backslashes and control characters. Letters beyond
// ASCII are written as they are.
void appendQuoted(QString &out, const QString &text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// Adds the key to the order only when it is new, but sets the value in either case. A text that
// repeats a member, such as {"a":"1","b":"2","a":"3"}, therefore gives the order a, b with a
// holding "3".
template<typename Value>
void appendOrdered(QStringList &order, QHash<QString, Value> &values, const QString &key, Value value)
{
    if (!values.contains(key))
        order.append(key);
    values.insert(key, std::move(value));
}

} // namespace

FavoritesRecord FavoritesRecord::fromText(const std::optional<QString> &text)
{
    FavoritesRecord record;
    forEachMember(text, [&record](const QString &member, const element &value) {
        FavoriteDisplay display;
        if (value.type() == element_type::OBJECT) {
            if (std::optional<element> name = jsonvalue::member(value, "name"))
                display.name = elementText(*name);
            if (std::optional<element> icon = jsonvalue::member(value, "icon"))
                display.icon = elementText(*icon);
        }
        appendOrdered(record.m_order, record.m_values, member, display);
    });
    return record;
}

QString FavoritesRecord::toText() const
{
    QString out = QStringLiteral("{");
    for (const QString &member : m_order) {
        // Before the first member only the opening brace is there, so a size above 1 means a comma
        // is due. An empty record gives "{}".
        if (out.size() > 1)
            out += u',';
        const FavoriteDisplay &display = m_values[member];
        appendQuoted(out, member);
        out += QLatin1String(":{\"name\":");
        appendQuoted(out, display.name);
        out += QLatin1String(",\"icon\":");
        appendQuoted(out, display.icon);
        out += u'}';
    }
    out += u'}';
    return out;
}

void FavoritesRecord::fill(const QString &member, const QString &name, const QString &icon)
{
    // An unknown member reads as two empty texts, so creating and completing share one path. A
    // stored name "A" without icon, filled with "B" and "x", ends as "A" and "x".
    FavoriteDisplay display = m_values.value(member);
    if (display.name.isEmpty() && !name.isEmpty())
        display.name = name;
    if (display.icon.isEmpty() && !icon.isEmpty())
        display.icon = icon;
    set(member, display);
}

void FavoritesRecord::overwrite(const QString &member, const QString &name, const QString &icon)
{
    // Given "B" and an empty icon, a stored "A" with icon "x" ends as "B" and "x": an empty text
    // never erases.
    FavoriteDisplay display = m_values.value(member);
    if (!name.isEmpty())
        display.name = name;
    if (!icon.isEmpty())
        display.icon = icon;
    set(member, display);
}

void FavoritesRecord::set(const QString &member, const FavoriteDisplay &display)
{
    appendOrdered(m_order, m_values, member, display);
}

std::optional<FavoriteDisplay> FavoritesRecord::take(const QString &member)
{
    const auto it = m_values.constFind(member);
    if (it == m_values.cend())
        return std::nullopt;
    // Copied before the erase, which makes the iterator invalid.
    FavoriteDisplay display = *it;
    m_values.erase(it);
    // The key must leave the order as well, or toText would write it with empty texts. A later set
    // puts it at the end.
    m_order.removeOne(member);
    return display;
}

void FavoritesRecord::retainOnly(const QSet<QString> &keep)
{
    // One walk rebuilds the order and empties the hash of the rest. Keys in `keep` that the record
    // lacks are not created.
    QStringList order;
    for (const QString &member : std::as_const(m_order)) {
        if (keep.contains(member))
            order.append(member);
        else
            m_values.remove(member);
    }
    m_order = order;
}

NamesRecord NamesRecord::fromText(const std::optional<QString> &text)
{
    NamesRecord record;
    forEachMember(text, [&record](const QString &key, const element &value) {
        appendOrdered(record.m_order, record.m_values, key, elementText(value));
    });
    return record;
}

QString NamesRecord::toText() const
{
    QString out = QStringLiteral("{");
    for (const QString &key : m_order) {
        if (out.size() > 1)
            out += u',';
        appendQuoted(out, key);
        out += u':';
        appendQuoted(out, m_values[key]);
    }
    out += u'}';
    return out;
}

void NamesRecord::set(const QString &key, const QString &value)
{
    appendOrdered(m_order, m_values, key, value);
}

void NamesRecord::remove(const QString &key)
{
    // The list is searched only when the hash held the key; for an unknown key there is nothing to
    // remove.
    if (m_values.remove(key) > 0)
        m_order.removeOne(key);
}
