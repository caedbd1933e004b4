#include "catalogue_generator.h"

#include <array>
#include <cstdio>

namespace bench {
namespace {

constexpr std::array<std::string_view, 24> kWords = {
    "Le", "Retour", "du", "Batman", "Été", "Noël", "Cœur", "Amélie", "Night", "City", "Ville", "Fantôme",
    "القاهرة", "الأخبار", "Mörder", "Straße", "Niño", "Corazón", "Città", "Perché", "The", "Dark", "Lune", "Océan"};

// Live names as panels write them: a country tag, the channel, a quality.
constexpr std::array<std::string_view, 14> kLiveTags = {"UK: ", "US: ", "FR: ", "FR| ", "DE: ", "NL : ", "AR: ",
                                                        "TR: ", "PL: ", "EX-YU: ", "IN: ", "|AR| ", "4K| ", ""};
constexpr std::array<std::string_view, 16> kChannels = {
    "BBC One",      "Sky Sports Main Event", "TF1",         "France 3 Rhône-Alpes", "Canal+ Décalé", "ZDF",
    "Das Erste",    "Discovery Channel",     "beIN SPORTS", "CNN TÜRK",             "Sportklub",     "RAI 1",
    "قناة الجزيرة", "MBC مصر",                "الأولى",       "Al Jazeera English"};
constexpr std::array<std::string_view, 9> kQualities = {" HD", " FHD (1080p)", " (HD) (720p)", " SD", " 4K",
                                                        " (UK ONLY)", " Low", "", ""};
// Plots are mostly English with a typographic apostrophe or dash now and
// then (\u2019, \u2014 in the answers).
constexpr std::array<std::string_view, 64> kProse = {
    "the",     "a",       "of",        "and",     "his",       "her",      "who",     "after",   "family",
    "town",    "secret",  "war",       "young",   "years",     "life",     "must",    "face",    "demons",
    "murder",  "police",  "world",     "love",    "journey",   "past",     "returns", "crew",    "mission",
    "mankind", "truth",   "detective", "discovers", "dangerous", "the",    "of",      "to",      "in",
    "with",    "an",      "old",       "new",     "friends",   "brother",  "city",    "hunt",    "between",
    "three",   "decades", "avoiding",  "maturity", "terrors",  "plague",   "destroy", "forced",  "both",
    "literal", "agent",   "team",      "case",    "series",    "season",   "it’s",    "he’s",    "—",
    "café"};
constexpr std::array<std::string_view, 24> kFirstNames = {
    "Lucy",  "Bruce",  "Michael", "Jennifer", "Adam",   "Aisha",   "Charlie", "Katey",
    "Jimmy", "Kim",    "Drea",    "Mark",     "Joe",    "Paget",   "Daniel",  "Zoé",
    "José",  "Renée",  "Björn",   "Søren",    "Ahmed",  "Yasmine", "Jürgen",  "François"};
constexpr std::array<std::string_view, 24> kLastNames = {
    "Lawless", "Campbell", "Hall",     "Carpenter", "Rodríguez", "Tyler",   "Hunnam",   "Sagal",
    "Smits",   "Coates",   "de Matteo", "Boone",    "Mantegna",  "Brewster", "Henney", "O'Neill",
    "Núñez",   "Müller",   "Öberg",    "Kjær",      "El-Sayed",  "Benali",  "Šimić",    "Lefèvre"};
constexpr std::array<std::string_view, 14> kGenres = {"Action", "Comedy", "Drama", "Crime", "Mystery", "Horror",
                                                      "Sci-Fi & Fantasy", "Action & Adventure", "Documentary",
                                                      "Animation", "Family", "Thriller", "Western", "Romance"};
constexpr std::array<std::string_view, 4> kExtensions = {"mp4", "mp4", "mkv", "avi"};

// One Unicode code point from UTF-8 (the texts above are valid UTF-8).
char32_t decodeUtf8(std::string_view text, size_t &i)
{
    const auto byte = [&](size_t k) { return char32_t(static_cast<unsigned char>(text[k])); };
    const char32_t b = byte(i);
    if (b < 0x80)
        return i += 1, b;
    if (b < 0xE0)
        return i += 2, ((b & 0x1F) << 6) | (byte(i - 1) & 0x3F);
    if (b < 0xF0)
        return i += 3, ((b & 0x0F) << 12) | ((byte(i - 2) & 0x3F) << 6) | (byte(i - 1) & 0x3F);
    return i += 4, ((b & 0x07) << 18) | ((byte(i - 3) & 0x3F) << 12) | ((byte(i - 2) & 0x3F) << 6) | (byte(i - 1) & 0x3F);
}

void appendUnicodeEscape(std::string &out, char32_t unit)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(unit));
    out += buffer;
}

std::string digits(long long value)
{
    return std::to_string(value);
}

} // namespace

CatalogueGenerator::CatalogueGenerator(std::uint64_t seed)
    : m_state(seed ? seed : 1)
{
}

std::uint64_t CatalogueGenerator::next()
{
    // xorshift64*: small, fast and the same on every platform.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 2685821657736338717ULL;
}

void CatalogueGenerator::appendText(std::string &out, std::string_view text)
{
    // PHP's json_encode escapes "/" and, unless told otherwise, every
    // non-ASCII letter; one item in eight comes unescaped, as UTF-8.
    const bool unicodeEscapes = !chance(12);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const size_t start = i;
            const char32_t u = decodeUtf8(text, i);
            if (!unicodeEscapes) {
                out.append(text.substr(start, i - start));
            } else if (u > 0xFFFF) {
                appendUnicodeEscape(out, 0xD800 + ((u - 0x10000) >> 10));
                appendUnicodeEscape(out, 0xDC00 + ((u - 0x10000) & 0x3FF));
            } else {
                appendUnicodeEscape(out, u);
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += '"';
}

void CatalogueGenerator::appendMember(std::string &out, std::string_view key, std::string_view text)
{
    out += ",\"";
    out += key;
    out += "\":";
    appendText(out, text);
}

std::string CatalogueGenerator::idValue(long long id)
{
    // Most panels send ids as numbers, some as texts.
    return chance(5) ? "\"" + digits(id) + "\"" : digits(id);
}

std::string CatalogueGenerator::liveName(int index)
{
    if (chance(2))
        return "EVENT " + digits(index % 40 + 1) + ": UFC FIGHT NIGHT " + digits(index % 200) + " MAIN CARD 8/25 10PM EST";
    std::string out(kLiveTags[size_t(pick(int(kLiveTags.size())))]);
    out += kChannels[size_t(pick(int(kChannels.size())))];
    if (chance(40)) {
        out += ' ';
        out += digits(index % 12 + 1);
    }
    out += kQualities[size_t(pick(int(kQualities.size())))];
    return out;
}

std::string CatalogueGenerator::title(int index)
{
    std::uint64_t h = std::uint64_t(index) * 0x9E3779B97F4A7C15ULL + 7;
    std::string out;
    const int words = 1 + int(h % 4);
    for (int w = 0; w < words; ++w) {
        h = h * 6364136223846793005ULL + 1442695040888963407ULL;
        if (w)
            out += ' ';
        out += kWords[size_t((h >> 33) % kWords.size())];
    }
    out += ' ';
    out += digits(index);
    if (index % 7 == 0)
        out += " (" + digits(1970 + index % 55) + ")";
    return out;
}

// Sentences of about `length` bytes.
std::string CatalogueGenerator::prose(int length)
{
    std::string out;
    bool capital = true;
    while (int(out.size()) < length) {
        std::string word(kProse[size_t(pick(int(kProse.size())))]);
        if (capital && word[0] >= 'a' && word[0] <= 'z')
            word[0] = char(word[0] - 'a' + 'A');
        if (!out.empty())
            out += ' ';
        out += word;
        capital = chance(8);
        if (capital)
            out += pick(4) ? "." : (pick(2) ? "," : ":");
    }
    out += '.';
    return out;
}

// "First Last, First Last, ..."
std::string CatalogueGenerator::people(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ", ";
        out += kFirstNames[size_t(pick(int(kFirstNames.size())))];
        out += ' ';
        out += kLastNames[size_t(pick(int(kLastNames.size())))];
    }
    return out;
}

// A picture address: `host`, then the id or, with `letters`, that many
// random letters, then `suffix`.
std::string CatalogueGenerator::picture(std::string_view host, int id, std::string_view suffix, int letters)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out(host);
    if (letters == 0)
        out += digits(id);
    for (int i = 0; i < letters; ++i)
        out += kLetters[pick(62)];
    out += suffix;
    return out;
}

std::string CatalogueGenerator::categories(int count, int firstId)
{
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += "{\"category_id\":\"" + digits(firstId + i) + "\"";
        std::string name(kLiveTags[size_t(i) % kLiveTags.size()]);
        name += i % 5 == 4 ? "أفلام عربية " : "Catégorie ";
        name += digits(i + 1);
        appendMember(out, "category_name", name);
        out += ",\"parent_id\":0}";
    }
    return out + "]";
}

std::string CatalogueGenerator::liveStreams(int count, int categoryCount)
{
    std::string out = "[";
    out.reserve(size_t(count) * 280);
    for (int i = 0; i < count; ++i) {
        const int id = 10000 + i * 3 + pick(3);
        if (i)
            out += ',';
        out += "{\"num\":" + digits(i + 1);
        appendMember(out, "name", liveName(i));
        out += chance(20) ? ",\"stream_type\":\"radio_streams\"" : ",\"stream_type\":\"live\"";
        out += ",\"stream_id\":" + idValue(id);
        if (chance(55))
            out += ",\"stream_icon\":\"\"";
        else
            appendMember(out, "stream_icon",
                         chance(50) ? picture("http://logos.example-panel.net:8080/images/", id, "_logo.png")
                                    : picture("https://i.imgur.example/", id, ".png", 7));
        if (chance(70))
            out += ",\"epg_channel_id\":null";
        else
            appendMember(out, "epg_channel_id", chance(90) ? "BBC1London" + digits(id % 97) + ".uk" : digits(id));
        out += ",\"added\":\"" + digits(1498323601 + i * 17) + "\"";
        out += chance(5) ? ",\"category_id\":null" : ",\"category_id\":\"" + digits(1 + pick(categoryCount)) + "\"";
        out += chance(2) ? ",\"custom_sid\":null" : ",\"custom_sid\":\"\"";
        const bool archive = chance(8);
        out += archive ? ",\"tv_archive\":1" : ",\"tv_archive\":0";
        if (chance(1))
            appendMember(out, "direct_source", "http://source.example-panel.net:25461/live/user/pass/" + digits(id) + ".ts");
        else
            out += ",\"direct_source\":\"\"";
        out += ",\"tv_archive_duration\":" + (archive ? "\"" + digits(3 + pick(5)) + "\"" : std::string("0")) + "}";
    }
    return out + "]";
}

std::string CatalogueGenerator::vodStreams(int count, int categoryCount)
{
    std::string out = "[";
    out.reserve(size_t(count) * 340);
    for (int i = 0; i < count; ++i) {
        const int id = 18000 + i * 2 + pick(2);
        if (i)
            out += ',';
        out += "{\"num\":" + digits(i + 1);
        std::string name = title(i);
        if (chance(10))
            name = "FR - " + name;
        else if (chance(5))
            name += " \"VOSTFR\"";
        appendMember(out, "name", name);
        out += ",\"stream_type\":\"movie\",\"stream_id\":" + idValue(id);
        // Posters: on the panel (45 bytes), on TMDB (75) or on a store's
        // image server (125 to 170), as often as in real answers.
        const int poster = pick(20);
        if (poster == 0)
            out += ",\"stream_icon\":\"\"";
        else if (poster < 10)
            appendMember(out, "stream_icon", picture("http://images.example-panel.net:2052/images/", id, ".jpg"));
        else if (poster < 15)
            appendMember(out, "stream_icon", picture("https://image.tmdb.org/t/p/w600_and_h900_bestv2/", id, ".jpg", 24));
        else
            appendMember(out, "stream_icon", picture("https://images-na.ssl-images-amazon.example/images/M/MV5B", id,
                                                     "@._V1_UX182_CR0,0,182,268_AL_.jpg", poster < 17 ? 30 : 72));
        // Ratings are texts ("6.8", "7", sometimes ""), their five-based
        // form a number.
        const int tenths = 30 + pick(60);
        if (chance(4)) {
            out += ",\"rating\":\"\",\"rating_5based\":0";
        } else if (chance(2)) {
            out += ",\"rating\":" + digits(tenths / 10) + "." + digits(tenths % 10) + ",\"rating_5based\":" + digits(tenths / 20);
        } else {
            out += ",\"rating\":\"" + digits(tenths / 10) + (tenths % 10 ? "." + digits(tenths % 10) : "") + "\"";
            out += ",\"rating_5based\":" + digits(tenths / 20) + (tenths % 20 ? "." + digits((tenths % 20) / 2) : "");
        }
        out += ",\"added\":\"" + digits(1519215426 + i * 11) + "\"";
        out += ",\"category_id\":\"" + digits(1 + pick(categoryCount)) + "\"";
        out += ",\"container_extension\":\"" + std::string(kExtensions[size_t(pick(int(kExtensions.size())))]) + "\"";
        out += chance(43) ? ",\"custom_sid\":null" : ",\"custom_sid\":\"\"";
        out += ",\"direct_source\":\"\"}";
    }
    return out + "]";
}

std::string CatalogueGenerator::series(int count, int categoryCount)
{
    std::string out = "[";
    out.reserve(size_t(count) * 1150);
    for (int i = 0; i < count; ++i) {
        const int id = 2 + i * 2 + pick(2);
        if (i)
            out += ',';
        out += "{\"num\":" + digits(i + 1);
        appendMember(out, "name", title(i));
        out += ",\"stream_type\":null,\"series_id\":" + idValue(id);
        appendMember(out, "cover", picture("http://images.example-panel.net:2052/images/", id, "_small_wkHStHo0l34Fz.jpg"));
        // Plots of 70 to 1,400 bytes, 360 on average.
        appendMember(out, "plot", prose(70 + pick(380) + (chance(20) ? pick(1000) : 0)));
        appendMember(out, "cast", people(4 + pick(6)));
        appendMember(out, "director", chance(55) ? std::string() : people(1 + pick(2)));
        std::string genre;
        for (int g = 0, n = 1 + pick(4); g < n; ++g)
            genre += (g ? " / " : "") + std::string(kGenres[size_t(pick(int(kGenres.size())))]);
        appendMember(out, "genre", genre);
        appendMember(out, "releaseDate",
                     chance(55) ? std::string() : digits(1990 + pick(30)) + "-0" + digits(1 + pick(9)) + "-2" + digits(pick(9)));
        out += ",\"last_modified\":\"" + digits(1530853152 + i * 7) + "\"";
        const int rating = 4 + pick(6);
        out += ",\"rating\":\"" + digits(rating) + "\",\"rating_5based\":" + (rating % 2 ? digits(rating / 2) + ".5" : digits(rating / 2));
        // Backdrops: null, or a list of one to five addresses, rarely empty.
        if (chance(50)) {
            out += ",\"backdrop_path\":null";
        } else {
            out += ",\"backdrop_path\":[";
            const int backdrops = chance(5) ? 0 : (chance(75) ? 5 : 1 + pick(4));
            for (int b = 0; b < backdrops; ++b) {
                if (b)
                    out += ',';
                appendText(out, "http://images.example-panel.net:2052/images/" + digits(id) + "_tv_backdrop_" + digits(b) + ".jpg");
            }
            out += ']';
        }
        out += chance(60) ? ",\"youtube_trailer\":\"\"" : ",\"youtube_trailer\":\"XJAjw42JjZs\"";
        out += ",\"episode_run_time\":\"" + (chance(55) ? std::string("0") : digits(20 + pick(45))) + "\"";
        out += ",\"category_id\":\"" + digits(100 + pick(categoryCount)) + "\"}";
    }
    return out + "]";
}

std::string CatalogueGenerator::seriesInfo(int seriesId, int seasons, int episodes)
{
    std::string out = "{\"seasons\":[";
    for (int s = 1; s <= seasons; ++s) {
        if (s > 1)
            out += ',';
        out += "{\"air_date\":\"2015-0" + digits(1 + s % 9) + "-10\",\"episode_count\":" + digits(episodes);
        out += ",\"id\":" + digits(60000 + s) + ",\"name\":\"Saison " + digits(s) + "\",\"overview\":";
        appendText(out, prose(40 + pick(200)));
        out += ",\"season_number\":" + digits(s);
        appendMember(out, "cover", picture("https://image.tmdb.org/t/p/w300/", s, ".jpg", 27));
        appendMember(out, "cover_big", picture("https://image.tmdb.org/t/p/w600/", s, ".jpg", 27));
        out += '}';
    }
    out += "],\"info\":{\"name\":";
    appendText(out, title(seriesId));
    appendMember(out, "plot", prose(300));
    out += ",\"backdrop_path\":[]},\"episodes\":";
    if (seasons == 0)
        return out + "[]}"; // what panels send for a series without episodes
    out += '{';
    int episodeId = 100000 + seriesId * 100;
    for (int s = 1; s <= seasons; ++s) {
        if (s > 1)
            out += ',';
        out += "\"" + digits(s) + "\":[";
        for (int e = 1; e <= episodes; ++e) {
            if (e > 1)
                out += ',';
            out += "{\"id\":\"" + digits(++episodeId) + "\",\"episode_num\":" + idValue(e);
            appendMember(out, "title", title(seriesId) + " - S0" + digits(s) + "E" + digits(e));
            out += ",\"container_extension\":\"mkv\",\"info\":{";
            out += "\"movie_image\":";
            appendText(out, picture("https://image.tmdb.org/t/p/w185/", e, ".jpg", 27));
            appendMember(out, "plot", prose(60 + pick(240)));
            out += ",\"releasedate\":\"2015-10-0" + digits(1 + e % 9) + "\",\"rating\":" + digits(5 + pick(5));
            out += ",\"name\":";
            appendText(out, "Episode " + digits(e));
            out += ",\"duration_secs\":" + digits(1500 + pick(1800)) + ",\"duration\":\"00:42:10\"}";
            out += ",\"custom_sid\":\"\",\"added\":\"1530853152\",\"season\":" + digits(s) + ",\"direct_source\":\"\"}";
        }
        out += ']';
    }
    return out + "}}";
}

} // namespace bench
