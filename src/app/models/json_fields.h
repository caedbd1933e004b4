#pragma once

// Helpers shared by the records' readers (not for use outside models/).

#include "core/errors.h"
#include "models/json_document.h"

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

inline std::optional<QString> text(const element *value)
{
    return value ? jsonvalue::text(*value) : std::nullopt;
}

inline QString text(const element *value, const QString &fallback)
{
    if (!value)
        return fallback;
    auto t = jsonvalue::text(*value);
    return t ? *std::move(t) : fallback;
}

inline std::optional<qint64> integer(const element *value)
{
    return value ? jsonvalue::integer(*value) : std::nullopt;
}

inline std::optional<double> real(const element *value)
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
    QString text(const element *value, const QString &fallback)
    {
        if (!value)
            return fallback;
        auto result = optionalText(*value);
        return result ? *std::move(result) : fallback;
    }

    std::optional<QString> optionalText(const element *value)
    {
        return value ? optionalText(*value) : std::nullopt;
    }

    std::optional<QString> optionalText(const element &value)
    {
        std::string_view key;
        char digits[24];
        switch (value.type()) {
        case element_type::STRING: key = value.get_string().value_unsafe(); break;
        case element_type::INT64: {
            // The same text form as the digits sent as a JSON text.
            const auto end = std::to_chars(digits, digits + sizeof digits, value.get_int64().value_unsafe()).ptr;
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

} // namespace jsonfields
