#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Seeded synthetic provider answers in the shapes of player_api.php, modelled
// on real panels' answers (bench/README.md compares them): the members each
// kind of item carries, the lengths of its texts, PHP's escaping (every "/"
// as "\/", most non-ASCII letters as \uXXXX), accented and Arabic names,
// numbers sent as texts and texts that spell numbers, nulls and empty texts,
// and arrays where an object or a text is usual.
namespace bench {

class CatalogueGenerator
{
public:
    explicit CatalogueGenerator(std::uint64_t seed = 42);

    std::string categories(int count, int firstId = 1);          // get_*_categories
    std::string liveStreams(int count, int categoryCount);       // get_live_streams
    std::string vodStreams(int count, int categoryCount);        // get_vod_streams
    std::string series(int count, int categoryCount);            // get_series
    // get_series_info of one series: `seasons` seasons of `episodes` each.
    std::string seriesInfo(int seriesId, int seasons, int episodes);
    // A film's title (the names of vodStreams, without their tags); the same
    // for an index whatever the seed.
    std::string title(int index);

private:
    std::uint64_t next();
    int pick(int n) { return int(next() % std::uint64_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    std::string idValue(long long id);
    std::string liveName(int index);
    std::string prose(int length);
    std::string people(int count);
    std::string picture(std::string_view host, int id, std::string_view suffix, int letters = 0);
    // A JSON text of `text`; panels escape non-ASCII letters as \uXXXX,
    // except now and then one that sends them as UTF-8.
    void appendText(std::string &out, std::string_view text);
    void appendMember(std::string &out, std::string_view key, std::string_view text);

    std::uint64_t m_state;
};

} // namespace bench
