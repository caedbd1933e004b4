#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The JSON tree type of the catalogue: simdjson's DOM. Code that walks a
// tree includes <simdjson.h>; this header only names it.
namespace simdjson::dom {
class element;
}

// A parsed JSON document that owns its tree. Copies share the same tree,
// which is read-only and may be read from any thread.
class JsonDocument
{
public:
    // Parses UTF-8 JSON text; throws FormatException when it is not valid
    // JSON (or not valid UTF-8).
    // The parser reads a few bytes past the text. When at least
    // readablePadding() bytes that may be read (of any value) follow it in
    // memory (readableAfter), the text is parsed where it lies; otherwise it
    // is first copied into a buffer that has them.
    static JsonDocument parse(QByteArrayView utf8, qsizetype readableAfter = 0);
    static qsizetype readablePadding();

    simdjson::dom::element root() const;

    // Parse buffers are kept for the next document and given back after a
    // quiet moment; this gives the large ones back at once.
    static void releaseIdleBuffers();

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

// simdjson's on-demand parser for the lists this program wrote itself (the
// records' listFromOwnJson). Like a tree parser, it keeps its buffers from
// one text to the next.
class OwnJsonParser
{
public:
    OwnJsonParser();
    ~OwnJsonParser();
    OwnJsonParser(const OwnJsonParser &) = delete;
    OwnJsonParser &operator=(const OwnJsonParser &) = delete;

    struct Impl;
    Impl &impl() { return *d; }

private:
    std::unique_ptr<Impl> d;
};

// Provider values are read through their text form, so that a number and a
// text that spells it read alike.
//
// Text form: a JSON text unchanged; an integer in decimal ("5"); a real in
// its shortest decimal form with at least one decimal ("5.0", "7.5",
// "1e+21"); true and false as "true" and "false". Null, arrays and objects
// have no text form here (absent).
namespace jsonvalue {

// One value as either of simdjson's parsers gives it, before it is read:
// the value rules below are written once, for this form. A string points
// into the parsed text or into its parser's memory, and lives as long as
// the parsed document.
struct Scalar
{
    enum class Kind : unsigned char { null, string, int64, uint64, real, boolean, other };

    Kind kind = Kind::null;
    std::string_view string;
    union {
        long long int64;
        unsigned long long uint64;
        double real;
        bool boolean;
    } number {};

    // Arrays and objects are Kind::other.
    static Scalar of(const simdjson::dom::element &value);
};

std::optional<QString> text(const Scalar &value);
// The same text form as UTF-8 bytes.
std::optional<QByteArray> utf8Text(const Scalar &value);
// The same without a copy: a string's own bytes, a number written into
// `digits`.
using Digits = std::array<char, 48>;
std::optional<std::string_view> utf8TextView(const Scalar &value, Digits &digits);
std::optional<qint64> integer(const Scalar &value);
std::optional<double> real(const Scalar &value);

std::optional<QString> text(const simdjson::dom::element &value);
// The text form parsed as a decimal integer (optional sign, surrounding white
// space ignored, 64-bit range); absent otherwise ("5.0", "", "abc").
std::optional<qint64> integer(const simdjson::dom::element &value);
// The text form parsed as a decimal real number (surrounding white space
// ignored); absent otherwise ("" included).
std::optional<double> real(const simdjson::dom::element &value);

// A member of an object: absent when `object` is not an object, when the key
// is missing or when its value is null. With repeated keys the last one wins.
std::optional<simdjson::dom::element> member(const simdjson::dom::element &object, std::string_view key);
std::optional<QString> text(const simdjson::dom::element &object, std::string_view key);
std::optional<qint64> integer(const simdjson::dom::element &object, std::string_view key);
std::optional<double> real(const simdjson::dom::element &object, std::string_view key);

// The parsing rules on their own.
std::optional<qint64> parseInteger(std::string_view utf8);
std::optional<qint64> parseInteger(QStringView text);
std::optional<double> parseReal(std::string_view utf8);
// A real number's text form.
QString realText(double value);

} // namespace jsonvalue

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
