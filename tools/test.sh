#!/bin/sh
# Installs what is missing, builds and runs the whole test suite: once in the
# development build (with the end-to-end runs), then the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
cmake --preset dev
cmake --build build/dev -j "$jobs"
ctest --preset dev -j "$jobs"
cmake --preset asan
cmake --build build/asan -j "$jobs"
ctest --preset asan -j "$jobs" -LE e2e
