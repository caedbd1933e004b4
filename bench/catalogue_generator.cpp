#include "catalogue_generator.h"

#include <array>
#include <string_view>

namespace bench {
namespace {

constexpr std::array<std::string_view, 12> kTags = {"FR| ", "FR | ", "UK: ", "AR| ", "DE - ", "ES| ",
                                                     "IT| ", "|FR| ", "4K| ", "", "", ""};
constexpr std::array<std::string_view, 8> kQuality = {" HD", " FHD", " 4K", " SD", "", "", " HEVC", ""};
constexpr std::array<std::string_view, 24> kWords = {
    "Le", "Retour", "du", "Batman", "Été", "Noël", "Cœur", "Amélie", "Night", "City", "Ville", "Fantôme",
    "القاهرة", "الأخبار", "Mörder", "Straße", "Niño", "Corazón", "Città", "Perché", "The", "Dark", "Lune", "Océan"};
constexpr std::array<std::string_view, 6> kChannels = {"TF1", "France 2", "Canal+", "BBC One", "MBC", "RAI 1"};

void appendEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        default: out += c;
        }
    }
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

std::string CatalogueGenerator::idValue(int id)
{
    // Providers send ids as numbers or as texts.
    return pick(3) == 0 ? "\"" + std::to_string(id) + "\"" : std::to_string(id);
}

std::string CatalogueGenerator::name(int index, bool live)
{
    std::string out(kTags[size_t(pick(int(kTags.size())))]);
    if (live) {
        out += kChannels[size_t(pick(int(kChannels.size())))];
        out += ' ';
        out += std::to_string(index);
        out += kQuality[size_t(pick(int(kQuality.size())))];
        return out;
    }
    return out + title(index);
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
    out += std::to_string(index);
    if (index % 7 == 0)
        out += " (" + std::to_string(1970 + index % 55) + ")";
    return out;
}

std::string CatalogueGenerator::categories(int count, int firstId)
{
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += "{\"category_id\":\"" + std::to_string(firstId + i) + "\",\"category_name\":\"";
        appendEscaped(out, std::string(kTags[size_t(i) % kTags.size()]) + "Catégorie " + std::to_string(i + 1));
        out += "\",\"parent_id\":0}";
    }
    return out + "]";
}

std::string CatalogueGenerator::liveStreams(int count, int categoryCount)
{
    std::string out = "[";
    out.reserve(size_t(count) * 320);
    for (int i = 0; i < count; ++i) {
        const int id = 10000 + i;
        if (i)
            out += ',';
        out += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"";
        appendEscaped(out, name(i, true));
        out += "\",\"stream_type\":\"live\",\"stream_id\":" + idValue(id);
        out += pick(5) == 0 ? ",\"stream_icon\":\"\"" : ",\"stream_icon\":\"http:\\/\\/img.example.test\\/logos\\/" + std::to_string(id) + ".png\"";
        out += pick(4) == 0 ? ",\"epg_channel_id\":null" : ",\"epg_channel_id\":\"ch" + std::to_string(id) + ".fr\"";
        out += ",\"added\":\"1524588788\",\"category_id\":" + idValue(1 + pick(categoryCount));
        out += ",\"custom_sid\":\"\",\"tv_archive\":" + std::string(pick(6) == 0 ? "1" : "0");
        out += ",\"direct_source\":\"\",\"tv_archive_duration\":" + idValue(pick(6) == 0 ? 7 : 0) + "}";
    }
    return out + "]";
}

std::string CatalogueGenerator::vodStreams(int count, int categoryCount)
{
    std::string out = "[";
    out.reserve(size_t(count) * 360);
    for (int i = 0; i < count; ++i) {
        const int id = 200000 + i;
        if (i)
            out += ',';
        out += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"";
        appendEscaped(out, name(i, false));
        out += "\",\"stream_type\":\"movie\",\"stream_id\":" + idValue(id);
        out += ",\"stream_icon\":\"https:\\/\\/image.tmdb.org\\/t\\/p\\/w600_and_h900_bestv2\\/p" + std::to_string(id) + ".jpg\"";
        switch (pick(4)) {
        case 0: out += ",\"rating\":\"\""; break;
        case 1: out += ",\"rating\":" + std::to_string(pick(10)) + ".5"; break;
        case 2: out += ",\"rating\":null"; break;
        default: out += ",\"rating\":\"" + std::to_string(pick(10)) + ".3\"";
        }
        out += ",\"rating_5based\":3.2,\"added\":\"1535126376\",\"category_id\":" + idValue(1 + pick(categoryCount));
        out += pick(8) == 0 ? ",\"container_extension\":null" : ",\"container_extension\":\"mkv\"";
        out += ",\"year\":" + (pick(3) == 0 ? std::string("\"\"") : "\"" + std::to_string(1970 + pick(55)) + "\"");
        out += ",\"custom_sid\":null,\"direct_source\":\"\"}";
    }
    return out + "]";
}

std::string CatalogueGenerator::series(int count, int categoryCount)
{
    std::string out = "[";
    out.reserve(size_t(count) * 700);
    for (int i = 0; i < count; ++i) {
        const int id = 5000 + i;
        if (i)
            out += ',';
        out += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"";
        appendEscaped(out, name(i, false));
        out += "\",\"stream_type\":null,\"series_id\":" + idValue(id);
        out += ",\"cover\":\"http:\\/\\/img.example.test\\/covers\\/" + std::to_string(id) + "_small.jpg\"";
        out += ",\"plot\":\"Une histoire d\\u2019amour et de vengeance \\u2014 épisode pilote.\"";
        out += ",\"cast\":\"Lucy Lawless, Bruce Campbell, Ray Santiago\",\"director\":\"\"";
        out += ",\"genre\":\"Action \\/ Comedy\",\"releaseDate\":" + std::string(pick(3) ? "\"2016-10-30\"" : "null");
        out += ",\"last_modified\":\"1530853152\",\"rating\":" + std::string(pick(2) ? "\"8\"" : "7.5");
        out += ",\"rating_5based\":4,\"backdrop_path\":[\"https:\\/\\/image.tmdb.org\\/t\\/p\\/w1280\\/b.jpg\"]";
        out += ",\"youtube_trailer\":\"\",\"episode_run_time\":\"30\",\"category_id\":" + idValue(1 + pick(categoryCount));
        out += pick(4) == 0 ? ",\"tmdb\":\"\"" : ",\"tmdb\":\"" + std::to_string(1000 + id) + "\"";
        out += "}";
    }
    return out + "]";
}

} // namespace bench
