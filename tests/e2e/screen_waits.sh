# Sourced by the end-to-end scripts that drive the window with keys: waits
# on what the screen shows rather than on the clock. Screenshots go to
# $seen_dir, which the script sets; they are of the whole screen, or of the
# window $grab_window when the script sets it (a region is then in the
# window's own coordinates).

# e2e_screen COMMAND...: takes and measures the screenshots, built beside
# the window closer ($closer, a path) that every script is given. Its
# answers are those of the ImageMagick commands named in it
# (e2e_screen_check.sh shows them equal); commands apart by "," run at once.
e2e_screen() {
    local status=0
    screen_ask "$@" || status=$?
    [ -z "$screen_said" ] || printf '%s\n' "$screen_said"
    return "$status"
}
# screen_ask COMMAND...: the same, its answer in screen_said rather than
# printed, without a subshell. Once screen_serve has started the server
# (e2e_screen serve), a look costs no process: the server keeps its
# connection to the display and its memory from one look to the next, and
# answers the subshells too, each answer named by its question.
screen_ask() {
    if [ -n "${screen_requests:-}" ] && kill -0 "$screen_server" 2> /dev/null; then
        local id=$BASHPID.$EPOCHREALTIME line IFS=$'\t'
        printf '%s\n' "$id	$*" >&"$screen_requests"
        while IFS= read -r -t 60 line <&"$screen_answers"; do
            # (an answer to a look cut short before it came)
            [ "${line%% *}" = "$id" ] || continue
            line=${line#* }
            screen_said=${line#* }
            screen_said=${screen_said//$'\037'/$'\n'}
            screen_said=${screen_said%$'\n'}
            return "${line%% *}"
        done
        echo "e2e_screen: the server did not answer; each look starts e2e_screen from now on" >&2
        kill "$screen_server" 2> /dev/null
        screen_requests=""
    fi
    screen_said=$("${closer%/*}/e2e_screen" "$@")
}
# screen_serve: starts the server, from the script's own shell once its
# display is there, its two FIFOs in $seen_dir; it ends with the script.
screen_serve() {
    [ -z "${screen_requests:-}" ] && [ "$BASHPID" = "$$" ] && [ -n "${DISPLAY:-}" ] || return 0
    mkfifo "$seen_dir/screen_requests" "$seen_dir/screen_answers" || return 0
    exec {screen_requests}<>"$seen_dir/screen_requests" {screen_answers}<>"$seen_dir/screen_answers"
    "${closer%/*}/e2e_screen" serve "$seen_dir/screen_requests" "$seen_dir/screen_answers" "$$" &
    screen_server=$!
}
# grab NAME: the screen into $seen_dir/NAME.pnm.
grab() {
    screen_serve
    screen_ask grab "${grab_window:-root}" "$seen_dir/$1.pnm"
}
# keep NAME FILE: the screenshot NAME as the PNG file FILE, for people.
keep() { convert "$seen_dir/$1.pnm" "$2"; }
# colour_seen NAME REGION COLOUR [FUZZ]: pixels of COLOUR (within FUZZ %, 8
# unless given) in the REGION (WIDTHxHEIGHT+X+Y) of the screenshot NAME.
colour_seen() { e2e_screen count "$seen_dir/$1.pnm" "$2" colour "$3" "${4:-8}"; }
# vivid_seen NAME REGION: pixels of strong colour (cards, pictures, posters;
# not the pages' dark grounds nor their grey texts) in the REGION of the
# screenshot NAME.
vivid_seen() { e2e_screen count "$seen_dir/$1.pnm" "$2" vivid 25; }
# black_seen NAME REGION: pixels of (near) pure black in the REGION of the
# screenshot NAME: the ground of channel logos, of a picture's bands.
black_seen() { e2e_screen count "$seen_dir/$1.pnm" "$2" dark 97; }
# grab_then NAME COMMAND ARGS...: grab NAME, then the e2e_screen COMMAND
# on it (its file the first argument), the answer in screen_said.
grab_then() {
    local file=$seen_dir/$1.pnm command=$2
    shift 2
    screen_serve
    screen_ask grab "${grab_window:-root}" "$file" , "$command" "$file" "$@"
}
# gold_now REGION: a focus frame (the theme's gold) drawn in the REGION now.
gold_now() {
    grab_then now count "$1" colour '#D4AF37' 8
    [ "$screen_said" -gt "${2:-200}" ]
}
# vivid_now REGION MINIMUM: at least MINIMUM pixels of strong colour in the
# REGION now.
vivid_now() {
    grab_then now count "$1" vivid 25
    [ "$screen_said" -ge "$2" ]
}
# pixels_changed A B: how many pixels differ (beyond a little noise) between
# the screenshots A and B.
pixels_changed() { e2e_screen changed "$seen_dir/$1.pnm" "$seen_dir/$2.pnm" 6; }
# A key's effect is taken as shown when the screen changed in more than a
# few hundred pixels (a page that opens, a picture that starts): a text
# cursor blinking is less.
screen_moved_from() {
    grab_then now changed "$seen_dir/$1.pnm" 6
    [ "$screen_said" -gt 300 ]
}
# The screen holds still: two screenshots in a row, still_gap seconds apart,
# alike but for a blinking cursor. Animations (a focus frame gliding, a page
# sliding, a spinner) are over: each draws a change within that time.
still_gap=0.3
screen_still() {
    grab still_a
    sleep "$still_gap"
    grab_then still_b changed "$seen_dir/still_a.pnm" 6
    [ "$screen_said" -le 300 ]
}
# grab_focus NAME: the screenshot NAME and its focus frames alone (the
# theme's gold), as NAME_focus: what a key that moves the focus changes,
# whatever else moves on the screen (the welcome cards' shine never stops).
grab_focus() { grab_then "$1" mask "$seen_dir/$1_focus.pnm" colour '#D4AF37' 4; }
focus_moved_from() {
    grab_then now mask "$seen_dir/now_focus.pnm" colour '#D4AF37' 4 \
        , changed "$seen_dir/$1_focus.pnm" "$seen_dir/now_focus.pnm" 6
    [ "$screen_said" -gt 100 ]
}
focus_still() {
    grab_focus still_a
    sleep "$still_gap"
    grab_then still_b mask "$seen_dir/still_b_focus.pnm" colour '#D4AF37' 4 \
        , changed "$seen_dir/still_a_focus.pnm" "$seen_dir/still_b_focus.pnm" 6
    [ "$screen_said" -le 100 ]
}
# stage NAME: the road's step from here on, printed and named in the failure
# of any wait or key after it.
stage() {
    stage_now=$1
    echo "== $1"
}
# key_failed MESSAGE: a key that did not do what it was sent for ends the
# road (the script's fail keeps a screenshot), naming the step.
key_failed() {
    if declare -F fail > /dev/null; then
        fail "$1"
    fi
    echo "FAILED: ${stage_now:+$stage_now: }$1"
    exit 1
}
# press_focus KEY...: each key on $window, then a wait for the focus frame to
# move and settle before the next one; a key that does not move it fails the
# road.
press_focus() {
    local k
    for k in "$@"; do
        grab_focus focus_before
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key "$k"
        screen_waits_poll 30 focus_moved_from focus_before \
            || key_failed "$k did not move the focus ($(pixels_changed focus_before_focus now_focus) focus pixels changed)"
        screen_waits_poll 30 focus_still || key_failed "the focus did not settle after $k"
    done
}
# press_until KEY TRIES CHECK...: KEY (waiting as press_focus does) until
# CHECK succeeds, at most TRIES times; fails when it never does.
press_until() {
    local key=$1 tries=$2 _
    shift 2
    for _ in $(seq 1 "$tries"); do
        "$@" && return 0
        press_focus "$key"
    done
    "$@"
}
# press_seen KEY...: each key on $window, then a wait for the screen to show
# its effect and hold still before the next one; a key that changes nothing
# on the screen fails the road.
press_seen() {
    local k
    for k in "$@"; do
        press_shown "$k"
        screen_waits_poll 30 screen_still || key_failed "the screen did not hold still after $k"
    done
}
# press_shown KEY: KEY, then a wait for the screen to show its effect only
# (a key that starts a picture playing: the screen never holds still); a
# key that changes nothing on the screen fails the road.
press_shown() {
    grab before
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1"
    screen_waits_poll 30 screen_moved_from before || key_failed "$1 changed nothing on the screen"
}
# settles SECONDS COMMAND...: waits at most SECONDS for COMMAND to succeed on
# every look for a whole second in a row (settle_us microseconds when set):
# a state that one passing frame (a page sliding out, a focus frame
# gliding) cannot fake.
settles() {
    local end=$((SECONDS + $1)) since=""
    shift
    while [ "$SECONDS" -lt "$end" ]; do
        if "$@"; then
            [ -n "$since" ] || since=${EPOCHREALTIME/./}
            [ $((${EPOCHREALTIME/./} - since)) -ge "${settle_us:-1000000}" ] && return 0
        else
            since=""
        fi
        sleep 0.1
    done
    return 1
}
# screen_waits_poll SECONDS COMMAND...: COMMAND until it succeeds, for at
# most SECONDS.
screen_waits_poll() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# Where the TV interface draws its focus (the theme's gold) in a 1280 x 720
# window standing at the screen's corner.
#   sidebar_on N: on the sidebar's Nth entry (0 Home, 1 Live, 2 Films,
#   3 Series, 4 Favourites, 5 Settings); in_sidebar: on any of them.
sidebar_on() { gold_now "140x50+5+$((82 + 50 * $1))"; }
in_sidebar() { gold_now 140x320+5+82; }
out_of_sidebar() { ! in_sidebar; }
#   on the back chip of an open category or page.
back_chip_focused() { gold_now 180x70+120+5; }
#   on a channel tile of an open live category (two a row, 533 px and
#   94 px apart): its play part (the frame's top left corner) or its star
#   (the frame's right edge, not the star, gold itself when starred), ROW
#   and COLUMN counted from 0; rows_top moves the rows down (the favourites
#   folder's hint line stands above them).
channel_focused() { gold_now "100x40+$((160 + 533 * $2))+$((${rows_top:-136} + 94 * $1))" 150; }
star_focused() { gold_now "10x70+$((696 + 533 * $2))+$((145 + 94 * $1))" 120; }
#   anywhere on the first row of channels.
first_row_any_focused() { gold_now 1100x70+160+145 300; }
# From an open live category's back chip: down through the filter onto the
# first row (the arrows take the stop nearest the wide filter, on the second
# channel), left onto the first channel's play part.
onto_first_channel() {
    press_until Down 3 first_row_any_focused || key_failed "Down did not reach the first row of channels"
    press_until Left 3 channel_focused 0 0 || key_failed "Left did not reach the first channel"
}
#   anywhere in a category's poster rows; on a film's Play button.
poster_focused() { gold_now 1100x400+160+130; }
play_button_focused() { gold_now 160x80+450+180; }
#   on a film page's first cast member; on the first title of a cast
#   member's page.
cast_entry_focused() { gold_now 120x120+447+310 200; }
cast_title_focused() { gold_now 240x390+180+118 800; }
#   on a series page's season chip N (1 or 2), or its first episode; the
#   page shown, the focus on its star or on a season.
season_focused() { gold_now "220x40+185+$((174 + 48 * $1))" 150; }
episode_focused() { gold_now 830x90+420+200 500; }
series_page_shown() { gold_now 220x100+185+215 150 || gold_now 70x70+1185+25 100; }
#   on the settings' tile N from the top (0 the sign-out, 1 the hidden
#   categories, 3 the language).
settings_tile_focused() {
    local top
    case $1 in 0) top=165 ;; 1) top=433 ;; 3) top=595 ;; *) return 1 ;; esac
    gold_now "760x60+190+$top" 400
}
# The favourites tab's live row shows N starred channels: their gold stars
# at the end of the first row's tiles.
favourites_tab_shows() {
    local n=0 x
    grab now
    for x in 655 1180; do
        if [ "$(colour_seen now "40x40+$x+182" '#D4AF37')" -ge 100 ]; then n=$((n + 1)); fi
    done
    [ "$n" -eq "$1" ]
}
#   on the back chip of a page that covers the sidebar (the hidden
#   categories, the languages): more gold than the sidebar's name alone
#   shows there; on the right when the page is laid out right to left.
page_back_chip_focused() { gold_now 300x80+20+5 500; }
page_back_chip_right_focused() { gold_now 300x80+960+5 500; }
# bright_now REGION MINIMUM: at least MINIMUM bright pixels (texts) in the
# REGION now.
bright_now() {
    grab_then now count "$1" bright 60
    [ "$screen_said" -ge "$2" ]
}
# The favourites page, its title's amber star.
favourites_page_shown() {
    grab_then now count 40x40+190+28 colour '#F59E0B' 8
    [ "$screen_said" -ge 60 ]
}
# The live section's categories: the tops of their vivid cards, under the
# search field, where the welcome section's cards have not begun and an
# open category's tiles are dark.
live_categories_shown() { vivid_now 600x70+190+145 20000; }
# From the sidebar's first entry: Down to the live entry, whose OK shows the
# section, and the focus settled in it, past the sidebar.
into_live_section() {
    press_focus Down
    sidebar_on 1 || fail "Down did not reach the sidebar's live entry"
    press_shown Return
    screen_waits_poll 20 live_categories_shown || fail "the live section shows no categories"
    screen_waits_poll 10 focus_still || fail "the focus did not settle on the live categories"
    if in_sidebar; then press_focus Right; fi
}
# A film or series section's categories, the favourites folder first in its
# amber (dimmer when another card has the focus; no category page has it).
catalogue_categories_shown() {
    grab_then now count 1100x560+170+140 colour '#FFBA47' 8
    [ "$screen_said" -ge 1500 ]
}
