#!/bin/sh
# Installs what is missing, builds and runs the whole test suite: once in
# CI's development build (preset "ci": the development build's code without
# debug information, its layers shared by the test programs) with the
# end-to-end runs, then the unit and view tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer (preset "ci-asan", which builds what those
# tests need and nothing else). Last, the release preset must build (the
# shipped shape: static layers in the module; its benchmarks are not run).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
cmake --preset ci-asan
cmake --build --preset ci-asan -j "$jobs"
ctest --preset ci-asan -j "$jobs"
cmake --preset release
cmake --build --preset release -j "$jobs"
