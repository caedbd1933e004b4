#include "models/record_texts.h"

#include <simdjson.h>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using simdjson::dom::element;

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
