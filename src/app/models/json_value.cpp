/*
 * Converts plain JSON values to text, 64-bit integers and doubles, whichever form the JSON used.
 * Scalar::of turns a tree element into a Scalar, and the Scalar overloads hold the conversion
 * rules, so both forms follow the same ones. Numbers sent as strings go through parseInteger and
 * parseReal, and reals wanted as text through formatReal. A value with no such form gives nothing
 * rather than an exception. The overloads that take a key find the value with member first.
 */
#include "models/json_value.h"

#include "utils/texte_reseau.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace jsonvalue {
namespace {

// Takes char32_t so that UTF-8 bytes and UTF-16 units share one test. A byte above 127 becomes a
// large value whether char is signed or not, and so is no digit.
bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// Reads an optional sign and then digits up to the end. Any other character gives nothing, even
// after valid digits: "12.0" and "12 3" are both refused. The callers trim the spaces first.
template<typename Char>
std::optional<qint64> parseIntegerChars(const Char *p, size_t size)
{
    if (size == 0)
        return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (p[0] == Char('+') || p[0] == Char('-')) {
        negative = p[0] == Char('-');
        i = 1;
    }
    if (i == size)
        return std::nullopt;
    // The magnitude is built unsigned, since the negative range reaches one further than the
    // positive one: 9223372036854775808 is allowed only after a minus sign.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (; i < size; ++i) {
        const char32_t c = char32_t(p[i]);
        if (!isDigit(c))
            return std::nullopt;
        const unsigned digit = unsigned(c - '0');
        // Tests for overflow before multiplying. For a positive number whose value so far is
        // 922337203685477580, the digit 7 passes and gives the maximum, while 8 lowers the bound
        // to 922337203685477579 and is refused.
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // The magnitude of the minimum does not fit in qint64, so it cannot be converted and then
    // negated like the others.
    if (negative)
        return value == limit ? std::numeric_limits<qint64>::min() : -qint64(value);
    return qint64(value);
}

// [+-]? (digits ("." digits?)? | "." digits) ([eE] [+-]? digits)?
bool isDecimalReal(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts the digits on both sides of the point together, so "5." and ".5" pass but "." alone
    // does not.
    size_t digits = 0;
    while (i < s.size() && isDigit(char32_t(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(char32_t(s[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < s.size() && isDigit(char32_t(s[i]))) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == s.size();
}

} // namespace

// The shortest text that reads back as `value`: fixed notation for decimal
// exponents from -6 to 20 (with ".0" for whole numbers), else exponential.
size_t formatReal(double value, char *out)
{
    // Writes no terminating zero; the caller uses the returned length. The longest result takes 25
    // characters: a sign, "0.", five zeros and 17 digits, so out must have at least that much
    // room.
    char *p = out;
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    // signbit also catches negative zero, which a comparison with 0 would miss; it is written as
    // "-0.0".
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    if (std::isinf(value)) {
        std::memcpy(p, "Infinity", 8);
        return size_t(p - out) + 8;
    }
    char sci[40];
    // Without a precision, to_chars gives the fewest digits that read back as the same double. The
    // digits and the exponent are then taken apart and laid out again: 1234.5 comes as
    // "1.2345e+03", which leaves the digits 12345 and the exponent 3.
    const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const std::string_view text(sci, size_t(result.ptr - sci));
    const size_t e = text.find('e');
    char digits[24];
    size_t k = 0;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits[k++] = text[i];
    int exponent = 0;
    // from_chars refuses a leading plus sign, so that one is skipped; a minus sign is kept and
    // read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    if (exponent >= -6 && exponent <= 20) {
        if (exponent >= 0) {
            // The exponent gives the number of digits before the point: 3 puts four of 12345
            // there, for "1234.5". Places past the last digit are filled with zeros, so 1e17 gets
            // 17 of them and then ".0".
            const size_t whole = size_t(exponent) + 1;
            for (size_t i = 0; i < whole; ++i)
                *p++ = i < k ? digits[i] : '0';
            *p++ = '.';
            if (k > whole) {
                for (size_t i = whole; i < k; ++i)
                    *p++ = digits[i];
            } else {
                *p++ = '0';
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            // The "0." already stands for one step of the exponent: 1.2e-04 needs three more
            // zeros, for "0.00012".
            for (int i = 0; i < -exponent - 1; ++i)
                *p++ = '0';
            for (size_t i = 0; i < k; ++i)
                *p++ = digits[i];
        }
    } else {
        *p++ = digits[0];
        // A single digit takes no point: 1e21 is written "1e+21".
        if (k > 1) {
            *p++ = '.';
            for (size_t i = 1; i < k; ++i)
                *p++ = digits[i];
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        p = std::to_chars(p, p + 8, exponent < 0 ? -exponent : exponent).ptr;
    }
    return size_t(p - out);
}

std::optional<qint64> parseInteger(std::string_view utf8)
{
    const std::string_view s = trimSpacesUtf8(utf8);
    return parseIntegerChars(s.data(), s.size());
}

std::optional<qint64> parseInteger(QStringView text)
{
    const QStringView s = trimSpaces(text);
    return parseIntegerChars(s.utf16(), size_t(s.size()));
}

std::optional<double> parseReal(std::string_view utf8)
{
    std::string_view s = trimSpacesUtf8(utf8);
    // Checked first because from_chars would also accept words such as "inf" and "nan", and would
    // stop at trailing characters instead of refusing them.
    if (!isDecimalReal(s))
        return std::nullopt;
    const bool negative = s.front() == '-';
    // from_chars does not take a plus sign. The minus sign is removed too and put back at the end,
    // so "-0" keeps its sign.
    if (s.front() == '+' || s.front() == '-')
        s.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large has no value.
        const size_t e = s.find_first_of("eE");
        // isDecimalReal has required a digit after the e, so s[e + 1] is within the text.
        if (e == std::string_view::npos || s[e + 1] != '-')
            return std::nullopt;
        value = 0;
    } else if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

QString realText(double value)
{
    char buffer[48];
    return QString::fromLatin1(buffer, qsizetype(formatReal(value, buffer)));
}

Scalar Scalar::of(const element &value)
{
    Scalar out;
    // value_unsafe skips the error check, which is sound here because each getter is called only
    // under its own type. Arrays and objects become Kind::other, which no conversion below
    // accepts.
    switch (value.type()) {
    case element_type::NULL_VALUE: break;
    case element_type::STRING:
        out.kind = Kind::string;
        out.string = value.get_string().value_unsafe();
        break;
    case element_type::INT64:
        out.kind = Kind::int64;
        out.number.int64 = value.get_int64().value_unsafe();
        break;
    case element_type::UINT64:
        out.kind = Kind::uint64;
        out.number.uint64 = value.get_uint64().value_unsafe();
        break;
    case element_type::DOUBLE:
        out.kind = Kind::real;
        out.number.real = value.get_double().value_unsafe();
        break;
    case element_type::BOOL:
        out.kind = Kind::boolean;
        out.number.boolean = value.get_bool().value_unsafe();
        break;
    default: out.kind = Kind::other; break;
    }
    return out;
}

std::optional<QString> text(const Scalar &value)
{
    switch (value.kind) {
    case Scalar::Kind::string:
        // Empty texts are common in provider answers; they need no memory.
        if (value.string.empty())
            return QString(QLatin1String(""));
        return QString::fromUtf8(value.string.data(), qsizetype(value.string.size()));
    case Scalar::Kind::int64: return QString::number(qint64(value.number.int64));
    case Scalar::Kind::uint64: return QString::number(quint64(value.number.uint64));
    case Scalar::Kind::real: return realText(value.number.real);
    case Scalar::Kind::boolean: return value.number.boolean ? QStringLiteral("true") : QStringLiteral("false");
    default: return std::nullopt;
    }
}

std::optional<QByteArray> utf8Text(const Scalar &value)
{
    // Must outlive bytes, which may point into it; the QByteArray then takes its own copy.
    Digits digits;
    const std::optional<std::string_view> bytes = utf8TextView(value, digits);
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), qsizetype(bytes->size()));
}

std::optional<std::string_view> utf8TextView(const Scalar &value, Digits &digits)
{
    // Numbers are written into the caller's digits, while a string is returned as a view of its
    // own bytes without a copy. The result is therefore valid only as long as both, and until
    // digits is reused.
    char *const first = digits.data();
    char *const last = first + digits.size();
    switch (value.kind) {
    case Scalar::Kind::string: return value.string;
    case Scalar::Kind::int64:
        return std::string_view(first, size_t(std::to_chars(first, last, value.number.int64).ptr - first));
    case Scalar::Kind::uint64:
        return std::string_view(first, size_t(std::to_chars(first, last, value.number.uint64).ptr - first));
    case Scalar::Kind::real: return std::string_view(first, formatReal(value.number.real, first));
    case Scalar::Kind::boolean: return value.number.boolean ? std::string_view("true") : std::string_view("false");
    default: return std::nullopt;
    }
}

std::optional<qint64> integer(const Scalar &value)
{
    switch (value.kind) {
    case Scalar::Kind::int64: return qint64(value.number.int64);
    case Scalar::Kind::string: return parseInteger(value.string);
    // A real's text form always has a decimal point or an exponent; an
    // unsigned integer past the signed range does not fit.
    default: return std::nullopt;
    }
}

std::optional<double> real(const Scalar &value)
{
    switch (value.kind) {
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    case Scalar::Kind::int64: return double(value.number.int64);
    case Scalar::Kind::uint64: return double(value.number.uint64);
    case Scalar::Kind::real: return value.number.real;
    case Scalar::Kind::string: return parseReal(value.string);
    default: return std::nullopt;
    }
}

std::optional<QString> text(const element &value)
{
    return text(Scalar::of(value));
}

std::optional<qint64> integer(const element &value)
{
    return integer(Scalar::of(value));
}

std::optional<double> real(const element &value)
{
    return real(Scalar::of(value));
}

std::optional<element> member(const element &object, std::string_view key)
{
    if (object.type() != element_type::OBJECT)
        return std::nullopt;
    std::optional<element> found;
    const simdjson::dom::object members = object.get_object().value_unsafe();
    // Goes through all the fields rather than stopping at the first match, so the last of repeated
    // keys wins.
    for (const simdjson::dom::key_value_pair field : members) {
        if (field.key == key)
            found = field.value;
    }
    // Tested after the loop, so a later null hides an earlier value: {"a":1,"a":null} has no "a".
    if (found && found->type() == element_type::NULL_VALUE)
        return std::nullopt;
    return found;
}

std::optional<QString> text(const element &object, std::string_view key)
{
    // A missing key, a null, a nested list or object, and an object argument that is not one all
    // give the same empty result.
    const auto value = member(object, key);
    return value ? text(*value) : std::nullopt;
}

std::optional<qint64> integer(const element &object, std::string_view key)
{
    const auto value = member(object, key);
    return value ? integer(*value) : std::nullopt;
}

std::optional<double> real(const element &object, std::string_view key)
{
    const auto value = member(object, key);
    return value ? real(*value) : std::nullopt;
}

} // namespace jsonvalue
