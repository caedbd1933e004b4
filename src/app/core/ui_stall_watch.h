#pragma once

// For benchmarks: when the environment variable ZUVEX_PERF_BLOCAGES is set,
// a 1 ms timer on the interface thread measures how late its ticks come, and
// once a second the worst lateness of that second is logged as
// "ZUVEX_PERF: blocage_ms=<ms> epoch_ms=<ms since 1970>". Without the
// variable nothing runs.
namespace UiStallWatch {
void startIfRequested();
}
