#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset dev
cmake --build build/dev --target zuvex_iptv app
exec build/dev/stage/zuvex_iptv "$@"
