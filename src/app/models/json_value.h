#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The JSON tree type of the catalogue: simdjson's DOM. Code that walks a
// tree includes <simdjson.h>; this header only names it.
namespace simdjson::dom {
class element;
}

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
// The same into `out`, which has room for 48 characters; the number of
// characters written.
size_t formatReal(double value, char *out);

} // namespace jsonvalue
