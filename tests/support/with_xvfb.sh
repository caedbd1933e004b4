#!/bin/sh
# Runs a test program on its own virtual X display (video needs real OpenGL
# through Mesa; the offscreen platform renders nothing).
. "$(dirname "$0")/test_env.sh"
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
exec "$support_dir/own_display.sh" 1920x1080x24 "$@"
