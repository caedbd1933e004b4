#!/bin/bash
# The TV interface as a remote user drives it: only the arrow keys, OK
# (Return), Back (XF86Back) and Menu, no Tab, no pointer, no restart, on a virtual
# display against the project's fake peers (generated streams):
#   1. pairing; the welcome section;
#   2. the welcome's live card, Left from it back to the sidebar and Right
#      again; the live card; Menu on a category asks whether to hide it,
#      Back keeps it and gives the focus back to its card; the category
#      opens, a channel plays; its guide opens on
#      the programme on air, focused; Back closes the guide, Back the
#      player, Back the category, Back leads to the sidebar;
#   3. films: a category, a film's page, its cast, the cast member's page;
#      Back, Back, Back, Back to the sidebar;
#   4. series: a category, a series' page, the second season's episode
#      plays; Back to the sidebar;
#   5. favourites; settings: the hidden categories page and Back, the
#      language page and Back; sign-out to the pairing screen.
# Each key waits for what the screen shows (screen_waits.sh): where the
# focus frame stands, a page's colours, a picture, the peers' requests.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   remote_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }

e2e_session remote 1280x720 "$@"

make_streams
start_peers "$peers" "$artefacts/e2e_remote_peers.log" "$profile/live.ts" "$live_rate" "$profile/film.ts"

log=$artefacts/e2e_remote.log
streams() { ctl /stream-requests | sed -n 's|.*/\([0-9]*\)\.[a-z0-9]*$|\1|p'; }
seen_dir=$profile
. "$(dirname "$0")/screen_waits.sh"
step=0
# Only the remote's keys: the arrows, OK, Back and Menu.
remote_key() {
    case $1 in Up|Down|Left|Right|Return|XF86Back|Menu) ;; *) fail "not a remote's key: $1" ;; esac
}
# press KEY...: keys that move the focus, each waiting for the focus frame to
# move and settle (press_focus).
press() {
    local k
    for k in "$@"; do remote_key "$k"; done
    press_focus "$@"
}
# move KEY...: keys that move a focus drawn in another colour (category
# cards, season chips, a dialog's buttons), each waiting for the screen to
# show the change (press_shown; a focused card's glow never holds still).
move() {
    local k
    for k in "$@"; do
        remote_key "$k"
        press_shown "$k"
    done
}
# act KEY: a key that opens or closes a page, or starts a picture: it waits
# for the screen to change; what it should show is checked after it.
act() {
    remote_key "$1"
    press_shown "$1"
}
# press_to KEY TRIES CHECK...: KEY until CHECK shows, at most TRIES times.
press_to() {
    remote_key "$1"
    press_until "$@"
}
# A screenshot, numbered in the order of the road.
shot() {
    step=$((step + 1))
    import -window root "$artefacts/e2e_remote_$(printf %02d "$step")_$1.png"
}
# The guide's programme on air, its red badge, with the focus frame along
# the top of its card, in the upper part of the screen (where the guide
# places it when it opens).
on_air_focused() {
    import -window root "$profile/seen.png"
    local box y
    box=$(convert "$profile/seen.png" -fill black -fuzz 8% +opaque '#FF3B30' -fill white -opaque '#FF3B30' \
        -format '%@' info:)
    y=${box##*+}
    [ "${box%%x*}" -gt 0 ] && [ "$y" -gt 90 ] && [ "$y" -lt 360 ] || return 1
    [ "$(colour_in "1280x40+0+$((y - 30))" '#D4AF37')" -gt 200 ]
}
# The program's day is in its evening whatever the hour of the run: the
# programme on air lies far down the guide's day.
TZ=ZVX-$(( (20 - 10#$(date -u +%H) + 24) % 24 ))
export TZ
# Where the focus frame (the theme's gold) stands, in the 1280 x 720 window.
#   sidebar_on N: on the sidebar's Nth entry (0 Home, 1 Live, 2 Films,
#   3 Series, 4 Favourites, 5 Settings); in_sidebar: on any of them.
sidebar_on() { gold_now "140x50+5+$((82 + 50 * $1))"; }
in_sidebar() { gold_now 140x320+5+82; }
out_of_sidebar() { ! in_sidebar; }
#   on the back chip of an open category or page.
back_chip_focused() { gold_now 180x70+120+5; }
#   on a channel of the first row (the tile's play part, left, or its star).
first_channel_focused() { gold_now 100x110+160+125 300; }
first_star_focused() { gold_now 60x110+660+125 150; }
first_row_focused() { first_channel_focused || first_star_focused; }
#   anywhere in a category's poster rows; on a film's Play button.
poster_focused() { gold_now 1100x400+160+130; }
play_button_focused() { gold_now 160x80+450+180; }
# A series' second season shown, its chip lit.
second_season_shown() { [ "$(colour_in 150x30+200+330 '#EB387B')" -ge 1000 ]; }
#   on the settings' sign-out tile, their first.
sign_out_tile_focused() { gold_now 820x90+150+165 500; }
# A film or series section's categories, the favourites folder first in its
# amber.
catalogue_categories_shown() { [ "$(colour_in 1100x560+170+140 '#FFBA47')" -ge 4000 ]; }
# The live section's first category after the favourites folder, focused:
# the white frame along its top edge.
first_category_focused() { [ "$(colour_in 150x5+420+144 '#FFFFFF')" -ge 100 ]; }
# The hide sheet at the window's bottom: its focused cancel button's frame
# and the category's name, in the focus's gold.
hide_sheet_shown() { gold_now 640x320+320+400 400; }
# Down from a category's back chip onto its first row of channels, on the
# channel rather than its star.
onto_first_channel() {
    press_to Down 3 first_row_focused || fail "the first row of channels did not take the focus"
    if first_star_focused; then press Left; fi
    first_channel_focused || fail "the first channel did not take the focus"
}
# Back until the sidebar's Home entry has the focus, checking the walk gets
# there within TRIES presses (each section's Back policy decides how many).
back_to_sidebar() {
    press_to XF86Back "$1" sidebar_on 0 || fail "Back did not lead to the sidebar"
}
# The film categories' second card (the first category, which the road
# opens) framed in white: its top, left and right edges.
opened_film_category_framed() {
    local edge
    grab now
    for edge in 180x6+415+173 6x150+393+180 6x150+603+180; do
        [ "$(colour_seen now "$edge" white 10)" -ge 100 ] || return 1
    done
}
# The settings scrolled to their lower tiles, the focus frame along the top
# of the hidden categories' tile or of the language tile.
hidden_tile_focused() { gold_now 800x12+160+360 800; }
language_tile_focused() { gold_now 800x12+160+525 800; }
# The hidden categories' page on its back chip, the live categories listed
# with their blue eyes and switches; the languages' page on its back chip,
# the current language ticked.
hidden_categories_shown() { page_back_chip_focused && [ "$(colour_seen now 1200x130+60+215 '#3B82F6')" -ge 400 ]; }
languages_shown() { page_back_chip_focused && [ "$(colour_seen now 40x40+1146+120 '#D4AF37')" -ge 30 ]; }

(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TVPairingScreen" || fail "no pairing screen"
await_window || fail "window not visible"
# The pointer out of the way: hovering takes the focus.
xdotool mousemove 4 716

stage "1. pairing"
wait_for 20 pairing_qr_shown || fail "the pairing screen did not show its code"
shot pairing
ctl /pair > /dev/null
wait_for 20 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
wait_for 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
# The welcome's cards shine without end: the focus, not the screen, holds.
settles 10 sidebar_on 0 || fail "the focus did not hold on the sidebar's Home entry"
shot welcome

stage "2. live from the welcome's card"
# Right of the sidebar's Home entry the welcome's cards, the live card
# first; Left from it comes back to the sidebar; OK on the live card opens
# the live section with the focus in its categories.
press Right
out_of_sidebar || fail "Right from the sidebar did not reach the welcome's cards"
# Left goes to the sidebar's entry nearest the card (the arrows take the
# nearest stop that way), and Right from there back to the live card.
press Left
in_sidebar || fail "Left from the welcome's cards did not reach the sidebar"
press Right
out_of_sidebar || fail "Right from the sidebar did not return to the welcome's cards"
act Return
wait_for 20 eval 'grab now; [ "$(vivid_seen now 1100x300+140+110)" -ge 60000 ]' \
    || fail "the live section shows no categories"
out_of_sidebar || fail "the live card's OK left the focus in the sidebar"
shot live_categories
# Right of the favourites folder, the first category. Menu there asks
# whether to hide it; Back answers no and gives the focus back to its card.
move Right
wait_for 10 first_category_focused || fail "Right did not reach the first category"
act Menu
wait_for 10 hide_sheet_shown || fail "Menu on the category did not show the hide sheet"
shot hide_sheet
act XF86Back
wait_for 10 eval '! hide_sheet_shown && first_category_focused' \
    || fail "Back did not close the hide sheet with the focus on its category"
shot hide_sheet_cancelled
# OK opens the category, on its back chip.
act Return
wait_for 20 back_chip_focused || fail "the category did not open on its back chip"
onto_first_channel
shot live_channels
# OK plays: the screen shows the picture, which never holds still.
act Return
wait_for 20 at_least 1 pictures || fail "no channel picture"
wait_for 10 screen_lit || fail "no channel picture on the screen"
shot channel_playing
# The guide: once the controls are hidden, OK shows them on the play
# button; Right along the bar, each key once the program logged the focus
# moved (the buttons draw their focus in the picture's light), to the guide
# button; OK opens it (open_guide). Its day comes after the page.
open_guide
wait_for 15 on_air_focused || fail "the guide did not open on the programme on air, focused"
shot guide
act XF86Back
wait_for 10 screen_lit || fail "Back did not return from the guide to the picture"
act XF86Back
wait_for 15 screen_dark || fail "Back did not close the player"
# The grid takes the focus back on the channel the player showed last (the
# guide moves the picture to the channel whose programme it opened on):
# channel N (stream 110 + N) stands in row (N - 1) / 2, column (N - 1) % 2.
last=$(streams | tail -n1)
wait_for 10 channel_focused $(((last - 111) / 2)) $(((last - 111) % 2)) \
    || fail "Back from the player did not return to the channel shown last ($last)"
shot after_player
act XF86Back
# The categories again, the one that was open focused (its white frame).
settles 20 first_category_focused || fail "Back did not close the category onto its card"
shot live_categories_again
back_to_sidebar 2
shot sidebar_after_live

stage "3. films, a film, its cast, the cast member"
press_to Down 4 sidebar_on 2 || fail "the sidebar's films entry did not take the focus"
act Return
# OK leaves the focus on the entry; Right enters the section at its
# favourites folder.
press Right
wait_for 20 catalogue_categories_shown || fail "no film categories"
move Right
act Return
wait_for 20 back_chip_focused || fail "the film category did not open on its back chip"
shot films_category
press_to Down 3 poster_focused || fail "the film posters did not take the focus"
act Return
wait_for 20 play_button_focused || fail "the film's page did not open on Play"
shot film_page
# Down from the play button onto the cast row's first entry.
press Down
act Return
wait_for 10 at_least 1 service_calls acteur.php || fail "the cast member's page asked for no titles"
wait_for 10 cast_title_focused || fail "the cast member's page did not open on its first title"
shot actor
act XF86Back
wait_for 10 cast_entry_focused || fail "Back from the cast member's page did not return to the film's cast"
shot film_page_again
act XF86Back
wait_for 10 poster_focused || fail "Back from the film's page did not return to its poster"
shot films_category_again
act XF86Back
# The categories again, the one that was open framed in white (its card
# drawn larger than the others, past the focus frame's gold).
settles 20 opened_film_category_framed || fail "Back did not close the film category onto its card"
shot films_categories_again
back_to_sidebar 2
shot sidebar_after_films

stage "4. series, an episode"
press_to Down 5 sidebar_on 3 || fail "the sidebar's series entry did not take the focus"
act Return
press Right
wait_for 20 catalogue_categories_shown || fail "no series categories"
move Right
act Return
wait_for 20 back_chip_focused || fail "the series category did not open on its back chip"
press_to Down 3 poster_focused || fail "the series posters did not take the focus"
act Return
wait_for 20 series_page_shown || fail "the series' page did not open on its seasons"
shot series_page
# The page opens on its first season: Down onto the second, OK shows its
# episodes, right onto the first of them, OK plays it.
move Down
act Return
wait_for 10 second_season_shown || fail "the second season is not shown"
shot series_season
press Right
act Return
wait_for 20 at_least 2 pictures || fail "no episode picture"
wait_for 10 screen_lit || fail "no episode picture on the screen"
shot episode_playing
act XF86Back
wait_for 15 screen_dark || fail "Back did not close the episode's player"
wait_for 10 eval 'episode_focused && second_season_shown' || fail "Back from the episode's player did not return to its episode"
shot series_page_again
back_to_sidebar 4
shot sidebar_after_series

stage "5. favourites, settings, sign-out"
press_to Down 6 sidebar_on 4 || fail "the sidebar's favourites entry did not take the focus"
act Return
wait_for 10 favourites_page_shown || fail "OK on the favourites entry did not show the favourites page"
shot favourites
press_to Down 2 sidebar_on 5 || fail "the sidebar's settings entry did not take the focus"
act Return
# OK on the entry leaves the focus there or hands it to the first tile.
press_to Right 1 sign_out_tile_focused || fail "the settings' sign-out tile did not take the focus"
shot settings
press Down
hidden_tile_focused || fail "Down did not reach the hidden categories' tile"
act Return
wait_for 10 hidden_categories_shown || fail "OK on the hidden categories' tile did not open their page"
shot hidden_categories
act XF86Back
settles 20 hidden_tile_focused || fail "Back from the hidden categories did not return to their tile"
shot settings_after_hidden
press Down Down
language_tile_focused || fail "Down did not reach the language tile"
act Return
wait_for 10 languages_shown || fail "OK on the language tile did not open the languages"
shot languages
act XF86Back
settles 20 language_tile_focused || fail "Back from the languages did not return to their tile"
shot settings_after_languages
codes=$(service_calls generate-code.php)
# Up from the language tile to the sign-out tile; OK asks, right from
# Cancel onto the confirmation.
press_to Up 4 sign_out_tile_focused || fail "the sign-out tile did not take the focus"
act Return
move Right
shot sign_out_dialog
act Return
wait_for 20 at_least $((codes + 1)) service_calls generate-code.php || fail "no new pairing code asked"
wait_for 20 pairing_qr_shown || fail "the pairing screen did not show its code"
shot signed_out

close_program "$closer" "$window" "$pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
pid=""
if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
echo "remote road passed"
