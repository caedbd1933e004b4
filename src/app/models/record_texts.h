#pragma once

#include "models/json_value.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

// The texts of one record, made in one block of memory that they share:
// a record of a long list (a series: name, cover, plot, cast, ...) then
// costs one allocation instead of one per text, and one free. Each text is
// an ordinary QString: it shares the block as copies share a text (the
// block goes with the last of them), and one that is changed gets a block
// of its own first, as a shared text does. The block's texts are decoded
// from UTF-8 as QString::fromUtf8 decodes them.
class RecordTexts
{
public:
    // `value`'s text form (jsonvalue::text) becomes `out` at build();
    // absent leaves `out` absent, or gives it `fallback`.
    void add(const jsonvalue::Scalar *value, std::optional<QString> &out);
    void add(const jsonvalue::Scalar *value, QString &out, const QString &fallback);
    void add(const simdjson::dom::element *value, std::optional<QString> &out);
    void add(const simdjson::dom::element *value, QString &out, const QString &fallback);

    // Sets every text added. Call once, after the last add().
    void build();

private:
    static constexpr int kMax = 8;
    struct Entry
    {
        std::string_view utf8;
        QString *out = nullptr;
    };
    bool add(const jsonvalue::Scalar &value, QString &out);

    std::array<Entry, kMax> m_entries;
    std::array<jsonvalue::Digits, kMax> m_digits;
    int m_count = 0;
};
