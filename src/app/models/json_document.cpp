#include "models/json_document.h"

#include "core/errors.h"
#include "utils/texte_reseau.h"

#include <simdjson.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <mutex>
#include <vector>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

using namespace std::chrono_literals;

// A parser and the padded copy of the text it reads. Both keep their memory
// from one document to the next: the first touch of fresh memory costs more
// than parsing itself, and the catalogue's large lists are decoded one after
// the other (at start-up, at each refresh).
struct ParseBuffers
{
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> text;
    size_t capacity = 0;

    size_t footprint() const { return capacity + parser.capacity(); }
};

// Idle parse buffers, shared by every thread. Large ones are given back once
// no document has been parsed for a while.
class ParserPool
{
public:
    static ParserPool &instance()
    {
        // Never destroyed: documents may be released during shutdown.
        static ParserPool *pool = new ParserPool;
        return *pool;
    }

    std::unique_ptr<ParseBuffers> acquire()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                auto buffers = std::move(m_idle.back());
                m_idle.pop_back();
                return buffers;
            }
        }
        return std::make_unique<ParseBuffers>();
    }

    void release(std::unique_ptr<ParseBuffers> buffers)
    {
        const bool large = buffers->footprint() > kSmall;
        quint64 generation = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (m_idle.size() < kKept)
                m_idle.push_back(std::move(buffers));
            generation = ++m_generation;
        }
        if (large)
            scheduleTrim(generation);
    }

    // Frees the large idle buffers, unless a document was parsed since
    // `generation` (0: now, whatever happened).
    void trim(quint64 generation)
    {
        std::vector<std::unique_ptr<ParseBuffers>> released;
        const std::lock_guard lock(m_mutex);
        if (generation != 0 && generation != m_generation)
            return;
        for (auto &buffers : m_idle) {
            if (buffers->footprint() > kSmall)
                released.push_back(std::move(buffers));
        }
        std::erase(m_idle, nullptr);
    }

private:
    static constexpr size_t kKept = 2;
    static constexpr size_t kSmall = 1 << 20;
    static constexpr auto kIdle = 15s;

    static void scheduleTrim(quint64 generation)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        // Timers live on the interface thread; documents die on any thread.
        QMetaObject::invokeMethod(
            app,
            [generation] {
                QTimer::singleShot(kIdle, QCoreApplication::instance(),
                                   [generation] { ParserPool::instance().trim(generation); });
            },
            Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<ParseBuffers>> m_idle;
    quint64 m_generation = 0;
};

} // namespace

struct JsonDocument::Data
{
    std::unique_ptr<ParseBuffers> buffers;
    element root;

    ~Data()
    {
        if (buffers)
            ParserPool::instance().release(std::move(buffers));
    }
};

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

// Whether simdjson takes this number token: an integer within 64 bits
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

// The text with every number token that does not fit (numberFits) written
// as a JSON text of the same characters; nothing when there is none.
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

simdjson::error_code parseInto(ParseBuffers &buffers, std::string_view text, element &root, size_t readableAfter = 0)
{
    // The parser reads up to SIMDJSON_PADDING bytes past the end, whatever
    // they hold; text that already has them is read where it lies.
    const size_t size = text.size();
    if (readableAfter >= simdjson::SIMDJSON_PADDING)
        return buffers.parser.parse(text.data(), size, false).get(root);
    if (buffers.capacity < size + simdjson::SIMDJSON_PADDING) {
        buffers.text.reset();
        buffers.capacity = size + size / 8 + simdjson::SIMDJSON_PADDING;
        buffers.text.reset(new char[buffers.capacity]);
    }
    std::memcpy(buffers.text.get(), text.data(), size);
    std::memset(buffers.text.get() + size, 0, simdjson::SIMDJSON_PADDING);
    return buffers.parser.parse(buffers.text.get(), size, false).get(root);
}

} // namespace

qsizetype JsonDocument::readablePadding()
{
    return qsizetype(simdjson::SIMDJSON_PADDING);
}

JsonDocument JsonDocument::parse(QByteArrayView utf8, qsizetype readableAfter)
{
    if (utf8.isEmpty())
        throw FormatException(QStringLiteral("JSON invalide (texte vide)"));
    auto data = std::make_shared<Data>();
    data->buffers = ParserPool::instance().acquire();
    const std::string_view text(utf8.data(), size_t(utf8.size()));
    auto error = parseInto(*data->buffers, text, data->root, size_t(std::max<qsizetype>(readableAfter, 0)));
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE) {
        // One integer beyond 64 bits or one real beyond the double range
        // would cost the whole answer: such a number is read as the text
        // that spells it, which the value rules read as any other text.
        if (const auto quoted = quoteNumbersThatDoNotFit(text))
            error = parseInto(*data->buffers, *quoted, data->root);
    }
    if (error)
        throw FormatException(QStringLiteral("JSON invalide (%1)").arg(QLatin1String(simdjson::error_message(error))));
    JsonDocument document;
    document.d = std::move(data);
    return document;
}

void JsonDocument::releaseIdleBuffers()
{
    ParserPool::instance().trim(0);
}

element JsonDocument::root() const
{
    return d ? d->root : element();
}

namespace jsonvalue {
namespace {

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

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
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (; i < size; ++i) {
        const char32_t c = char32_t(p[i]);
        if (!isDigit(c))
            return std::nullopt;
        const unsigned digit = unsigned(c - '0');
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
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

// The shortest text that reads back as `value`: fixed notation for decimal
// exponents from -6 to 20 (with ".0" for whole numbers), else exponential.
size_t formatReal(double value, char *out)
{
    char *p = out;
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    if (std::isinf(value)) {
        std::memcpy(p, "Infinity", 8);
        return size_t(p - out) + 8;
    }
    char sci[40];
    const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const std::string_view text(sci, size_t(result.ptr - sci));
    const size_t e = text.find('e');
    char digits[24];
    size_t k = 0;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits[k++] = text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    if (exponent >= -6 && exponent <= 20) {
        if (exponent >= 0) {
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
            for (int i = 0; i < -exponent - 1; ++i)
                *p++ = '0';
            for (size_t i = 0; i < k; ++i)
                *p++ = digits[i];
        }
    } else {
        *p++ = digits[0];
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

} // namespace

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
    if (!isDecimalReal(s))
        return std::nullopt;
    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-')
        s.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large has no value.
        const size_t e = s.find_first_of("eE");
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
    Digits digits;
    const std::optional<std::string_view> bytes = utf8TextView(value, digits);
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), qsizetype(bytes->size()));
}

std::optional<std::string_view> utf8TextView(const Scalar &value, Digits &digits)
{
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
    for (const simdjson::dom::key_value_pair field : members) {
        if (field.key == key)
            found = field.value;
    }
    if (found && found->type() == element_type::NULL_VALUE)
        return std::nullopt;
    return found;
}

std::optional<QString> text(const element &object, std::string_view key)
{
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

namespace {

// Valid UTF-8 to UTF-16 into `out`, which has room for one unit per byte;
// the number of units written, or nothing at the first sequence that is not
// plain valid UTF-8 (ill-formed, a surrogate's form, or an opening byte
// order mark, which QString::fromUtf8 drops): such a text is left to Qt.
std::optional<qsizetype> plainUtf8ToUtf16(std::string_view in, char16_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const auto *const end = p + in.size();
    if (in.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return std::nullopt;
    char16_t *o = out;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
#if defined(__SSE2__)
        // Sixteen bytes at a time, widened whole: up to the first byte that
        // is not ASCII they are the text's units, and the rest is written
        // over next (a text's units never outrun its bytes, so the block
        // has room for them).
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(bytes, zero));
            const unsigned high = unsigned(_mm_movemask_epi8(bytes));
            const int ascii = high == 0 ? 16 : std::countr_zero(high);
            p += ascii;
            o += ascii;
            if (ascii == 16)
                continue;
        }
#endif
        const unsigned c = *p;
        if (c < 0x80) {
            *o++ = char16_t(c);
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || !continuation(p[1]))
                return std::nullopt;
            *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]))
                return std::nullopt;
            const char32_t u = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                return std::nullopt;
            *o++ = char16_t(u);
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                return std::nullopt;
            const char32_t u = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (u < 0x10000 || u > 0x10FFFF)
                return std::nullopt;
            *o++ = QChar::highSurrogate(u);
            *o++ = QChar::lowSurrogate(u);
            p += 4;
        } else {
            return std::nullopt;
        }
    }
    return qsizetype(o - out);
}

const QString &emptyText()
{
    // Empty texts are common in provider answers; they need no memory.
    static const QString empty(QLatin1String(""));
    return empty;
}

} // namespace

bool RecordTexts::add(const jsonvalue::Scalar &value, QString &out)
{
    if (m_count == kMax) {
        // More texts than the block takes: this one on its own.
        std::optional<QString> text = jsonvalue::text(value);
        if (text)
            out = *std::move(text);
        return text.has_value();
    }
    const std::optional<std::string_view> utf8 = jsonvalue::utf8TextView(value, m_digits[size_t(m_count)]);
    if (!utf8)
        return false;
    if (utf8->empty())
        out = emptyText();
    else
        m_entries[size_t(m_count++)] = {*utf8, &out};
    return true;
}

void RecordTexts::add(const jsonvalue::Scalar *value, std::optional<QString> &out)
{
    out.emplace();
    if (!value || !add(*value, *out))
        out.reset();
}

void RecordTexts::add(const jsonvalue::Scalar *value, QString &out, const QString &fallback)
{
    if (!value || !add(*value, out))
        out = fallback;
}

void RecordTexts::add(const element *value, std::optional<QString> &out)
{
    if (!value) {
        out.reset();
        return;
    }
    const jsonvalue::Scalar scalar = jsonvalue::Scalar::of(*value);
    add(&scalar, out);
}

void RecordTexts::add(const element *value, QString &out, const QString &fallback)
{
    if (!value) {
        out = fallback;
        return;
    }
    const jsonvalue::Scalar scalar = jsonvalue::Scalar::of(*value);
    add(&scalar, out, fallback);
}

void RecordTexts::build()
{
    // A text never has more UTF-16 units than UTF-8 bytes; each one is
    // followed by a terminating zero, as a QString's own block has one.
    qsizetype capacity = 0;
    for (int i = 0; i < m_count; ++i)
        capacity += qsizetype(m_entries[size_t(i)].utf8.size()) + 1;
    if (capacity == 0)
        return;
    using Data = QTypedArrayData<char16_t>;
    // A QString's block has room for one terminator past its capacity: the
    // last text's.
    auto [header, data] = Data::allocate(capacity - 1);
    Q_CHECK_PTR(header);
    std::array<qsizetype, kMax> lengths {};
    std::array<qsizetype, kMax> starts {};
    qsizetype used = 0;
    int inBlock = 0;
    for (int i = 0; i < m_count; ++i) {
        const std::optional<qsizetype> length = plainUtf8ToUtf16(m_entries[size_t(i)].utf8, data + used);
        lengths[size_t(i)] = length.value_or(-1);
        if (!length)
            continue;
        starts[size_t(i)] = used;
        data[used + *length] = u'\0';
        used += *length + 1;
        ++inBlock;
    }
    if (inBlock == 0) {
        Data::deallocate(header);
    } else {
        // One reference per text, set before any of them exists.
        header->ref_.storeRelaxed(inBlock);
        for (int i = 0; i < m_count; ++i) {
            if (lengths[size_t(i)] >= 0)
                *m_entries[size_t(i)].out
                    = QString(QString::DataPointer(header, data + starts[size_t(i)], lengths[size_t(i)]));
        }
    }
    for (int i = 0; i < m_count; ++i) {
        if (lengths[size_t(i)] < 0) {
            const std::string_view utf8 = m_entries[size_t(i)].utf8;
            *m_entries[size_t(i)].out = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        }
    }
    m_count = 0;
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
