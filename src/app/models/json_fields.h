#pragma once

// Helpers shared by the records' readers (not for use outside models/).

#include "core/errors.h"
#include "models/json_document.h"
#include "models/json_value.h"

#include <simdjson.h>

#include <QString>
#include <array>
#include <charconv>
#include <optional>
#include <cstring>
#include <string_view>
#include <vector>

namespace jsonfields {

using simdjson::dom::element;
using simdjson::dom::element_type;

inline void requireObject(const element &json)
{
    if (json.type() != element_type::OBJECT)
        throw TypeException(QStringLiteral("Type JSON inattendu (objet attendu)"));
}

// The values of the named keys of one object, found in one pass over its
// members. A key is absent when it is missing or null; with repeated keys
// the last one wins.
template<size_t N>
struct Fields
{
    std::array<element, N> values {};
    std::array<bool, N> present {};

    const element *operator[](size_t i) const { return present[i] ? &values[i] : nullptr; }
};

template<size_t N>
Fields<N> collect(const element &json, const std::array<std::string_view, N> &keys)
{
    requireObject(json);
    Fields<N> fields;
    const simdjson::dom::object members = json.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair member : members) {
        const std::string_view key = member.key;
        for (size_t i = 0; i < N; ++i) {
            // Length and first letter first: most members are not wanted.
            if (keys[i].size() == key.size() && keys[i][0] == key[0] && keys[i] == key) {
                fields.values[i] = member.value;
                fields.present[i] = member.value.type() != element_type::NULL_VALUE;
                break;
            }
        }
    }
    return fields;
}

// A nested object: absent (or null) gives nullptr, another type throws.
inline const element *nestedObject(const element *value)
{
    if (value && value->type() != element_type::OBJECT)
        throw TypeException(QStringLiteral("Type JSON inattendu (objet attendu)"));
    return value;
}

// As nestedObject, where panels send an empty list for an empty object
// ("info":[] of a film without details): an empty list reads as absent,
// any other list still throws.
inline const element *nestedObjectOrEmptyList(const element *value)
{
    if (value && value->type() == element_type::ARRAY && value->get_array().value_unsafe().size() == 0)
        return nullptr;
    return nestedObject(value);
}

// The readers below take a member as a tree element or as a Scalar (the
// on-demand reader's form); both read by the same rules.
template<typename Value>
std::optional<QString> text(const Value *value)
{
    return value ? jsonvalue::text(*value) : std::nullopt;
}

template<typename Value>
QString text(const Value *value, const QString &fallback)
{
    if (!value)
        return fallback;
    auto t = jsonvalue::text(*value);
    return t ? *std::move(t) : fallback;
}

// The text form as UTF-8, for texts a record keeps as bytes.
inline std::optional<QByteArray> utf8Text(const element *value)
{
    return value ? jsonvalue::utf8Text(jsonvalue::Scalar::of(*value)) : std::nullopt;
}

inline std::optional<QByteArray> utf8Text(const jsonvalue::Scalar *value)
{
    return value ? jsonvalue::utf8Text(*value) : std::nullopt;
}

template<typename Value>
std::optional<qint64> integer(const Value *value)
{
    return value ? jsonvalue::integer(*value) : std::nullopt;
}

template<typename Value>
std::optional<double> real(const Value *value)
{
    return value ? jsonvalue::real(*value) : std::nullopt;
}

// Shares one QString between the many records of a list that carry the same
// short text (category ids, container extensions, genres): less memory and fewer
// allocations, same values. A small direct-mapped table: a collision only
// costs a new QString.
class Interner
{
public:
    template<typename Value>
    QString text(const Value *value, const QString &fallback)
    {
        if (!value)
            return fallback;
        auto result = optionalText(*value);
        return result ? *std::move(result) : fallback;
    }

    template<typename Value>
    std::optional<QString> optionalText(const Value *value)
    {
        return value ? optionalText(*value) : std::nullopt;
    }

    std::optional<QString> optionalText(const element &value) { return optionalText(jsonvalue::Scalar::of(value)); }

    std::optional<QString> optionalText(const jsonvalue::Scalar &value)
    {
        std::string_view key;
        char digits[24];
        switch (value.kind) {
        case jsonvalue::Scalar::Kind::string: key = value.string; break;
        case jsonvalue::Scalar::Kind::int64: {
            // The same text form as the digits sent as a JSON text.
            const auto end = std::to_chars(digits, digits + sizeof digits, value.number.int64).ptr;
            key = std::string_view(digits, size_t(end - digits));
            break;
        }
        default: return jsonvalue::text(value);
        }
        if (key.size() > kMaxLength)
            return QString::fromUtf8(key.data(), qsizetype(key.size()));
        if (m_slots.empty())
            m_slots.resize(kSlots);
        quint32 hash = 2166136261u;
        for (const char c : key)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        Slot &slot = m_slots[hash & (kSlots - 1)];
        if (slot.size == key.size() && std::memcmp(slot.key, key.data(), key.size()) == 0)
            return slot.value;
        slot.value = QString::fromUtf8(key.data(), qsizetype(key.size()));
        std::memcpy(slot.key, key.data(), key.size());
        slot.size = key.size();
        return slot.value;
    }

private:
    static constexpr size_t kMaxLength = 32;
    static constexpr size_t kSlots = 512;

    struct Slot
    {
        char key[kMaxLength];
        size_t size = kMaxLength + 1; // empty
        QString value;
    };
    std::vector<Slot> m_slots;
};

// Reading back the lists the catalogue cache stores, as the records'
// listToJson wrote them (JsonWriter), without building a tree: simdjson's on-demand parser hands each value over as it
// passes it. It only takes the members the records read, each a plain value,
// so every byte of the text is looked at (a skipped member would be checked
// less than the tree parser checks it); anything else makes the caller fall
// back to the tree reader, which has the last word on every text.
template<size_t N>
struct CacheFields
{
    std::array<jsonvalue::Scalar, N> values {};
    std::array<bool, N> present {};

    const jsonvalue::Scalar *operator[](size_t i) const { return present[i] ? &values[i] : nullptr; }
};

inline bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool readScalar(simdjson::ondemand::value value, jsonvalue::Scalar &out)
{
    using Kind = jsonvalue::Scalar::Kind;
    using simdjson::ondemand::json_type;
    using simdjson::ondemand::number_type;
    json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case json_type::string: {
        out.kind = Kind::string;
        // Without a backslash the text stands as it is between its quotes in
        // the input, and needs no unescaped copy.
        std::string_view token = value.raw_json_token();
        while (!token.empty() && isJsonSpace(token.back()))
            token.remove_suffix(1);
        if (token.size() < 2 || token.back() != '"')
            return false;
        const std::string_view inside = token.substr(1, token.size() - 2);
        if (std::memchr(inside.data(), '\\', inside.size()))
            return !value.get_string().get(out.string);
        simdjson::ondemand::raw_json_string raw;
        out.string = inside;
        return !value.get_raw_json_string().get(raw);
    }
    case json_type::number: {
        // Reals go through the double reader: simdjson 3.0's number reader
        // gives 0 for a real written with 19 digits or more, as the writer
        // writes every real from 1e17 to 1e21 ("100000000000000000.0").
        number_type numberType;
        if (value.get_number_type().get(numberType))
            return false;
        if (numberType == number_type::floating_point_number) {
            out.kind = Kind::real;
            return !value.get_double().get(out.number.real);
        }
        simdjson::ondemand::number number;
        if (value.get_number().get(number))
            return false;
        switch (number.get_number_type()) {
        case number_type::signed_integer: out.kind = Kind::int64; out.number.int64 = number.get_int64(); return true;
        case number_type::unsigned_integer:
            out.kind = Kind::uint64;
            out.number.uint64 = number.get_uint64();
            return true;
        case number_type::floating_point_number: return false;
        }
        return false;
    }
    case json_type::boolean: out.kind = Kind::boolean; return !value.get_bool().get(out.number.boolean);
    case json_type::null: {
        out.kind = Kind::null;
        bool null = false;
        return !value.is_null().get(null) && null;
    }
    default: return false; // a nested array or object
    }
}

// The named members of one element; false when it is not an object of
// plain values under those names. A null member is absent; with repeated
// names the last one wins (as collect).
template<size_t N>
bool collectCacheFields(simdjson::simdjson_result<simdjson::ondemand::value> item,
                        const std::array<std::string_view, N> &keys, CacheFields<N> &fields)
{
    simdjson::ondemand::object members;
    if (std::move(item).get_object().get(members))
        return false;
    // A name is compared as it stands in the input: one written with an
    // escape matches none, and the tree reader takes the text. The members
    // usually come in the writer's order, so the one after the last match
    // is tried first.
    size_t expected = 0;
    for (auto member : members) {
        simdjson::ondemand::field field;
        if (std::move(member).get(field))
            return false;
        const char *name = field.key().raw();
        const auto is = [name](std::string_view key) {
            // The text is padded past its end, so reading key.size() + 1
            // bytes from any name stays inside the buffer.
            return std::memcmp(name, key.data(), key.size()) == 0 && name[key.size()] == '"';
        };
        size_t i = expected;
        if (i >= N || !is(keys[i])) {
            i = 0;
            while (i < N && !is(keys[i]))
                ++i;
        }
        if (i == N || !readScalar(field.value(), fields.values[i]))
            return false;
        fields.present[i] = fields.values[i].kind != jsonvalue::Scalar::Kind::null;
        expected = i + 1;
    }
    return true;
}

} // namespace jsonfields

struct CacheJsonParser::Impl
{
    simdjson::ondemand::parser parser;
    // The list being read: opened and counted first, read after.
    simdjson::ondemand::document document;
    simdjson::ondemand::array items;
    size_t count = 0;
};
