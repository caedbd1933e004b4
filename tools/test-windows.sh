#!/bin/sh
# The Windows step: installs what is missing (MinGW-w64 and Wine, Debian 12),
# cross-builds the Windows host with its resources, the Windows backends and
# the stand-ins, and runs its tests under Wine on a virtual display. Runs
# after tools/test.sh in CI; needs nothing that one built.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh tools/windows-packages.txt
jobs=$(nproc)
cmake --preset windows
cmake --build build/windows -j "$jobs"
# One Wine prefix and one display for every test: a new prefix costs ~15 s.
tests/host/windows/with_wine.sh ctest --preset windows -j "$jobs"
