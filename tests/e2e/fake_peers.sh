# Sourced by the end-to-end scripts that run against e2e_fake_peers: starts
# the peers (their log in LOG, extra arguments passed on), sets service,
# control and peers_pid, points the program at the service, and gives the
# helpers that steer the peers and wait on the program. The script defines
# fail, profile, pid and log.
#   start_peers PEERS LOG [STREAM ARGUMENTS...]
start_peers() {
    local peers=$1 peers_log=$2; shift 2
    "$peers" "$profile/peers" "$@" > "$peers_log" 2>&1 &
    peers_pid=$!
    for _ in $(seq 1 100); do
        [ -f "$profile/peers" ] && [ "$(wc -l < "$profile/peers")" -ge 3 ] && break
        sleep 0.1
    done
    service=$(sed -n 's/^service=//p' "$profile/peers")
    control=$(sed -n 's/^control=//p' "$profile/peers")
    [ -n "$service" ] && [ -n "$control" ] || fail "fake peers did not start"
    export ZUVEX_SERVICE_URL=$service
}

# One GET on the control port (bash's own TCP, no client program to start).
ctl() {
    local line length=0 body=""
    exec 3<>"/dev/tcp/127.0.0.1/${control##*:}"
    printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&3
    while IFS= read -r line <&3; do
        line=${line%$'\r'}
        [ -z "$line" ] && break
        case ${line,,} in content-length:*) length=${line#*: } ;; esac
    done
    [ "$length" -gt 0 ] && IFS= read -r -N "$length" body <&3
    exec 3>&-
    printf '%s\n' "$body"
}
# Waits until COMMAND succeeds, at most twice SECONDS by the clock: a
# machine under load draws and answers slowly, and a look at the screen
# takes long there.
wait_for() {
    local end=$((SECONDS + 2 * $1)); shift
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || fail "program ended early"
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
in_log() { grep -q -- "$1" "$log"; }
log_count() { grep -c -- "$1" "$log" || true; }
service_calls() { ctl /service-requests | grep -c -- "$1" || true; }
at_least() { [ "$("${@:2}")" -ge "$1" ]; }
# The screen shows the pairing QR code of the fake service's code.
pairing_qr_shown() {
    e2e_screen grab root "$profile/now.pnm"
    zbarimg --quiet --raw "$profile/now.pnm" 2>/dev/null | grep -qx "$service/configurer-tv.php?code=E2E7K4"
}
# The generated streams, one keyframe a second: ten seconds of colour bars
# ($profile/live.ts, looped as the live channels) and two minutes of a test
# picture ($profile/film.ts, the films and episodes); their byte rates in
# live_rate and film_rate.
make_streams() {
    ffmpeg -loglevel error -y -f lavfi -i smptebars=size=320x240:rate=25 -t 10 -c:v mpeg2video -g 25 -q:v 4 \
        -f mpegts "$profile/live.ts"
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 120 -c:v mpeg2video -g 25 -q:v 8 \
        -f mpegts "$profile/film.ts"
    live_rate=$(( $(stat -c %s "$profile/live.ts") / 10 ))
    film_rate=$(( $(stat -c %s "$profile/film.ts") / 120 ))
}
