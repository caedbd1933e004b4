#pragma once

#include <cstdint>
#include <string>

// Seeded synthetic provider answers in the shapes of player_api.php, with the
// quirks real catalogues have: ids as numbers or texts, null and empty
// fields, ratings as "" or numbers, accented and Arabic names, country and
// quality tags in names ("FR| TF1 HD"), escaped slashes.
namespace bench {

class CatalogueGenerator
{
public:
    explicit CatalogueGenerator(std::uint64_t seed = 42);

    std::string categories(int count, int firstId = 1);          // get_*_categories
    std::string liveStreams(int count, int categoryCount);       // get_live_streams
    std::string vodStreams(int count, int categoryCount);        // get_vod_streams
    std::string series(int count, int categoryCount);            // get_series
    // The item names that vodStreams(count, ...) would give with the same seed.
    std::string title(int index);

private:
    std::uint64_t next();
    int pick(int n) { return int(next() % std::uint64_t(n)); }
    std::string idValue(int id);
    std::string name(int index, bool live);

    std::uint64_t m_state;
};

} // namespace bench
