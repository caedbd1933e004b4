#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset dev
cmake --build build/dev --target zuvex_iptv app
# Not exec'd: the program times its start-up from its process's start, which
# an exec would move back to this script's start (install and build included).
build/dev/stage/zuvex_iptv "$@"
