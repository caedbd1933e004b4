# Sourced by the end-to-end scripts that run the program against the fake
# peers, once their arguments (program closer artefacts peers) are read;
# first_screen.sh takes only await_window. Brings the screen waits
# (screen_waits.sh), their screenshots kept in the profile.
. "$(dirname "${BASH_SOURCE[0]}")/screen_waits.sh"

# e2e_session NAME SCREEN ARGS...: runs the script again on a virtual display
# of SCREEN pixels (e.g. 1280x720) with its own D-Bus session; inside, gives
# it a fresh profile (HOME and XDG folders, an unlocked keyring) that goes on
# exit, after the program ($pid) and the fake peers ($peers_pid) are stopped.
# NAME names the failure screenshot.
e2e_session() {
    e2e_name=$1
    local screen=$2
    shift 2
    if [ -z "${ZUVEX_E2E_INNER:-}" ]; then
        mkdir -p "$artefacts"
        export ZUVEX_E2E_INNER=1
        unset DBUS_SESSION_BUS_ADDRESS
        exec "$(dirname "$0")/../support/own_display.sh" "${screen}x24" dbus-run-session -- "$0" "$@"
    fi
    profile=$(mktemp -d)
    peers_pid=""
    seen_dir=$profile
    trap e2e_cleanup EXIT
    export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
    unset QT_QPA_PLATFORM QT_QUICK_BACKEND
    echo -n e2e | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    screen_serve
}

e2e_cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "$peers_pid" ] && kill "$peers_pid" 2>/dev/null || true
    rm -rf "$profile"
}

# fail MESSAGE: says why, keeps a screenshot and the end of the program's
# log, lists the streams the provider was asked for, stops the program.
fail() {
    echo "FAILED: ${stage_now:+$stage_now: }$*"
    [ -n "${window:-}" ] && import -window root "$artefacts/e2e_${e2e_name}_failure.png" 2>/dev/null || true
    [ -n "${control:-}" ] && echo "streams asked: $(ctl /stream-requests | tr '\n' ' ')"
    [ -n "${log:-}" ] && [ -f "$log" ] && grep -v premier_ecran_ms "$log" | tail -n 40
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# A preference of the running program under $profile, Python's literal of it ("" when
# absent); the store writes its file whole, so a read never sees half of it.
pref() {
    python3 - "$profile" "$1" <<'PY'
import json, os, sys
profile, key = sys.argv[1], sys.argv[2]
found = [os.path.join(d, "preferences.json") for d, _, names in os.walk(profile) if "preferences.json" in names]
values = json.load(open(found[0]))["values"] if found else {}
print(values[key]["v"] if key in values else "")
PY
}
pref_is() { [ "$(pref "$1")" = "$2" ]; }

# stored_position KIND STREAM: the stored position (seconds) of a film ("movie")
# or an episode, or -1.
stored_position() {
    python3 - "$profile" "$1" "$2" <<'PY'
import os, sqlite3, sys
profile, kind, stream = sys.argv[1], sys.argv[2], int(sys.argv[3])
found = {n: os.path.join(d, n) for d, _, names in os.walk(profile) for n in names}
if "zuvex_progression.db" not in found:
    print(-1)
    sys.exit()
row = sqlite3.connect(found["zuvex_progression.db"]).execute(
    "select position_sec from progression where type = ? and stream_id = ?", (kind, stream)).fetchone()
print(row[0] if row else -1)
PY
}
position_at_least() { [ "$(stored_position "$1" "$2")" -ge "$3" ]; }
# How many first pictures the program logged.
pictures() { log_count 'ZUVEX_PERF: premiere_image_ms='; }

# Waits at most ten seconds for the program's window to show and sets
# window: the first screen is logged when its first frame is asked for,
# which on a busy machine comes before the window is mapped.
await_window() {
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Presses each key on the program's window ($window), for a key whose
# effect the script waits for itself (a log line, a request, a picture).
key() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$@"
}
# The middle of the screen is lit (a picture plays), or dark (no picture
# playing over the pages).
screen_lit() { ! screen_dark; }
screen_dark() {
    local status=0
    screen_ask grab root "$profile/now.pnm" , mean-below "$profile/now.pnm" centre:40 0.15 || status=$?
    # A mean too near the limit to tell without ImageMagick's own sums.
    [ "$status" -ne 3 ] || screen_said=$(convert "$profile/now.pnm" -gravity center -crop 40%x40%+0+0 \
        -colorspace Gray -format '%[fx:mean<0.15]' info:)
    [ "$screen_said" = 1 ]
}
# What the screen shows, for waits on what the user sees. Each takes a
# screenshot; a region is WIDTHxHEIGHT+X+Y of a 1280x720 screen.
#   colour_in REGION COLOUR: pixels of that colour (within 8 %) in the region.
colour_in() { e2e_screen grab root "$profile/seen.pnm" , count "$profile/seen.pnm" "$1" colour "$2" 8; }
# A focus frame (the theme's gold) drawn in the region.
focus_in() { [ "$(colour_in "$1" '#D4AF37')" -gt 60 ]; }
# The player's controls in the bottom left corner, black beside a 4:3
# picture, where they draw the list button and the elapsed time: the bright
# pixels there (900 and more when the controls are fully drawn, none when
# they are gone).
controls_light() { e2e_screen grab root "$profile/seen.pnm" , count "$profile/seen.pnm" 90x100+60+590 bright 40; }
# Shown means drawn at full strength, hidden means gone: a frame half way
# (the player's opening fade, where the waiting card behind the controls
# gives way to the picture and the corner can go dark for a moment while the
# controls are still on) is neither, so that a wait cannot take the fade for
# the controls hiding.
controls_shown() { [ "$(controls_light)" -gt 800 ]; }
controls_hidden() { [ "$(controls_light)" -le 50 ]; }
# The guide's page, its "EPG" pill in the corner.
guide_shown() { [ "$(colour_in 80x40+1160+32 '#A855F7')" -ge 200 ]; }
# The player's guide button focused: the one before the star, right of the
# middle of the control bar.
guide_button_focused() { gold_now 60x60+604+613 150; }
# The player's controls as the program logs them: shown, hidden. The bar
# hides three seconds after the last key, which a look at the screen on a
# loaded machine can take.
controls_off() { [ "$(grep -o 'TvPlayer: controls [a-z]*' "$log" | tail -n1)" = "TvPlayer: controls hidden" ]; }
controls_settled() { wait_for 20 controls_off; }
# seek_key KEY: a seek by KEY while the controls are hidden, which shows
# them.
seek_key() {
    controls_settled || fail "the controls did not hide"
    local shows
    shows=$(log_count 'TvPlayer: controls shown')
    key "$1"
    wait_for 10 at_least $((shows + 1)) log_count 'TvPlayer: controls shown' || fail "a seek did not show the controls"
}
# Where the player sends the remote's focus, as it logs it: a control of
# the bar (tvList, tvPlay, ... tvGuide, tvFav), or "lecteur" when the bar
# hides.
player_focus() { grep -o 'TvPlayer: focus [A-Za-z]*' "$log" | tail -n1 | cut -d' ' -f3; }
# bar_walk KEY CONTROL: from a picture playing, OK shows the controls with
# the focus on the play button (once they are hidden: OK on a shown button
# presses it), then KEY along the bar, each key once the last one moved the
# focus, until CONTROL has it. When the bar hides on the way (three seconds
# after a key), the walk starts again; fails after three walks.
bar_walk() {
    local key=$1 target=$2 attempt n at
    for attempt in 1 2 3; do
        controls_settled || fail "the controls did not hide"
        key Return
        wait_for 10 eval '[ "$(player_focus)" = tvPlay ]' || fail "OK did not put the focus on the play button"
        for n in 1 2 3 4 5 6 7 8; do
            at=$(player_focus)
            [ "$at" = "$target" ] || [ "$at" = lecteur ] && break
            key "$key"
            wait_for 5 eval '[ "$(player_focus)" != "$at" ]' || key_failed "$key did not move the focus along the controls"
        done
        [ "$(player_focus)" = "$target" ] && ! controls_off && return 0
        echo "the controls hid on the way to $target (the focus on $(player_focus)): again"
    done
    fail "the controls hid three times before $key reached $target"
}
# The guide by keys: along the bar to its guide button, OK.
open_guide() {
    bar_walk Right tvGuide
    key Return
}
# From a films section's categories, the focus on the favourites folder or
# still on the sidebar's entry: the first category, which opens on its back
# chip; down through the search field onto the first row, left poster by
# poster to its first; its page, on Play.
first_film_page() {
    screen_waits_poll 10 focus_still || fail "the focus did not settle on the film categories"
    if in_sidebar; then press_focus Right; fi
    press_shown Right
    press_shown Return
    screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
    press_until Down 3 poster_focused || fail "the first row did not take the focus"
    press_until Left 6 gold_now 200x380+165+130 || fail "the first poster did not take the focus"
    press_shown Return
    screen_waits_poll 20 play_button_focused || fail "the film's page did not open on Play"
}
