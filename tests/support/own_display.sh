#!/bin/sh
# Runs a command on a virtual X display of its own:
#   own_display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
# Xvfb picks a free display number itself (-displayfd) and takes it under
# its lock, so tests started at the same moment never share one; xvfb-run -a
# picks the number before its server starts, and two runs could pick the
# same one. The display exists only for this command.
set -u
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 </dev/null &
server=$!
number=""
# Xvfb writes the number, and a line's end, once it takes connections (30 s
# at most: a loaded two-core machine starts it slowly).
for _ in $(seq 1 600); do
    if grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; then
        number=$(head -n 1 "$dir/display")
        break
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$number" ]; then
    echo "own_display.sh: Xvfb did not start" >&2
    cat "$dir/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
fi
rm -rf "$dir"
DISPLAY=:$number
export DISPLAY
unset XAUTHORITY
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
