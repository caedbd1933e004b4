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

# The release build compiles most of what CI's build compiled, with the same
# flags: ccache hands it those objects instead of compiling them again. Its
# warnings are errors, as in every other build here.
CCACHE_DIR="${CCACHE_DIR:-$PWD/build/ccache}"
CCACHE_BASEDIR=$PWD
CCACHE_NOHASHDIR=1
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS
cached="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"

cmake --preset ci $cached
cmake --build --preset ci -j "$jobs"
ctest --preset ci -LE e2e -j "$jobs"

# The end-to-end roads wait for what the screen shows, and leave the
# processors idle part of the time: the release and the sanitized builds
# take what the roads leave, at the lowest priority, so that they never slow
# a road down; once the roads are over, they go on at the usual priority
# (renice needs root, as in CI). Their output is shown if one fails.
builds_log=build/builds-beside-the-roads.log
setsid nice -n 19 sh -c "
    cmake --preset release $cached -DZUVEX_WERROR=ON &&
    cmake --build --preset release -j $jobs &&
    cmake --preset ci-asan &&
    cmake --build --preset ci-asan -j $jobs" >"$builds_log" 2>&1 &
builds=$!
roads=0
ctest --preset ci -L e2e -j "$jobs" || roads=$?
renice -n 0 -g "$builds" >/dev/null 2>&1 || true
if ! wait "$builds"; then
    cat "$builds_log"
    echo "The release or the sanitized build failed" >&2
    exit 1
fi
[ "$roads" -eq 0 ] || exit "$roads"
ctest --preset ci-asan -j "$jobs"
