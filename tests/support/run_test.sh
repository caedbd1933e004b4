#!/bin/sh
# Runs a test program without a display (Qt's offscreen platform).
. "$(dirname "$0")/test_env.sh"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
exec "$@"
