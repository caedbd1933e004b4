#!/bin/bash
# The TV interface as a remote user drives it: only the arrow keys, OK
# (Return) and Back (XF86Back), no Tab, no pointer, no restart, on a virtual
# display against the project's fake peers (generated streams):
#   1. pairing; the welcome section;
#   2. the welcome's live card, a category, a channel plays; its guide
#      opens on the programme on air, focused; Back closes the guide, Back
#      the player, Back the category, Back leads to the sidebar;
#   3. films: a category, a film's page, its cast, the cast member's page;
#      Back, Back, Back, Back to the sidebar;
#   4. series: a category, a series' page, the second season's episode
#      plays; Back to the sidebar;
#   5. favourites; settings: the hidden categories page and Back, the
#      language page and Back; sign-out to the pairing screen.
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
streams() { ctl /stream-requests; }
step=0
# Only the remote's keys: the arrows, OK and Back.
press() {
    local k
    for k in "$@"; do
        case $k in Up|Down|Left|Right|Return|XF86Back) ;; *) fail "not a remote's key: $k" ;; esac
    done
    key "$@"
}
# A screenshot, numbered in the order of the road.
shot() {
    step=$((step + 1))
    import -window root "$artefacts/e2e_remote_$(printf %02d "$step")_$1.png"
}
back() { press XF86Back; sleep 0.6; }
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
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TVPairingScreen" || fail "no pairing screen"
window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
[ -n "$window" ] || fail "window not visible"
# The pointer out of the way: hovering takes the focus.
xdotool mousemove 4 716

echo "== 1. pairing"
shot pairing
ctl /pair > /dev/null
wait_for 20 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
sleep 3
shot welcome

echo "== 2. live from the welcome's card"
# The sidebar's Home entry has the focus; right of it the live card, whose
# OK opens the live section with the focus on its favourites folder; the
# first category is right of it.
press Right Return
sleep 3
shot live_categories
press Right Return
sleep 1.5
# The back chip has the focus: down through the filter onto the first row
# (the first channel's star, nearest under the middle), left onto the channel.
press Down Down Left
shot live_channels
press Return
wait_for 20 at_least 1 pictures || fail "no channel picture"
sleep 2
shot channel_playing
screen_dark && fail "no channel picture on the screen"
# The guide: OK shows the controls on the play button, the guide button
# is the one before the last of the row. Its day comes after the page.
wait_for 10 controls_hidden || fail "the controls did not hide"
press Return Right Right Right Right Right Right Right Left Return
wait_for 15 on_air_focused || fail "the guide did not open on the programme on air, focused"
shot guide
back
wait_for 10 screen_lit || fail "Back did not return from the guide to the picture"
back
wait_for 15 screen_dark || fail "Back did not close the player"
shot after_player
back
shot live_categories_again
back
shot sidebar_after_live

echo "== 3. films, a film, its cast, the cast member"
press Down Down Return
sleep 4
press Right Right Return
sleep 1.5
shot films_category
press Down Down Return
sleep 2
shot film_page
# Down from the play button onto the cast row's first entry.
press Down Return
wait_for 10 at_least 1 service_calls acteur.php || fail "the cast member's page asked for no titles"
sleep 2
shot actor
back
sleep 1
shot film_page_again
back
sleep 1
shot films_category_again
back
shot films_categories_again
back
shot sidebar_after_films

echo "== 4. series, an episode"
press Down Down Down Return
sleep 4
press Right Right Return
sleep 1.5
press Down Down Return
sleep 2
shot series_page
# Down from the favourite button onto the first season, then the second;
# OK shows its episodes, right onto the first of them, OK plays it.
press Down Down Return
sleep 1
shot series_season
press Right Return
wait_for 20 at_least 2 pictures || fail "no episode picture"
sleep 2
shot episode_playing
back
wait_for 15 screen_dark || fail "Back did not close the episode's player"
shot series_page_again
back
back
back
shot sidebar_after_series

echo "== 5. favourites, settings, sign-out"
press Down Down Down Down Return
sleep 1
shot favourites
press Down Return Right
sleep 1
shot settings
press Down Return
sleep 1.5
shot hidden_categories
back
sleep 1
shot settings_after_hidden
press Down Down Return
sleep 1.5
shot languages
back
sleep 1
shot settings_after_languages
codes=$(service_calls generate-code.php)
# Up from the language tile to the sign-out tile; OK asks, right from
# Cancel onto the confirmation.
press Up Up Up Return Right
shot sign_out_dialog
press Return
wait_for 20 at_least $((codes + 1)) service_calls generate-code.php || fail "no new pairing code asked"
wait_for 20 pairing_qr_shown || fail "the pairing screen did not show its code"
shot signed_out

close_program "$closer" "$window" "$pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
pid=""
if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
echo "remote road passed"
