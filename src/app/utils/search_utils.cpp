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
#define ZUVEX_SEARCH_SSE2 1
#endif

namespace {

// What a code unit becomes in a normalised text: itself, a space, or up to
// two letters (accent folding works on lower-cased text).
struct Pli
{
    char16_t texte[2] = {};
    quint8 longueur = 0; // 0: unchanged
    bool espace = false;
};

constexpr char16_t kDebutPlis = 0x00C0;
constexpr char16_t kFinPlis = 0x0180;

struct Tables
{
    std::array<Pli, 128> ascii;
    std::array<Pli, kFinPlis - kDebutPlis> latin;

    Tables()
    {
        for (char16_t c = 0; c < 128; ++c) {
            if (c >= u'A' && c <= u'Z')
                ascii[c] = Pli{{char16_t(c + 32), 0}, 1, false};
            else if (isWhitespace(c))
                ascii[c].espace = true;
        }
        for (char16_t c : std::u16string_view(u"|[](){}<>-_.,;:!?/\\+*~#$%^&=@\"'`"))
            ascii[c].espace = true;

        static constexpr std::pair<std::u16string_view, std::u16string_view> plis[] = {
            {u"a", u"àáâãäåāăą"}, {u"c", u"çćĉċč"}, {u"d", u"ďđð"}, {u"e", u"èéêëēĕėęě"},
            {u"g", u"ĝğġģ"}, {u"h", u"ĥħ"}, {u"i", u"ìíîïĩīĭįı"}, {u"j", u"ĵ"}, {u"k", u"ķ"},
            {u"l", u"ĺļľłŀ"}, {u"n", u"ñńņňŉ"}, {u"o", u"òóôõöøōŏő"}, {u"r", u"ŕŗř"}, {u"s", u"śŝşš"},
            {u"t", u"ţťŧ"}, {u"u", u"ùúûüũūŭůűų"}, {u"w", u"ŵ"}, {u"y", u"ýÿŷ"}, {u"z", u"źżž"},
            {u"ae", u"æ"}, {u"oe", u"œ"}, {u"ss", u"ß"}, {u"th", u"þ"},
        };
        for (const auto &[devient, caracteres] : plis) {
            for (char16_t c : caracteres) {
                Q_ASSERT(c >= kDebutPlis && c < kFinPlis);
                Pli &pli = latin[c - kDebutPlis];
                pli.longueur = quint8(devient.size());
                for (size_t i = 0; i < devient.size(); ++i)
                    pli.texte[i] = devient[i];
            }
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

bool separateurHorsAscii(char16_t c)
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

// Writes the normalised form of `texte` to `dest`, which has room for twice
// its length; returns the length written. Lower-cases one code point at a
// time as QString::toLower does (its one multi-unit lower case, U+0130,
// included), without allocating.
qsizetype plierVers(QStringView texte, char16_t *dest)
{
    const Tables &t = tables();
    char16_t *ecrit = dest;
    bool espace = false;
    auto emettre = [&](char16_t c) {
        if (espace && ecrit != dest)
            *ecrit++ = u' ';
        espace = false;
        *ecrit++ = c;
    };
    const char16_t *s = reinterpret_cast<const char16_t *>(texte.utf16());
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (c < 128) {
            const Pli &pli = t.ascii[c];
            if (pli.espace)
                espace = true;
            else
                emettre(pli.longueur ? pli.texte[0] : c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t bas = QChar::toLower(QChar::surrogateToUcs4(c, s[i + 1]));
            emettre(QChar::highSurrogate(bas));
            *ecrit++ = QChar::lowSurrogate(bas);
            ++i;
            continue;
        }
        if (c == 0x0130) {
            emettre(u'i');
            *ecrit++ = 0x0307;
            continue;
        }
        c = char16_t(QChar::toLower(char32_t(c)));
        if (c >= kDebutPlis && c < kFinPlis && t.latin[c - kDebutPlis].longueur) {
            const Pli &pli = t.latin[c - kDebutPlis];
            emettre(pli.texte[0]);
            if (pli.longueur == 2)
                *ecrit++ = pli.texte[1];
        } else if (separateurHorsAscii(c)) {
            espace = true;
        } else {
            emettre(c);
        }
    }
    return ecrit - dest;
}

template<typename C>
bool estAnnee(std::basic_string_view<C> mot)
{
    auto chiffre = [](C c) { return c >= C('0') && c <= C('9'); };
    return mot.size() == 4 && ((mot[0] == C('1') && mot[1] == C('9')) || (mot[0] == C('2') && mot[1] == C('0')))
        && chiffre(mot[2]) && chiffre(mot[3]);
}

template<typename C>
bool estMotBruit(std::basic_string_view<C> mot)
{
    // Grouped by first letter, so that most words are turned down at once.
    static const auto parInitiale = [] {
        static constexpr std::string_view bruit[] = {
            "fr", "vf", "vff", "vfq", "vfi", "vo", "vost", "vostfr", "multi", "truefrench",
            "french", "en", "eng", "ar", "de", "es", "it", "hd", "fhd", "uhd",
            "sd", "4k", "hdr", "hdr10", "1080p", "720p", "2160p", "3d", "hevc", "x264",
            "x265", "h264", "h265", "web", "webrip", "dl", "bluray", "imax",
        };
        std::array<std::vector<std::string_view>, 128> groupes;
        for (std::string_view b : bruit)
            groupes[size_t(b.front())].push_back(b);
        return groupes;
    }();
    if (mot.empty() || mot.size() > 10 || unsigned(mot.front()) >= 128)
        return false;
    if (estAnnee(mot))
        return true;
    for (std::string_view b : parInitiale[size_t(mot.front())]) {
        if (b.size() == mot.size() && std::equal(b.begin(), b.end(), mot.begin(), [](char x, C y) { return C(x) == y; }))
            return true;
    }
    return false;
}

// Appends the words of the normalised `texte` that are not noise, joined by
// one space, to `out` (same character type).
template<typename C, typename Texte>
void filtrerBruitDans(std::basic_string_view<C> texte, Texte &out)
{
    const auto debut = out.size();
    size_t i = 0;
    while (i < texte.size()) {
        size_t fin = texte.find(C(' '), i);
        if (fin == texte.npos)
            fin = texte.size();
        const auto mot = texte.substr(i, fin - i);
        if (!mot.empty() && !estMotBruit(mot)) {
            if (out.size() > debut)
                out.push_back(C(' '));
            out.append(mot.data(), mot.size());
        }
        i = fin + 1;
    }
}

std::u16string_view vue(QStringView v)
{
    return {reinterpret_cast<const char16_t *>(v.utf16()), size_t(v.size())};
}

QString filtrerBruit(QStringView texte)
{
    std::u16string out;
    out.reserve(size_t(texte.size()));
    filtrerBruitDans(vue(texte), out);
    return QString::fromStdU16String(out);
}

// At most three bytes per UTF-16 unit.
size_t tailleUtf8Max(QStringView v)
{
    size_t n = 0;
    for (QChar c : v)
        n += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    return n;
}

// Appends the UTF-8 form of `s` to `out`; a lone surrogate becomes U+FFFD.
void versUtf8(const char16_t *s, qsizetype n, std::string &out)
{
    const size_t debut = out.size();
    out.resize(debut + size_t(n) * 3);
    char *ecrit = out.data() + debut;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *ecrit++ = char(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                c = QChar::surrogateToUcs4(char16_t(c), s[++i]);
            else
                c = 0xFFFD;
        }
        if (c < 0x800) {
            *ecrit++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *ecrit++ = char(0xE0 | (c >> 12));
            *ecrit++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *ecrit++ = char(0xF0 | (c >> 18));
            *ecrit++ = char(0x80 | ((c >> 12) & 0x3F));
            *ecrit++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *ecrit++ = char(0x80 | (c & 0x3F));
    }
    out.resize(size_t(ecrit - out.data()));
}

std::string utf8(QStringView v)
{
    std::string out;
    out.reserve(size_t(v.size()));
    versUtf8(reinterpret_cast<const char16_t *>(v.utf16()), v.size(), out);
    return out;
}

std::vector<std::string_view> mots(std::string_view texte)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < texte.size()) {
        size_t fin = texte.find(' ', i);
        if (fin == texte.npos)
            fin = texte.size();
        if (fin > i)
            out.push_back(texte.substr(i, fin - i));
        i = fin + 1;
    }
    return out;
}

bool memesOctets(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// First position of `aiguille` in `botte` at or after `depuis`, or npos.
// Compares the first, second and last bytes of the needle sixteen
// positions at a time, and the rest only where all three agree. UTF-8 is
// self-synchronising: a match always starts and ends on whole characters.
size_t chercher(std::string_view botte, std::string_view aiguille, size_t depuis)
{
    const char *h = botte.data();
    const char *p = aiguille.data();
    const size_t n = botte.size();
    const size_t m = aiguille.size();
    if (m == 0)
        return depuis <= n ? depuis : std::string_view::npos;
    if (depuis > n || m > n - depuis)
        return std::string_view::npos;
    const size_t dernier = n - m;
    // Bytes 0, 1 and m - 1 are compared first; the others stay.
    const size_t milieu = m > 3 ? m - 3 : 0;
    const size_t second = m > 1 ? 1 : 0;
    size_t i = depuis;
#ifdef ZUVEX_SEARCH_SSE2
    const __m128i premier = _mm_set1_epi8(p[0]);
    const __m128i deuxieme = _mm_set1_epi8(p[second]);
    const __m128i dernierOctet = _mm_set1_epi8(p[m - 1]);
    for (; i + 15 <= dernier; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + second));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        const __m128i egaux = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, premier), _mm_cmpeq_epi8(b, deuxieme)),
                                            _mm_cmpeq_epi8(c, dernierOctet));
        unsigned masque = unsigned(_mm_movemask_epi8(egaux));
        while (masque) {
            const size_t j = i + size_t(std::countr_zero(masque));
            if (memesOctets(h + j + 2, p + 2, milieu))
                return j;
            masque &= masque - 1;
        }
    }
#endif
    for (; i <= dernier; ++i) {
        if (h[i] == p[0] && h[i + second] == p[second] && h[i + m - 1] == p[m - 1]
            && memesOctets(h + i + 2, p + 2, milieu))
            return i;
    }
    return std::string_view::npos;
}

bool contient(std::string_view botte, std::string_view aiguille)
{
    return chercher(botte, aiguille, 0) != std::string_view::npos;
}

bool commencePar(std::string_view texte, std::string_view debut)
{
    return texte.size() >= debut.size() && memesOctets(texte.data(), debut.data(), debut.size());
}

bool egal(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && memesOctets(a.data(), b.data(), a.size());
}

} // namespace

QString normalize(QStringView text)
{
    QString out(text.size() * 2, Qt::Uninitialized);
    out.resize(plierVers(text, reinterpret_cast<char16_t *>(out.data())));
    return out;
}

QString cleTitre(QStringView title)
{
    return filtrerBruit(normalize(title));
}

namespace search_detail {

qsizetype normaliserVers(QStringView text, char16_t *dest)
{
    return plierVers(text, dest);
}

// One UTF-8 buffer per form, each name followed by a line feed, which no
// normalised text holds: a search over a whole buffer never matches across
// two names, and finds the matching names in list order. UTF-8 keeps the
// index of a Latin-script catalogue at half the size of UTF-16, and a scan
// at twice the speed.
class Index
{
public:
    struct Forme
    {
        std::string texte;
        std::vector<quint32> debuts; // taille + 1 entries

        std::string_view at(qsizetype i) const
        {
            const size_t debut = debuts[size_t(i)];
            return std::string_view(texte).substr(debut, debuts[size_t(i) + 1] - debut - 1);
        }
        void finish()
        {
            texte.push_back('\n');
            debuts.push_back(quint32(texte.size()));
        }
        // The name holding position `pos`, searched from `depuis` on by
        // doubling steps: matches come in increasing order and are often
        // close to each other.
        size_t elementDe(quint32 pos, size_t depuis) const
        {
            size_t bas = depuis;
            size_t pas = 1;
            size_t haut = depuis + 1;
            while (haut < debuts.size() && debuts[haut] <= pos) {
                bas = haut;
                haut = bas + pas;
                pas *= 2;
            }
            haut = std::min(haut, debuts.size());
            return size_t(std::upper_bound(debuts.begin() + qsizetype(bas), debuts.begin() + qsizetype(haut), pos)
                          - debuts.begin())
                - 1;
        }
        // Calls `f(i)` once for each name holding `aiguille`, in list order.
        template<typename F>
        void pourChaque(std::string_view aiguille, F &&f) const
        {
            size_t depuis = 0;
            size_t element = 0;
            size_t pos;
            while ((pos = chercher(texte, aiguille, depuis)) != std::string_view::npos) {
                element = elementDe(quint32(pos), element);
                f(qsizetype(element));
                depuis = debuts[element + 1];
            }
        }
    };

    qsizetype taille = 0;
    Forme noms;     // normalised
    Forme compacts; // without noise words and spaces

    // Without noise words. Most names have none: theirs is the normalised
    // name itself, kept once.
    std::string_view propre(qsizetype i) const
    {
        return propreCommeNom[size_t(i)] ? noms.at(i) : propres.at(i);
    }

    static std::shared_ptr<const Index> construire(qsizetype taille, const NomA &nomA)
    {
        auto index = std::make_shared<Index>();
        index->taille = taille;
        // The buffers are sized first, so that they never move while they
        // fill: a normalised name takes at most three bytes per UTF-16 unit
        // of its source (folding only shortens it), and its folding at most
        // twice the units of the source.
        size_t total = 0;
        qsizetype plusLong = 0;
        for (qsizetype i = 0; i < taille; ++i) {
            const QString source = nomA(i);
            total += tailleUtf8Max(source) + 1;
            plusLong = std::max(plusLong, source.size());
        }
        for (Forme *f : {&index->noms, &index->propres, &index->compacts}) {
            f->texte.reserve(total + size_t(plusLong) * 6);
            f->debuts.reserve(size_t(taille) + 1);
            f->debuts.push_back(0);
        }
        index->propreCommeNom.reserve(size_t(taille));
        std::vector<char16_t> pli(size_t(plusLong) * 2 + 1);
        std::string propre;
        for (qsizetype i = 0; i < taille; ++i) {
            const QString source = nomA(i);
            if (size_t(source.size()) * 2 >= pli.size()) // a name function that changed its mind
                pli.resize(size_t(source.size()) * 2 + 1);
            const size_t debutNom = index->noms.texte.size();
            versUtf8(pli.data(), plierVers(source, pli.data()), index->noms.texte);
            const std::string_view nom = std::string_view(index->noms.texte).substr(debutNom);
            propre.clear();
            filtrerBruitDans(nom, propre);
            const bool commeNom = propre == nom;
            index->propreCommeNom.push_back(commeNom);
            if (!commeNom)
                index->propres.texte.append(propre);
            for (char c : propre) {
                if (c != ' ')
                    index->compacts.texte.push_back(c);
            }
            index->noms.finish();
            index->propres.finish();
            index->compacts.finish();
        }
        index->propres.texte.shrink_to_fit();
        return index;
    }

private:
    Forme propres;
    std::vector<bool> propreCommeNom;
};

namespace {

// A normalised query, taken apart once per search.
struct Requete
{
    std::string q;
    std::vector<std::string_view> mots;
    std::string compact;
    // The compact query has more than two characters (not bytes: "ок" is
    // two characters in four bytes).
    bool compactLongEnough = false;
    std::string propre;
    std::vector<std::string_view> motsPropres;
    std::vector<std::string> motsPropresApresEspace;

    explicit Requete(QStringView normalisee)
        : q(utf8(normalisee))
    {
        mots = ::mots(q);
        size_t characters = 0;
        for (char c : q) {
            if (c != ' ') {
                compact.push_back(c);
                // UTF-8: every byte but the continuation bytes starts a character.
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                    ++characters;
            }
        }
        compactLongEnough = characters > 2;
        filtrerBruitDans(std::string_view(q), propre);
        if (propre.empty())
            propre = q;
        motsPropres = ::mots(propre);
        for (std::string_view m : motsPropres)
            motsPropresApresEspace.push_back(' ' + std::string(m));
    }
    Requete(const Requete &) = delete;

    // The rank (0 to 3) of a name known to hold every word of the query.
    int rangMots(std::string_view propreNom) const
    {
        if (egal(propreNom, propre))
            return 0;
        if (commencePar(propreNom, propre))
            return 1;
        for (size_t i = 0; i < motsPropres.size(); ++i) {
            if (!commencePar(propreNom, motsPropres[i]) && !contient(propreNom, motsPropresApresEspace[i]))
                return 3;
        }
        return 2;
    }

    // The rank (0 to 4) of one name, or -1.
    int rang(const Index &index, qsizetype i) const
    {
        const std::string_view nom = index.noms.at(i);
        if (std::all_of(mots.begin(), mots.end(), [nom](std::string_view m) { return contient(nom, m); }))
            return rangMots(index.propre(i));
        if (compactLongEnough && contient(index.compacts.at(i), compact))
            return 4;
        return -1;
    }
};

struct Entree
{
    std::weak_ptr<const void> liste;
    const void *adresse = nullptr;
    std::shared_ptr<const Index> index[2];

    bool est(const std::shared_ptr<const void> &autre) const
    {
        // Same address and same owner: a new list at the address of a dead
        // one never finds the dead one's entry.
        return adresse == autre.get() && !liste.owner_before(autre) && !autre.owner_before(liste);
    }
};

// Live lists are few (the catalogue's three lists and what views derive from
// them); the bound only keeps a program that makes many from growing.
constexpr size_t kEntreesMax = 32;

QMutex g_cacheMutex;
std::vector<Entree> g_cache; // most recently used last

void purger()
{
    std::erase_if(g_cache, [](const Entree &e) { return e.liste.expired(); });
}

std::vector<std::string> enUtf8(const QSet<QString> &textes)
{
    std::vector<std::string> out;
    out.reserve(size_t(textes.size()));
    for (const QString &t : textes)
        out.push_back(utf8(t));
    std::sort(out.begin(), out.end());
    return out;
}

bool estActeur(const std::vector<std::string> &acteurs, std::string_view titre)
{
    return std::binary_search(acteurs.begin(), acteurs.end(), titre, std::less<>());
}

} // namespace

std::shared_ptr<const Index> construireIndex(qsizetype taille, const NomA &nomA)
{
    return Index::construire(taille, nomA);
}

std::shared_ptr<const Index> indexDe(const std::shared_ptr<const void> &liste, qsizetype taille, Champ champ,
                                     const NomA &nomA)
{
    const int slot = champ == Champ::Nom ? 0 : 1;
    {
        QMutexLocker lock(&g_cacheMutex);
        purger();
        const auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const Entree &e) { return e.est(liste); });
        if (it != g_cache.end()) {
            std::rotate(it, it + 1, g_cache.end());
            const auto &index = g_cache.back().index[slot];
            if (index && index->taille == taille)
                return index;
        }
    }
    auto index = Index::construire(taille, nomA);
    QMutexLocker lock(&g_cacheMutex);
    auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const Entree &e) { return e.est(liste); });
    if (it == g_cache.end()) {
        if (g_cache.size() >= kEntreesMax)
            g_cache.erase(g_cache.begin());
        g_cache.push_back(Entree{liste, liste.get(), {}});
        it = g_cache.end() - 1;
    }
    it->index[slot] = index;
    return index;
}

qsizetype entreesEnCache()
{
    QMutexLocker lock(&g_cacheMutex);
    purger();
    return qsizetype(g_cache.size());
}

std::vector<qsizetype> classer(const Index &index, const QString &q, qsizetype limite)
{
    if (limite <= 0)
        return {};
    const Requete r(q);
    std::array<std::vector<qsizetype>, 5> rangs;
    auto ajouter = [&](int rang, qsizetype i) {
        if (qsizetype(rangs[size_t(rang)].size()) < limite)
            rangs[size_t(rang)].push_back(i);
    };

    // Names holding every word: found through the longest word, the most
    // selective one, then checked for the others.
    std::vector<quint64> tousLesMots(size_t(index.taille) / 64 + 1, 0);
    const std::string_view pivot = *std::max_element(
        r.mots.begin(), r.mots.end(), [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
    index.noms.pourChaque(pivot, [&](qsizetype i) {
        const std::string_view nom = index.noms.at(i);
        for (std::string_view m : r.mots) {
            if (m.data() != pivot.data() && !contient(nom, m))
                return;
        }
        tousLesMots[size_t(i) / 64] |= quint64(1) << (i % 64);
        ajouter(r.rangMots(index.propre(i)), i);
    });

    if (r.compactLongEnough) {
        index.compacts.pourChaque(r.compact, [&](qsizetype i) {
            if (!(tousLesMots[size_t(i) / 64] >> (i % 64) & 1))
                ajouter(4, i);
        });
    }

    std::vector<qsizetype> out;
    for (const auto &rang : rangs) {
        out.insert(out.end(), rang.begin(), rang.end());
        if (qsizetype(out.size()) >= limite) {
            out.resize(size_t(limite));
            break;
        }
    }
    return out;
}

std::vector<qsizetype> extras(const Index &noms, const Index *distributions, const QString &q,
                              const std::vector<qsizetype> &classes, const QSet<QString> &titresActeurs, qsizetype limite)
{
    const std::vector<std::string> acteurs = enUtf8(titresActeurs);
    std::vector<bool> dejaClasse(size_t(noms.taille), false);
    for (qsizetype i : classes)
        dejaClasse[size_t(i)] = true;
    const Requete r(q);
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < noms.taille && qsizetype(out.size()) < limite; ++i) {
        if (dejaClasse[size_t(i)])
            continue;
        const bool parDistribution
            = distributions && !distributions->noms.at(i).empty() && r.rang(*distributions, i) >= 0;
        if (parDistribution || (!acteurs.empty() && estActeur(acteurs, noms.propre(i))))
            out.push_back(i);
    }
    return out;
}

std::vector<qsizetype> oeuvres(const Index &noms, const Index *distributions, const QString &a,
                               const QSet<QString> &titresActeurs)
{
    const std::vector<std::string> acteurs = enUtf8(titresActeurs);
    const Requete r(a);
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < noms.taille; ++i) {
        if ((!acteurs.empty() && estActeur(acteurs, noms.propre(i)))
            || (distributions && r.rang(*distributions, i) >= 0))
            out.push_back(i);
    }
    return out;
}

QStringList suggestions(const Index &noms, const QString &q, const NomA &titreA)
{
    constexpr qsizetype kSuggestions = 8;
    QStringList out;
    QSet<QString> vus;
    for (qsizetype i : classer(noms, q, 120)) {
        QString affiche = titreSuggestion(titreA(i));
        QString n = normalize(affiche);
        if (n.isEmpty() || n == q || vus.contains(n))
            continue;
        vus.insert(std::move(n));
        out.append(std::move(affiche));
        if (out.size() == kSuggestions)
            break;
    }
    return out;
}

} // namespace search_detail

QString titreSuggestion(QStringView title)
{
    static const QString s = QStringLiteral("[") + kWhitespaceClass + QStringLiteral("]");
    static const QRegularExpression tete(
        QStringLiteral("^%1*(?:[|\\[][^|\\]]{1,16}[|\\]]|[A-Z0-9+]{1,6}(?:-[A-Z0-9+]{1,6})?%1*[:|]|[A-Z]{2,3}%1+-)%1*")
            .arg(s));
    static const QRegularExpression queue(
        QStringLiteral("%1*(?:[(\\[]%1*[^()\\[\\]]{1,12}%1*[)\\]]|\\b(?:19|20)\\d\\d|\\b(?:FHD|UHD|HD|SD|4K|8K|HEVC|"
                       "H265|HDR10|HDR|VOSTFR|VOST|MULTI|VFF|VFQ|VF|VO|FR|EN|IMAX|3D)\\b|\\x{1D34}\\x{1D30}|"
                       "\\x{1D41}\\x{1D34}\\x{1D30}|\\x{1DA0}\\x{1D34}\\x{1D30}|[-|:])%1*\\z")
            .arg(s),
        QRegularExpression::CaseInsensitiveOption);

    QString t = title.toString();
    for (;;) {
        const QRegularExpressionMatch m = tete.match(t);
        if (!m.hasMatch() || m.capturedLength() == 0)
            break;
        const QString reste = t.mid(m.capturedLength());
        if (trimWhitespace(reste).isEmpty())
            break;
        t = reste;
    }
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
    QString resultat;
    bool espace = false;
    for (QChar c : trimWhitespace(t)) {
        if (isWhitespace(c.unicode())) {
            espace = true;
            continue;
        }
        if (espace)
            resultat.append(u' ');
        espace = false;
        resultat.append(c);
    }
    if (resultat.isEmpty())
        return trimWhitespace(title).toString();
    return resultat;
}

void search_detail::enArrierePlan(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void search_detail::libererListe(qsizetype size, std::function<void()> free)
{
    // Below this, freeing costs less than handing the list over.
    constexpr qsizetype kAilleursDes = 5000;
    const QCoreApplication *app = QCoreApplication::instance();
    if (size >= kAilleursDes && app && QThread::currentThread() == app->thread()) {
        QThreadPool::globalInstance()->start(std::move(free));
        return;
    }
    free();
}
