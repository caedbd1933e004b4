// Bare libmpv opening one stream again and again on one player, as a zap
// does: the time from each "loadfile" to the first report of a picture
// width, the moment the player view counts as its first picture.
//   mpv_first_picture URL COUNT
// prints "ZUVEX_PERF: mpv_nu_ms=<ms>" per open and the median.
#include <mpv/client.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the first positive width after the file started; -1 on an end
// or an error of the file, or after 20 s.
double openOnce(mpv_handle *mpv, const char *url)
{
    const char *command[] = {"loadfile", url, "replace", nullptr};
    const auto start = Clock::now();
    if (mpv_command(mpv, command) < 0)
        return -1;
    bool started = false;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        mpv_event *event = mpv_wait_event(mpv, 1.0);
        if (event->event_id == MPV_EVENT_START_FILE) {
            started = true;
        } else if (event->event_id == MPV_EVENT_END_FILE && started) {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                return -1;
        } else if (event->event_id == MPV_EVENT_PROPERTY_CHANGE && started) {
            const auto *property = static_cast<mpv_event_property *>(event->data);
            if (property->format == MPV_FORMAT_INT64 && *static_cast<int64_t *>(property->data) > 0)
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mpv_first_picture URL COUNT\n");
        return 2;
    }
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return 1;
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "idle", "yes");
    if (mpv_initialize(mpv) < 0)
        return 1;
    mpv_observe_property(mpv, 0, "width", MPV_FORMAT_INT64);
    std::vector<double> times;
    for (int i = 0; i < std::atoi(argv[2]); ++i) {
        const double ms = openOnce(mpv, argv[1]);
        if (ms < 0) {
            std::fprintf(stderr, "open %d failed\n", i + 1);
            mpv_terminate_destroy(mpv);
            return 1;
        }
        std::printf("ZUVEX_PERF: mpv_nu_ms=%.0f\n", ms);
        times.push_back(ms);
    }
    mpv_terminate_destroy(mpv);
    std::sort(times.begin(), times.end());
    std::printf("median %.0f ms over %zu opens\n", times[times.size() / 2], times.size());
    return 0;
}
