#!/bin/sh
# Installs what is missing, builds and runs the whole test suite: once in
# CI's build (preset "ci": the release build's flags with the tests and the
# benchmarks) with the end-to-end runs, then the unit and view tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer (preset "ci-asan",
# which builds what those tests need and nothing else). The release preset
# must build too (the shipped shape; its benchmarks are not run).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
mkdir -p build
start=$(date +%s)
phase() { echo "== $1 ($(($(date +%s) - start)) s)"; }

# The release build compiles most of what CI's build compiled, with the same
# flags: ccache hands it those objects instead of compiling them again. Its
# warnings are errors, as in every other build here.
CCACHE_DIR="${CCACHE_DIR:-$PWD/build/ccache}"
CCACHE_BASEDIR=$PWD
CCACHE_NOHASHDIR=1
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS
cached="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"

# A build that runs beside tests takes only what they leave of the
# processors: the lowest priority, for the build's session as a whole where
# the kernel shares the processors between sessions first (autogroups), so
# that it never slows a test down. Its output is shown if it fails.
#   background NAME COMMANDS: starts it; $background is its process.
#   foreground: back to the usual priority (needs root, as in CI), then
#   waits for it.
background() {
    background_name=$1
    background_log=build/$(echo "$1" | tr ' ' -).log
    # The session's own autogroup is set from inside it: from here, it could
    # still be this script's.
    setsid nice -n 19 sh -c "echo 19 >/proc/self/autogroup 2>/dev/null; $2" >"$background_log" 2>&1 &
    background=$!
}
# A failing step ends the script: the build beside it goes with it.
trap '[ -z "${background:-}" ] || kill -- "-$background" 2>/dev/null || true' EXIT
foreground() {
    echo 0 >"/proc/$background/autogroup" 2>/dev/null || true
    renice -n 0 -g "$background" >/dev/null 2>&1 || true
    if ! wait "$background"; then
        cat "$background_log"
        echo "The $background_name failed" >&2
        exit 1
    fi
    phase "the $background_name is done"
}

# tests BUILD VIEWS: the unit tests, one a processor, then the view tests,
# VIEWS a processor: they spend most of their time waiting for timers and
# animations. Four a processor keep the processors busy in the release
# build; under the sanitizers, which draw more slowly, two already do.
tests() {
    ctest --test-dir "build/$1" --output-on-failure -LE 'e2e|views' -j "$jobs" --timeout 600
    phase "the $1 build's view tests"
    ctest --test-dir "build/$1" --output-on-failure -L views -j $((jobs * $2)) --timeout 600
}

phase "the ci build"
cmake --preset ci $cached
cmake --build --preset ci -j "$jobs"

# The sanitized build goes on beside the ci build's tests and the roads,
# which leave the processors idle part of the time.
background "sanitized build" "cmake --preset ci-asan && cmake --build --preset ci-asan -j $jobs"
phase "the ci build's unit tests"
tests ci 4
phase "the end-to-end roads"
roads=0
ctest --preset ci -L e2e -j "$jobs" || roads=$?
foreground
[ "$roads" -eq 0 ] || exit "$roads"

background "release build" "cmake --preset release $cached -DZUVEX_WERROR=ON && cmake --build --preset release -j $jobs"
phase "the ci-asan build's unit tests"
tests ci-asan 2
foreground
