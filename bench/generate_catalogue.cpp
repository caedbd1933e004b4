// Writes a synthetic provider catalogue as the answer files of
// player_api.php, for demos, profiling and fake providers:
//   generate_catalogue OUT_DIR [ITEMS] [SEED]
#include "catalogue_generator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [ITEMS=100000] [SEED=42]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int items = argc > 2 ? std::atoi(argv[2]) : 100000;
    const auto seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 42ULL;
    std::filesystem::create_directories(dir);
    bench::CatalogueGenerator gen(seed);
    const auto write = [&](const char *name, const std::string &body) {
        std::ofstream(dir / name, std::ios::binary) << body;
    };
    write("get_live_categories.json", gen.categories(60));
    write("get_live_streams.json", gen.liveStreams(items * 3 / 10, 60));
    write("get_vod_categories.json", gen.categories(120, 1000));
    write("get_vod_streams.json", gen.vodStreams(items, 120));
    write("get_series_categories.json", gen.categories(80, 2000));
    write("get_series.json", gen.series(items, 80));
    return 0;
}
