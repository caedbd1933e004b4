# Sourced by the end-to-end scripts that drive the window with keys: waits
# on what the screen shows rather than on the clock. Screenshots go to
# $seen_dir, which the script sets; they are of the whole screen, or of the
# window $grab_window when the script sets it (a region is then in the
# window's own coordinates).

# grab NAME: the screen into $seen_dir/NAME.png.
grab() { import -window "${grab_window:-root}" "$seen_dir/$1.png"; }
# colour_seen NAME REGION COLOUR: pixels of COLOUR (within 8 %) in the REGION
# (WIDTHxHEIGHT+X+Y) of the screenshot NAME.
colour_seen() {
    convert "$seen_dir/$1.png" -crop "$2" +repage -fill black -fuzz 8% +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# vivid_seen NAME REGION: pixels of strong colour (cards, pictures, posters;
# not the pages' dark grounds nor their grey texts) in the REGION of the
# screenshot NAME.
vivid_seen() {
    convert "$seen_dir/$1.png" -crop "$2" +repage -colorspace HCL -channel G -separate +channel \
        -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:
}
# black_seen NAME REGION: pixels of (near) pure black in the REGION of the
# screenshot NAME: the ground of channel logos, of a picture's bands.
black_seen() {
    convert "$seen_dir/$1.png" -crop "$2" +repage -colorspace Gray -negate -threshold 97% \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# gold_now REGION: a focus frame (the theme's gold) drawn in the REGION now.
gold_now() {
    grab now
    [ "$(colour_seen now "$1" '#D4AF37')" -gt "${2:-200}" ]
}
# vivid_now REGION MINIMUM: at least MINIMUM pixels of strong colour in the
# REGION now.
vivid_now() {
    grab now
    [ "$(vivid_seen now "$1")" -ge "$2" ]
}
# pixels_changed A B: how many pixels differ (beyond a little noise) between
# the screenshots A and B.
pixels_changed() {
    compare -metric AE -fuzz 6% "$seen_dir/$1.png" "$seen_dir/$2.png" null: 2>&1 | awk '{ printf "%d", $1 }'
}
# A key's effect is taken as shown when the screen changed in more than a
# few hundred pixels (a page that opens, a picture that starts): a text
# cursor blinking is less.
screen_moved_from() {
    grab now
    [ "$(pixels_changed "$1" now)" -gt 300 ]
}
# The screen holds still: two screenshots in a row alike but for a blinking
# cursor. Animations (a focus frame gliding, a page sliding, a spinner) are
# over.
screen_still() {
    grab still_a
    grab still_b
    [ "$(pixels_changed still_a still_b)" -le 300 ]
}
# The focus frames alone (the theme's gold) of the screenshot NAME, as
# NAME_focus: what a key that moves the focus changes, whatever else moves
# on the screen (the welcome cards' shine never stops).
focus_mask() {
    convert "$seen_dir/$1.png" -fill black -fuzz 4% +opaque '#D4AF37' -fill white -opaque '#D4AF37' \
        "$seen_dir/$1_focus.png"
}
focus_moved_from() {
    grab now
    focus_mask now
    [ "$(pixels_changed "$1_focus" now_focus)" -gt 100 ]
}
focus_still() {
    grab still_a
    grab still_b
    focus_mask still_a
    focus_mask still_b
    [ "$(pixels_changed still_a_focus still_b_focus)" -le 100 ]
}
# press_focus KEY...: each key on $window, then a wait for the focus frame to
# move and settle before the next one.
press_focus() {
    local k
    for k in "$@"; do
        grab focus_before
        focus_mask focus_before
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key "$k"
        screen_waits_poll 10 focus_moved_from focus_before || echo "press_focus: $k did not move the focus"
        screen_waits_poll 10 focus_still || echo "press_focus: the focus did not settle after $k"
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
# its effect and hold still before the next one. A key that changes nothing
# on the screen costs the first wait (10 s) and is not an error: the
# script's own checks say whether the walk is where it should be.
press_seen() {
    local k
    for k in "$@"; do
        press_shown "$k"
        screen_waits_poll 10 screen_still || echo "press_seen: the screen did not hold still after $k"
    done
}
# press_shown KEY: KEY, then a wait for the screen to show its effect only
# (a key that starts a picture playing: the screen never holds still).
press_shown() {
    grab before
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1"
    screen_waits_poll 10 screen_moved_from before || echo "press_shown: $1 changed nothing on the screen"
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
