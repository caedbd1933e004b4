/*
 * Normalises titles, indexes lists of them as UTF-8 buffers and ranks the names against a query.
 * foldInto is the base of it all: names and queries must go through the same folding, or the byte
 * comparisons find nothing. Index::build stores the folded names in several forms, Query takes a
 * normalised query apart once, and rank scans the buffers for matches, which extras and works
 * complete by cast or by title. indexFor keeps built indexes in a cache shared between threads
 * under g_cacheMutex, for as long as their lists live. titreSuggestion works on the raw title
 * instead, to give a text fit for display.
 */
#include "utils/search_utils.h"

#include "utils/whitespace.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Microsoft's compiler does not define __SSE2__ for x64, hence the second test; without either,
// the plain loop of findBytes does the whole search.
#define ZUVEX_SEARCH_SSE2 1
#endif

namespace {

// What a code unit becomes in a normalised text: itself, a space, or up to
// two letters (accent folding works on lower-cased text).
struct Fold
{
    char16_t inputText[2] = {};
    quint8 length = 0; // 0: unchanged
    bool space = false;
};

// The range is half open: 0x0180 - 0x00C0 = 192 entries, from the accented Latin-1 letters to the
// end of Latin Extended-A.
constexpr char16_t kFoldFrom = 0x00C0;
constexpr char16_t kFoldTo = 0x0180;

// Lookup tables, so that folding a character costs one array access; entries not filled in the
// constructor leave their character unchanged.
struct FoldTables
{
    std::array<Fold, 128> ascii;
    std::array<Fold, kFoldTo - kFoldFrom> latin;

    FoldTables()
    {
        for (char16_t c = 0; c < 128; ++c) {
            // Upper and lower case lie 32 apart in ASCII: 'A' is 65 and 'a' is 97.
            if (c >= u'A' && c <= u'Z')
                ascii[c] = Fold{{char16_t(c + 32), 0}, 1, false};
            else if (isWhitespace(c))
                ascii[c].space = true;
        }
        // Punctuation counts as a blank, so "Spider-Man" and "spider man" normalise to the same
        // text.
        for (char16_t c : std::u16string_view(u"|[](){}<>-_.,;:!?/\\+*~#$%^&=@\"'`"))
            ascii[c].space = true;

        // Upper-case letters need no entry, because foldInto lower-cases a character before
        // looking it up here.
        static constexpr std::pair<std::u16string_view, std::u16string_view> folds[] = {
            {u"a", u"àáâãäåāăą"}, {u"c", u"çćĉċč"}, {u"d", u"ďđð"}, {u"e", u"èéêëēĕėęě"},
            {u"g", u"ĝğġģ"}, {u"h", u"ĥħ"}, {u"i", u"ìíîïĩīĭįı"}, {u"j", u"ĵ"}, {u"k", u"ķ"},
            {u"l", u"ĺļľłŀ"}, {u"n", u"ñńņňŉ"}, {u"o", u"òóôõöøōŏő"}, {u"r", u"ŕŗř"}, {u"s", u"śŝşš"},
            {u"t", u"ţťŧ"}, {u"u", u"ùúûüũūŭůűų"}, {u"w", u"ŵ"}, {u"y", u"ýÿŷ"}, {u"z", u"źżž"},
            {u"ae", u"æ"}, {u"oe", u"œ"}, {u"ss", u"ß"}, {u"th", u"þ"},
        };
        for (const auto &[becomes, chars] : folds) {
            for (char16_t c : chars) {
                // The table is indexed without a check in release builds, so a letter added above
                // must lie within the range.
                Q_ASSERT(c >= kFoldFrom && c < kFoldTo);
                Fold &fold = latin[c - kFoldFrom];
                fold.length = quint8(becomes.size());
                for (size_t i = 0; i < becomes.size(); ++i)
                    fold.inputText[i] = becomes[i];
            }
        }
    }
};

const FoldTables &tables()
{
    // Built on first use; the language makes the initialisation of a local static safe when
    // several threads arrive at once.
    static const FoldTables t;
    return t;
}

// Curly quotes and guillemets separate words as their ASCII counterparts do, so a title typed with
// a typographic apostrophe matches one typed with a straight one.
bool isNonAsciiSeparator(char16_t c)
{
    switch (c) {
    case 0x2019:
    case 0x2018:
    case 0x201C:
    case 0x201D:
    case 0x00AB:
    case 0x00BB: return true;
    default: return isWhitespace(c);
    }
}

// Writes the normalised form of `inputText` to `dest`, which has room for twice
// its length; returns the length written. Lower-cases one code point at a
// time as QString::toLower does (its one multi-unit lower case, U+0130,
// included), without allocating.
qsizetype foldInto(QStringView inputText, char16_t *dest)
{
    const FoldTables &t = tables();
    char16_t *written = dest;
    bool space = false;
    // A separator is only remembered, and written as one space before the next character. Runs
    // therefore collapse, and none is left at either end: " Wall-E! " gives "wall e".
    auto output = [&](char16_t c) {
        if (space && written != dest)
            *written++ = u' ';
        space = false;
        *written++ = c;
    };
    const char16_t *s = reinterpret_cast<const char16_t *>(inputText.utf16());
    const qsizetype n = inputText.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (c < 128) {
            const Fold &fold = t.ascii[c];
            if (fold.space)
                space = true;
            else
                output(fold.length ? fold.inputText[0] : c);
            continue;
        }
        // A surrogate pair is lower-cased as one code point. The low half is written directly, so
        // that a pending space goes before the pair and never inside it.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t low = QChar::toLower(QChar::surrogateToUcs4(c, s[i + 1]));
            output(QChar::highSurrogate(low));
            *written++ = QChar::lowSurrogate(low);
            ++i;
            continue;
        }
        // One unit becomes two here, "i" and a combining dot, as with the letters that fold to
        // "ss" or "ae"; this is why the destination needs twice the length.
        if (c == 0x0130) {
            output(u'i');
            *written++ = 0x0307;
            continue;
        }
        // Lower-casing comes first because the table holds lower-case letters: "É" becomes "é",
        // then "e".
        c = char16_t(QChar::toLower(char32_t(c)));
        // Characters in the range without a fold, such as the multiplication sign, have length 0
        // and are tried as separators, then copied as they are.
        if (c >= kFoldFrom && c < kFoldTo && t.latin[c - kFoldFrom].length) {
            const Fold &fold = t.latin[c - kFoldFrom];
            output(fold.inputText[0]);
            if (fold.length == 2)
                *written++ = fold.inputText[1];
        } else if (isNonAsciiSeparator(c)) {
            space = true;
        } else {
            output(c);
        }
    }
    return written - dest;
}

// Accepts four digits from 1900 to 2099: "2012" passes, "1899" and "20123" do not.
template<typename C>
bool isYear(std::basic_string_view<C> mot)
{
    auto digit = [](C c) { return c >= C('0') && c <= C('9'); };
    return mot.size() == 4 && ((mot[0] == C('1') && mot[1] == C('9')) || (mot[0] == C('2') && mot[1] == C('0')))
        && digit(mot[2]) && digit(mot[3]);
}

// Tells whether a whole word is a language, quality or format tag, or a year. It is a template
// because cleTitre passes UTF-16 words and the index UTF-8 ones. The word must already be
// lower-cased.
template<typename C>
bool isNoiseWord(std::basic_string_view<C> mot)
{
    // Grouped by first letter, so that most words are turned down at once.
    static const auto byInitial = [] {
        static constexpr std::string_view noise[] = {
            "fr", "vf", "vff", "vfq", "vfi", "vo", "vost", "vostfr", "multi", "truefrench",
            "french", "en", "eng", "ar", "de", "es", "it", "hd", "fhd", "uhd",
            "sd", "4k", "hdr", "hdr10", "1080p", "720p", "2160p", "3d", "hevc", "x264",
            "x265", "h264", "h265", "web", "webrip", "dl", "bluray", "imax",
        };
        std::array<std::vector<std::string_view>, 128> groups;
        for (std::string_view b : noise)
            groups[size_t(b.front())].push_back(b);
        return groups;
    }();
    // The longest listed word, "truefrench", has ten letters; a longer one added to the list needs
    // this bound raised. The cast turns a negative char, the lead byte of a non-ASCII letter, into
    // a huge number, which keeps it out of the 128 groups.
    if (mot.empty() || mot.size() > 10 || unsigned(mot.front()) >= 128)
        return false;
    if (isYear(mot))
        return true;
    for (std::string_view b : byInitial[size_t(mot.front())]) {
        if (b.size() == mot.size() && std::equal(b.begin(), b.end(), mot.begin(), [](char x, C y) { return C(x) == y; }))
            return true;
    }
    return false;
}

// Appends the words of the normalised `inputText` that are not noise, joined by
// one space, to `out` (same character type).
template<typename C, typename Text>
void dropNoiseInto(std::basic_string_view<C> inputText, Text &out)
{
    // The starting size is remembered so that a space goes only between words added by this call,
    // whatever `out` held before. "fr avatar 2009 hd" appends "avatar", and a text made of noise
    // alone appends nothing.
    const auto startPos = out.size();
    size_t i = 0;
    while (i < inputText.size()) {
        size_t endPos = inputText.find(C(' '), i);
        if (endPos == inputText.npos)
            endPos = inputText.size();
        const auto mot = inputText.substr(i, endPos - i);
        if (!mot.empty() && !isNoiseWord(mot)) {
            if (out.size() > startPos)
                out.push_back(C(' '));
            out.append(mot.data(), mot.size());
        }
        // After the last word this steps past the end, which ends the loop.
        i = endPos + 1;
    }
}

std::u16string_view view(QStringView v)
{
    return {reinterpret_cast<const char16_t *>(v.utf16()), size_t(v.size())};
}

QString dropNoise(QStringView inputText)
{
    std::u16string out;
    out.reserve(size_t(inputText.size()));
    dropNoiseInto(view(inputText), out);
    return QString::fromStdU16String(out);
}

// At most three bytes per UTF-16 unit.
size_t maxUtf8Size(QStringView v)
{
    // An upper bound, not the exact size: a surrogate pair counts as 3 + 3 bytes but is encoded in
    // four.
    size_t n = 0;
    for (QChar c : v)
        n += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    return n;
}

// Appends the UTF-8 form of `s` to `out`; a lone surrogate becomes U+FFFD.
void appendUtf8(const char16_t *s, qsizetype n, std::string &out)
{
    const size_t startPos = out.size();
    // Grows to the worst case once, writes through a raw pointer without further checks, and cuts
    // the excess at the end. The string thus briefly needs three bytes of room per unit, which
    // Index::build allows for when it reserves.
    out.resize(startPos + size_t(n) * 3);
    char *written = out.data() + startPos;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *written++ = char(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                c = QChar::surrogateToUcs4(char16_t(c), s[++i]);
            else
                c = 0xFFFD;
        }
        if (c < 0x800) {
            *written++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *written++ = char(0xE0 | (c >> 12));
            *written++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *written++ = char(0xF0 | (c >> 18));
            *written++ = char(0x80 | ((c >> 12) & 0x3F));
            *written++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *written++ = char(0x80 | (c & 0x3F));
    }
    out.resize(size_t(written - out.data()));
}

std::string utf8(QStringView v)
{
    std::string out;
    out.reserve(size_t(v.size()));
    appendUtf8(reinterpret_cast<const char16_t *>(v.utf16()), v.size(), out);
    return out;
}

// The words are views into `inputText`, not copies: the text must outlive them and must not be
// modified or moved meanwhile.
std::vector<std::string_view> words(std::string_view inputText)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < inputText.size()) {
        size_t endPos = inputText.find(' ', i);
        if (endPos == inputText.npos)
            endPos = inputText.size();
        if (endPos > i)
            out.push_back(inputText.substr(i, endPos - i));
        i = endPos + 1;
    }
    return out;
}

bool sameBytes(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// First position of `needle` in `haystack` at or after `depuis`, or npos.
// Compares the first, second and last bytes of the needle sixteen
// positions at a time, and the rest only where all three agree. UTF-8 is
// self-synchronising: a match always starts and ends on whole characters.
size_t findBytes(std::string_view haystack, std::string_view needle, size_t depuis)
{
    const char *h = haystack.data();
    const char *p = needle.data();
    const size_t n = haystack.size();
    const size_t m = needle.size();
    if (m == 0)
        return depuis <= n ? depuis : std::string_view::npos;
    // The first test guards the second: with `depuis` beyond the end, the unsigned subtraction
    // would wrap to a huge number.
    if (depuis > n || m > n - depuis)
        return std::string_view::npos;
    // The last position at which the needle still fits: 10 bytes and a needle of 4 give 6.
    const size_t last = n - m;
    // Bytes 0, 1 and m - 1 are compared first; the others stay.
    const size_t middle = m > 3 ? m - 3 : 0;
    // Short needles make the three probes overlap instead of reading past the needle: one byte is
    // compared three times with itself, and two bytes use the second one as the last too.
    const size_t second = m > 1 ? 1 : 0;
    size_t i = depuis;
#ifdef ZUVEX_SEARCH_SSE2
    const __m128i premier = _mm_set1_epi8(p[0]);
    const __m128i secondPart = _mm_set1_epi8(p[second]);
    const __m128i lastByte = _mm_set1_epi8(p[m - 1]);
    // A block is loaded only if all sixteen starting positions are valid. The furthest byte read
    // is then i + 15 + m - 1, at most n - 1, so no load leaves the haystack.
    for (; i + 15 <= last; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + second));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        const __m128i equalMask = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, premier), _mm_cmpeq_epi8(b, secondPart)),
                                            _mm_cmpeq_epi8(c, lastByte));
        unsigned mask = unsigned(_mm_movemask_epi8(equalMask));
        // Each set bit is a position where the three bytes agree. The lowest is tried first and
        // then cleared, so the leftmost match is returned: a mask of binary 100100 tries position
        // 2, then 5.
        while (mask) {
            const size_t j = i + size_t(std::countr_zero(mask));
            if (sameBytes(h + j + 2, p + 2, middle))
                return j;
            mask &= mask - 1;
        }
    }
#endif
    // Takes the fewer than sixteen positions the blocks left over, or the whole haystack where
    // SSE2 is not available.
    for (; i <= last; ++i) {
        if (h[i] == p[0] && h[i + second] == p[second] && h[i + m - 1] == p[m - 1]
            && sameBytes(h + i + 2, p + 2, middle))
            return i;
    }
    return std::string_view::npos;
}

bool containsBytes(std::string_view haystack, std::string_view needle)
{
    return findBytes(haystack, needle, 0) != std::string_view::npos;
}

// The length test comes first so that a prefix longer than the text is never read past its end. An
// empty prefix fits every text.
bool beginsWith(std::string_view inputText, std::string_view startPos)
{
    return inputText.size() >= startPos.size() && sameBytes(inputText.data(), startPos.data(), startPos.size());
}

bool equals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

} // namespace

QString normalize(QStringView text)
{
    // Twice the length is the most foldInto can write; the buffer is left unfilled, then cut to
    // the length written.
    QString out(text.size() * 2, Qt::Uninitialized);
    out.resize(foldInto(text, reinterpret_cast<char16_t *>(out.data())));
    return out;
}

QString cleTitre(QStringView title)
{
    // Normalising must come first, since the noise list is in lower case and words are split at
    // spaces: "[FR] Dune (2021)" becomes "fr dune 2021", then "dune". A title made only of noise
    // gives an empty text.
    return dropNoise(normalize(title));
}

namespace search_detail {

qsizetype normaliseInto(QStringView text, char16_t *dest)
{
    return foldInto(text, dest);
}

// One UTF-8 buffer per form, each name followed by a line feed, which no
// normalised text holds: a search over a whole buffer never matches across
// two names, and finds the matching names in list order. UTF-8 keeps the
// index of a Latin-script catalogue at half the size of UTF-16, and a scan
// at twice the speed.
class Index
{
public:
    // One buffer and the offset of each name in it. "dune" and "up" are held as "dune\nup\n" with
    // starts 0, 5 and 8; the extra last entry gives the final name an end like the others. Offsets
    // are 32-bit, so a buffer must stay below 4 GiB.
    struct Shape
    {
        std::string inputText;
        std::vector<quint32> starts; // taille + 1 entries

        std::string_view at(qsizetype i) const
        {
            const size_t startPos = starts[size_t(i)];
            // The last 1 taken off leaves out the line feed.
            return std::string_view(inputText).substr(startPos, starts[size_t(i) + 1] - startPos - 1);
        }
        // Must be called once for each name, even when nothing was appended, so that one number
        // means the same name in each form.
        void finish()
        {
            inputText.push_back('\n');
            starts.push_back(quint32(inputText.size()));
        }
        // The name holding position `pos`, searched from `depuis` on by
        // doubling steps: matches come in increasing order and are often
        // close to each other.
        size_t elementOf(quint32 pos, size_t depuis) const
        {
            // Expects name `depuis` to start at or before `pos`. The loop keeps starts[low] <= pos
            // while the step doubles, then a binary search settles the rest. With starts 0, 5, 8
            // and pos 6 from name 0: low becomes 1, high stops at 2 because 8 > 6, and the result
            // is name 1.
            size_t low = depuis;
            size_t pas = 1;
            size_t high = depuis + 1;
            while (high < starts.size() && starts[high] <= pos) {
                low = high;
                high = low + pas;
                pas *= 2;
            }
            // A doubled step may have jumped beyond the last entry.
            high = std::min(high, starts.size());
            return size_t(std::upper_bound(starts.begin() + qsizetype(low), starts.begin() + qsizetype(high), pos)
                          - starts.begin())
                - 1;
        }
        // Calls `f(i)` once for each name holding `needle`, in list order.
        template<typename F>
        void forEachMatch(std::string_view needle, F &&f) const
        {
            // The needle must not be empty, since an empty one would match at the very end of the
            // buffer, where no name lies.
            size_t depuis = 0;
            size_t element = 0;
            size_t pos;
            while ((pos = findBytes(inputText, needle, depuis)) != std::string_view::npos) {
                element = elementOf(quint32(pos), element);
                f(qsizetype(element));
                // Resuming at the next name skips further matches in this one, so that a name is
                // reported once.
                depuis = starts[element + 1];
            }
        }
    };

    qsizetype taille = 0;
    Shape noms;     // normalised
    Shape compacted; // without noise words and spaces

    // Without noise words. Most names have none: theirs is the normalised
    // name itself, kept once.
    std::string_view clean(qsizetype i) const
    {
        // Where the flag is set, `cleaned` holds only an empty placeholder at this number, so the
        // flag must be looked at first.
        return cleanIsName[size_t(i)] ? noms.at(i) : cleaned.at(i);
    }

    // Goes through the names twice, first to measure and then to fill, so `nameAt` is called twice
    // for each and should give the same text both times.
    static std::shared_ptr<const Index> build(qsizetype taille, const NameAt &nameAt)
    {
        auto index = std::make_shared<Index>();
        index->taille = taille;
        // The buffers are sized first, so that they never move while they
        // fill: a normalised name takes at most three bytes per UTF-16 unit
        // of its source (folding only shortens it), and its folding at most
        // twice the units of the source.
        size_t total = 0;
        qsizetype longest = 0;
        for (qsizetype i = 0; i < taille; ++i) {
            const QString source = nameAt(i);
            total += maxUtf8Size(source) + 1;
            longest = std::max(longest, source.size());
        }
        for (Shape *f : {&index->noms, &index->cleaned, &index->compacted}) {
            // The surplus is for appendUtf8, which briefly claims three bytes for each of up to
            // twice `longest` units, hence the 6.
            f->inputText.reserve(total + size_t(longest) * 6);
            f->starts.reserve(size_t(taille) + 1);
            f->starts.push_back(0);
        }
        index->cleanIsName.reserve(size_t(taille));
        std::vector<char16_t> fold(size_t(longest) * 2 + 1);
        std::string clean;
        for (qsizetype i = 0; i < taille; ++i) {
            const QString source = nameAt(i);
            if (size_t(source.size()) * 2 >= fold.size()) // a name function that changed its mind
                fold.resize(size_t(source.size()) * 2 + 1);
            const size_t nameStart = index->noms.inputText.size();
            appendUtf8(fold.data(), foldInto(source, fold.data()), index->noms.inputText);
            // A view into the buffer being filled: it is read before finish() adds the line feed,
            // which would otherwise become part of the name.
            const std::string_view nom = std::string_view(index->noms.inputText).substr(nameStart);
            clean.clear();
            dropNoiseInto(nom, clean);
            const bool sameAsName = clean == nom;
            index->cleanIsName.push_back(sameAsName);
            if (!sameAsName)
                index->cleaned.inputText.append(clean);
            // Joining the words lets the query "spiderman" find "Spider-Man", which is indexed as
            // "spider man".
            for (char c : clean) {
                if (c != ' ')
                    index->compacted.inputText.push_back(c);
            }
            index->noms.finish();
            index->cleaned.finish();
            index->compacted.finish();
        }
        // It was reserved for the full size of the names, but holds text only for those with noise
        // words.
        index->cleaned.inputText.shrink_to_fit();
        return index;
    }

private:
    Shape cleaned;
    std::vector<bool> cleanIsName;
};

namespace {

// A normalised query, taken apart once per search.
struct Query
{
    std::string q;
    std::vector<std::string_view> words;
    std::string compact;
    // The compact query has more than two characters (not bytes: "ок" is
    // two characters in four bytes).
    bool compactLongEnough = false;
    std::string clean;
    std::vector<std::string_view> cleanWords;
    std::vector<std::string> cleanWordsAfterSpace;

    explicit Query(QStringView normalised)
        : q(utf8(normalised))
    {
        // The qualified name reaches the function, which the member of the same name hides here.
        words = ::words(q);
        size_t characters = 0;
        for (char c : q) {
            if (c != ' ') {
                compact.push_back(c);
                // UTF-8: every byte but the continuation bytes starts a character.
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                    ++characters;
            }
        }
        // One or two characters would turn up by chance in many names once their spaces are gone.
        compactLongEnough = characters > 2;
        dropNoiseInto(std::string_view(q), clean);
        // A query such as "hd" is all noise. Left empty, it would count as the beginning of every
        // name and rank them all 1.
        if (clean.empty())
            clean = q;
        cleanWords = ::words(clean);
        // With a space in front, a word is found only at the start of a later word of the name;
        // wordRank tests the name's first word separately.
        for (std::string_view m : cleanWords)
            cleanWordsAfterSpace.push_back(' ' + std::string(m));
    }
    // `words` and `cleanWords` point into this object's own strings, so those of a copy would
    // still point into the original.
    Query(const Query &) = delete;

    // The rank (0 to 3) of a name known to hold every word of the query.
    int wordRank(std::string_view cleanName) const
    {
        // For the query "man": "man" ranks 0, "mank" 1 as it begins with it, "iron man" 2 as a
        // word starts with it, and "batman" 3 as it only holds it inside a word.
        if (equals(cleanName, clean))
            return 0;
        if (beginsWith(cleanName, clean))
            return 1;
        for (size_t i = 0; i < cleanWords.size(); ++i) {
            if (!beginsWith(cleanName, cleanWords[i]) && !containsBytes(cleanName, cleanWordsAfterSpace[i]))
                return 3;
        }
        return 2;
    }

    // The rank (0 to 4) of one name, or -1.
    int nameRank(const Index &index, qsizetype i) const
    {
        const std::string_view nom = index.noms.at(i);
        if (std::all_of(words.begin(), words.end(), [nom](std::string_view m) { return containsBytes(nom, m); }))
            return wordRank(index.clean(i));
        if (compactLongEnough && containsBytes(index.compacted.at(i), compact))
            return 4;
        return -1;
    }
};

// Holds the list weakly, so that the cache never keeps a list alive. Slot 0 is the index of the
// names, slot 1 that of the other field, each null until it is built.
struct Entry
{
    std::weak_ptr<const void> liste;
    const void *address = nullptr;
    std::shared_ptr<const Index> index[2];

    bool est(const std::shared_ptr<const void> &other) const
    {
        // Same address and same owner: a new list at the address of a dead
        // one never finds the dead one's entry.
        return address == other.get() && !liste.owner_before(other) && !other.owner_before(liste);
    }
};

// Live lists are few (the catalogue's three lists and what views derive from
// them); the bound only keeps a program that makes many from growing.
constexpr size_t kMaxEntries = 32;

// Guards g_cache. It is held for lookups and updates but not while an index is built.
QMutex g_cacheMutex;
std::vector<Entry> g_cache; // most recently used last

// The caller must hold g_cacheMutex.
void purge()
{
    std::erase_if(g_cache, [](const Entry &e) { return e.liste.expired(); });
}

std::vector<std::string> toUtf8List(const QSet<QString> &texts)
{
    std::vector<std::string> out;
    out.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        out.push_back(utf8(t));
    // isActor does a binary search and depends on this order.
    std::sort(out.begin(), out.end());
    return out;
}

bool isActor(const std::vector<std::string> &acteurs, std::string_view titre)
{
    // The transparent comparison takes the view as it is, without making a string for each lookup.
    // Titles must match exactly, so the set has to hold them in the form cleTitre gives.
    return std::binary_search(acteurs.begin(), acteurs.end(), titre, std::less<>());
}

} // namespace

std::shared_ptr<const Index> buildIndex(qsizetype taille, const NameAt &nameAt)
{
    return Index::build(taille, nameAt);
}

std::shared_ptr<const Index> indexFor(const std::shared_ptr<const void> &liste, qsizetype taille, Champ field,
                                     const NameAt &nameAt)
{
    const int slot = field == Champ::Nom ? 0 : 1;
    {
        QMutexLocker lock(&g_cacheMutex);
        purge();
        const auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const Entry &e) { return e.est(liste); });
        if (it != g_cache.end()) {
            // Moves the entry to the back, the most recently used end, and shifts the later ones
            // down by one.
            std::rotate(it, it + 1, g_cache.end());
            const auto &index = g_cache.back().index[slot];
            // An index of another size belongs to an earlier state of the list and is built again.
            if (index && index->taille == taille)
                return index;
        }
    }
    // Built without the lock, so that a long build does not hold up other searches. Two threads
    // may build the same index; the later one then replaces the other in the cache, and both
    // callers keep a usable result.
    auto index = Index::build(taille, nameAt);
    QMutexLocker lock(&g_cacheMutex);
    // Searched again because the cache may have changed while it was unlocked, which makes the
    // earlier iterator useless.
    auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const Entry &e) { return e.est(liste); });
    if (it == g_cache.end()) {
        if (g_cache.size() >= kMaxEntries)
            g_cache.erase(g_cache.begin());
        g_cache.push_back(Entry{liste, liste.get(), {}});
        it = g_cache.end() - 1;
    }
    it->index[slot] = index;
    return index;
}

qsizetype cachedEntries()
{
    QMutexLocker lock(&g_cacheMutex);
    purge();
    return qsizetype(g_cache.size());
}

// Returns at most `maxCount` name numbers, best rank first and in list order within a rank. `q`
// must be normalised and hold at least one word, since the search starts from its longest.
std::vector<qsizetype> rank(const Index &index, const QString &q, qsizetype maxCount)
{
    if (maxCount <= 0)
        return {};
    const Query r(q);
    std::array<std::vector<qsizetype>, 5> ranks;
    auto ajouter = [&](int level, qsizetype i) {
        // No rank can supply more than `maxCount` results, so the surplus is not kept.
        if (qsizetype(ranks[size_t(level)].size()) < maxCount)
            ranks[size_t(level)].push_back(i);
    };

    // Names holding every word: found through the longest word, the most
    // selective one, then checked for the others.
    std::vector<quint64> allWords(size_t(index.taille) / 64 + 1, 0);
    const std::string_view pivot = *std::max_element(
        r.words.begin(), r.words.end(), [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
    index.noms.forEachMatch(pivot, [&](qsizetype i) {
        const std::string_view nom = index.noms.at(i);
        for (std::string_view m : r.words) {
            // Comparing addresses skips the pivot itself, already known to be there.
            if (m.data() != pivot.data() && !containsBytes(nom, m))
                return;
        }
        allWords[size_t(i) / 64] |= quint64(1) << (i % 64);
        ajouter(r.wordRank(index.clean(i)), i);
    });

    if (r.compactLongEnough) {
        index.compacted.forEachMatch(r.compact, [&](qsizetype i) {
            if (!(allWords[size_t(i) / 64] >> (i % 64) & 1))
                ajouter(4, i);
        });
    }

    std::vector<qsizetype> out;
    for (const auto &bucket : ranks) {
        out.insert(out.end(), bucket.begin(), bucket.end());
        if (qsizetype(out.size()) >= maxCount) {
            out.resize(size_t(maxCount));
            break;
        }
    }
    return out;
}

// Adds names that the ranking missed, in list order: those whose cast matches the query, or whose
// clean title is in the set. `casts` may be null; otherwise it must index the same list in the
// same order, since one number is used for both. `classes` holds the numbers already shown.
std::vector<qsizetype> extras(const Index &noms, const Index *casts, const QString &q,
                              const std::vector<qsizetype> &classes, const QSet<QString> &actorTitleSet, qsizetype maxCount)
{
    const std::vector<std::string> acteurs = toUtf8List(actorTitleSet);
    std::vector<bool> alreadyRanked(size_t(noms.taille), false);
    for (qsizetype i : classes)
        alreadyRanked[size_t(i)] = true;
    const Query r(q);
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < noms.taille && qsizetype(out.size()) < maxCount; ++i) {
        if (alreadyRanked[size_t(i)])
            continue;
        const bool byCast
            = casts && !casts->noms.at(i).empty() && r.nameRank(*casts, i) >= 0;
        if (byCast || (!acteurs.empty() && isActor(acteurs, noms.clean(i))))
            out.push_back(i);
    }
    return out;
}

// Unlike extras, has no limit and leaves out nothing already ranked: it returns the whole list of
// matches in list order.
std::vector<qsizetype> works(const Index &noms, const Index *casts, const QString &a,
                               const QSet<QString> &actorTitleSet)
{
    const std::vector<std::string> acteurs = toUtf8List(actorTitleSet);
    const Query r(a);
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < noms.taille; ++i) {
        if ((!acteurs.empty() && isActor(acteurs, noms.clean(i)))
            || (casts && r.nameRank(*casts, i) >= 0))
            out.push_back(i);
    }
    return out;
}

QStringList suggestions(const Index &noms, const QString &q, const NameAt &titleAt)
{
    constexpr qsizetype kSuggestions = 8;
    QStringList out;
    QSet<QString> seen;
    // Far more than eight are ranked because many collapse into one suggestion: "FR - Dune" and
    // "Dune 4K" both become "Dune".
    for (qsizetype i : rank(noms, q, 120)) {
        QString poster = titreSuggestion(titleAt(i));
        QString n = normalize(poster);
        // Comparing normalised forms drops variants that differ only in case, accents or
        // punctuation, as well as the text already typed; `q` must be normalised for that.
        if (n.isEmpty() || n == q || seen.contains(n))
            continue;
        seen.insert(std::move(n));
        out.append(std::move(poster));
        if (out.size() == kSuggestions)
            break;
    }
    return out;
}

} // namespace search_detail

QString titreSuggestion(QStringView title)
{
    static const QString s = QStringLiteral("[") + kWhitespaceClass + QStringLiteral("]");
    // Takes one leading tag: a bracketed one as in "[FR]", capitals or digits before a colon or
    // bar as in "4K |", or two or three capitals, a blank and a dash as in "FR -". It is
    // case-sensitive, so that ordinary words are left alone.
    static const QRegularExpression head(
        QStringLiteral("^%1*(?:[|\\[][^|\\]]{1,16}[|\\]]|[A-Z0-9+]{1,6}(?:-[A-Z0-9+]{1,6})?%1*[:|]|[A-Z]{2,3}%1+-)%1*")
            .arg(s));
    // Takes one trailing tag: a short bracketed text, a year, a quality or language word,
    // superscript HD marks, or a stray dash, bar or colon. The word boundaries keep it from
    // cutting the end off a longer word.
    static const QRegularExpression queue(
        QStringLiteral("%1*(?:[(\\[]%1*[^()\\[\\]]{1,12}%1*[)\\]]|\\b(?:19|20)\\d\\d|\\b(?:FHD|UHD|HD|SD|4K|8K|HEVC|"
                       "H265|HDR10|HDR|VOSTFR|VOST|MULTI|VFF|VFQ|VF|VO|FR|EN|IMAX|3D)\\b|\\x{1D34}\\x{1D30}|"
                       "\\x{1D41}\\x{1D34}\\x{1D30}|\\x{1DA0}\\x{1D34}\\x{1D30}|[-|:])%1*\\z")
            .arg(s),
        QRegularExpression::CaseInsensitiveOption);

    QString t = title.toString();
    // Tags can follow each other, so one is taken off per round: "[FR] 4K | Dune" becomes "4K |
    // Dune", then "Dune". It stops before a removal that would leave nothing.
    for (;;) {
        const QRegularExpressionMatch m = head.match(t);
        if (!m.hasMatch() || m.capturedLength() == 0)
            break;
        const QString reste = t.mid(m.capturedLength());
        if (trimWhitespace(reste).isEmpty())
            break;
        t = reste;
    }
    // The same from the end: "Dune (2021) FHD" becomes "Dune (2021)", then "Dune". Unlike the loop
    // above, this one may empty the text.
    for (;;) {
        const QRegularExpressionMatch m = queue.match(t);
        if (!m.hasMatch())
            break;
        const QString reste = trimWhitespace(QStringView(t).first(m.capturedStart())).toString();
        if (reste == t)
            break;
        t = reste;
        if (t.isEmpty())
            break;
    }
    QString result;
    bool space = false;
    // Collapses inner blanks to one space, but keeps case, accents and punctuation, as the text is
    // meant to be shown.
    for (QChar c : trimWhitespace(t)) {
        if (isWhitespace(c.unicode())) {
            space = true;
            continue;
        }
        if (space)
            result.append(u' ');
        space = false;
        result.append(c);
    }
    // A title such as "2012" is taken for a year and removed entirely; it is then shown as it was,
    // only trimmed.
    if (result.isEmpty())
        return trimWhitespace(title).toString();
    return result;
}

// The work runs on a thread of Qt's shared pool, so whatever it captures must be usable from there
// and live until it has run.
void search_detail::runInBackground(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void search_detail::releaseList(qsizetype size, std::function<void()> free)
{
    // Below this, freeing costs less than handing the list over.
    constexpr qsizetype kOffThreadFrom = 5000;
    const QCoreApplication *app = QCoreApplication::instance();
    // Only the application's own thread hands a large list over, to keep the interface responsive.
    // Any other thread frees it on the spot, as does a program without an application object.
    if (size >= kOffThreadFrom && app && QThread::currentThread() == app->thread()) {
        QThreadPool::globalInstance()->start(std::move(free));
        return;
    }
    free();
}
