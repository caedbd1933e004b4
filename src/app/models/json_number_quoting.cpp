#include "models/json_number_quoting.h"

#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool isJsonNumber(std::string_view token)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < token.size() && isAsciiDigit(token[i]))
            ++i;
        return i - start;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    const size_t first = i;
    const size_t whole = digits();
    if (whole == 0 || (whole > 1 && token[first] == '0'))
        return false;
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size();
}

// Whether the parser takes this number token: an integer within 64 bits
// (signed, or unsigned when positive), a real that is not beyond the double
// range (one too small reads as zero). A token that is not a JSON number
// counts as fitting: the parser has its own word on it.
bool numberFits(std::string_view token)
{
    if (!isJsonNumber(token))
        return true;
    const bool negative = token.front() == '-';
    const std::string_view magnitude = token.substr(negative ? 1 : 0);
    if (magnitude.find_first_of(".eE") == std::string_view::npos) {
        if (negative) {
            long long value = 0;
            return std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc::result_out_of_range;
        }
        unsigned long long value = 0;
        return std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value).ec
            != std::errc::result_out_of_range;
    }
    double value = 0;
    if (std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value).ec != std::errc::result_out_of_range)
        return true;
    // Out of range: too large, or too small. The decimal exponent of the
    // first significant digit tells which.
    const size_t e = magnitude.find_first_of("eE");
    const std::string_view mantissa = magnitude.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = magnitude.substr(e + 1);
        const bool negativeExponent = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // Any exponent this large is out of range either way; bounding it
        // keeps the sum with the lead below from overflowing.
        constexpr long long kExponentBound = std::numeric_limits<long long>::max() / 2;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec == std::errc::result_out_of_range
            || exponent > kExponentBound)
            exponent = kExponentBound;
        if (negativeExponent)
            exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const size_t firstSignificant = whole.find_first_not_of('0');
    long long lead = 0;
    if (firstSignificant != std::string_view::npos) {
        lead = qint64(whole.size() - firstSignificant);
    } else if (point != std::string_view::npos) {
        const std::string_view fraction = mantissa.substr(point + 1);
        const size_t first = fraction.find_first_not_of('0');
        lead = first == std::string_view::npos ? 0 : -qint64(first);
    }
    return exponent + lead <= 0;
}

} // namespace

std::optional<std::string> quoteNumbersThatDoNotFit(std::string_view json)
{
    std::string out;
    bool changed = false;
    size_t copied = 0;
    for (size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            ++i;
            while (i < json.size() && json[i] != '"')
                i += json[i] == '\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (c != '-' && !isAsciiDigit(c)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < json.size() && (isAsciiDigit(json[end]) || std::strchr(".eE+-", json[end]) != nullptr))
            ++end;
        const std::string_view token = json.substr(i, end - i);
        if (!numberFits(token)) {
            if (!changed)
                out.reserve(json.size() + 64);
            changed = true;
            out.append(json.substr(copied, i - copied));
            out.push_back('"');
            out.append(token);
            out.push_back('"');
            copied = end;
        }
        i = end;
    }
    if (!changed)
        return std::nullopt;
    out.append(json.substr(std::min(copied, json.size())));
    return out;
}
