#!/bin/bash
# Shows that e2e_screen answers as the ImageMagick commands it stands for in
# the roads do, on this machine's ImageMagick, and fails on any difference:
#   - every measure pixel by pixel on all 16.7 million colours (a 4096 x 4096
#     image): each colour of the scripts within 8 %, the focus gold within
#     4 %, white within 10 %, strong colour, the grey thresholds;
#   - counts in regions (inside, clipped at the edges, the middle 40 %) of
#     that image and of screen-sized pictures of odd and even sizes;
#   - the pixels changed between pictures, channels a step either side of
#     the fuzz, counts past a million, pictures of two sizes, masks;
#   - the middle's mean grey against 0.15 with means a quantum either side;
#   - screenshots of the screen and of a window on a virtual display;
#   - and on every screenshot (PNG) of the CORPUS folders given: the counts
#     of the scripts' regions and random ones, the middle's mean grey, the
#     pixels changed from the screenshot before it and between their focus
#     masks, and the QR code read from it.
#   e2e_screen_check.sh E2E_SCREEN [CORPUS_DIR...]
set -euo pipefail
probe=$(realpath "$1")
shift
corpora=()
for dir in "$@"; do corpora+=("$(realpath "$dir")"); done
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ZUVEX_E2E_INNER:-}" ]; then
    export ZUVEX_E2E_INNER=1
    exec "$here/../support/own_display.sh" 1920x1080x24 "$0" "$probe" "${corpora[@]}"
fi
work=$(mktemp -d)
viewer=""
trap '[ -n "$viewer" ] && kill "$viewer" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

checks=0
differences=0
# same WHAT EXPECTED ACTUAL: one answer of ImageMagick against e2e_screen's.
same() {
    checks=$((checks + 1))
    if [ "$2" != "$3" ]; then
        differences=$((differences + 1))
        echo "DIFFERENT: $1: ImageMagick '$2', e2e_screen '$3'"
    fi
}
same_file() {
    checks=$((checks + 1))
    if ! cmp -s "$2" "$3"; then
        differences=$((differences + 1))
        echo "DIFFERENT: $1: $2 and $3 differ"
    fi
}

# The measures as the scripts wrote them with ImageMagick: the command's
# operators after -crop REGION +repage, and e2e_screen's words for it.
colours=$(grep -ohE "'#[0-9A-Fa-f]{6}'" "$here"/*.sh | tr -d "'" | sort -u)
measures=()
for colour in $colours white; do measures+=("colour $colour 8"); done
measures+=("colour #D4AF37 4" "colour white 10" "colour black 8" "vivid 25" "bright 40" "bright 60" "dark 97")
im_ops() {
    case $1 in
        colour) echo "-fill black -fuzz $3% +opaque $2 -fill white -opaque $2" ;;
        vivid) echo "-colorspace HCL -channel G -separate +channel -threshold $2%" ;;
        bright) echo "-colorspace Gray -threshold $2%" ;;
        dark) echo "-colorspace Gray -negate -threshold $2%" ;;
    esac
}
count_format='%[fx:int(mean*w*h+0.5)]'
# counts IMAGE REGION...: every measure in every region, by ImageMagick (one
# process for them all) and by e2e_screen; the regions are -crop geometries
# (WxH+X+Y) or centre:P for -gravity center -crop P%xP%+0+0.
counts() {
    local image=$1 region measure pairs=()
    shift
    for region in "$@"; do
        for measure in "${measures[@]}"; do pairs+=("$region|$measure"); done
    done
    count_pairs "$image" "${pairs[@]}"
}
# count_pairs IMAGE REGION|MEASURE...: the same for the pairs given.
count_pairs() {
    local image=$1 pair region measure im=() probe_args=() labels=() crop i
    shift
    for pair in "$@"; do
        region=${pair%%|*} measure=${pair#*|}
        case $region in
            centre:*) crop="-gravity center -crop ${region#centre:}%x${region#centre:}%+0+0 +repage +gravity" ;;
            *) crop="-crop $region +repage" ;;
        esac
        # shellcheck disable=SC2046,SC2086 # the operators are words
        im+=("(" +clone $crop $(im_ops $measure) -format "$count_format\n" -write info: +delete ")")
        # shellcheck disable=SC2086
        probe_args+=(, count "$image" "$region" $measure)
        labels+=("$measure in $region of $(basename "$image")")
    done
    local -a by_im by_probe
    mapfile -t by_im < <(convert "$image" "${im[@]}" null:)
    mapfile -t by_probe < <("$probe" "${probe_args[@]:1}")
    for i in "${!labels[@]}"; do
        same "${labels[$i]}" "${by_im[$i]:-none}" "${by_probe[$i]:-none}"
    done
}
# changed A B [FUZZ]: the pixels changed, as the scripts' pipeline read them.
changed() {
    local fuzz=${3:-6}
    same "pixels changed between $(basename "$1") and $(basename "$2") at $fuzz %" \
        "$(compare -metric AE -fuzz "$fuzz%" "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }')" \
        "$("$probe" changed "$1" "$2" "$fuzz")"
}
# dark IMAGE: the middle's mean grey below 0.15. A mean too near 0.15 for
# e2e_screen is left to ImageMagick (the roads ask it then): counted apart.
undecided=0
dark() {
    local answer status=0
    answer=$("$probe" mean-below "$1" centre:40 0.15) || status=$?
    if [ "$status" -eq 3 ]; then
        undecided=$((undecided + 1))
        return
    fi
    same "the middle of $(basename "$1") below 0.15" \
        "$(convert "$1" -gravity center -crop 40%x40%+0+0 -colorspace Gray -format '%[fx:mean<0.15]' info:)" "$answer"
}
random_regions() {
    local image=$1 n=$2 width height
    read -r width height < <(identify -format '%w %h\n' "$image")
    for _ in $(seq 1 "$n"); do
        local w=$((1 + RANDOM % width)) h=$((1 + RANDOM % height))
        echo "${w}x${h}+$((RANDOM % width))+$((RANDOM % height))"
    done
}

echo "== every colour ($SECONDS s)"
convert hald:16 -depth 8 cube.ppm
[ "$(identify -format '%k' cube.ppm)" -eq 16777216 ] || { echo "the cube lacks colours"; exit 1; }
for measure in "${measures[@]}"; do
    # shellcheck disable=SC2046
    convert cube.ppm $(im_ops $measure) -depth 8 pgm:im_mask.pgm
    # shellcheck disable=SC2086
    "$probe" mask cube.ppm probe_mask.pgm $measure
    same_file "$measure, pixel by pixel" im_mask.pgm probe_mask.pgm
done

echo "== counts in regions ($SECONDS s)"
counts cube.ppm 4096x4096+0+0
# A part of it with every kind of colour (over a million pixels).
convert cube.ppm -crop 1600x700+1500+1800 +repage -depth 8 part.ppm
counts part.ppm 1600x700+0+0 100x100+0+0 1x1+1599+699 300x200+1500+600 2000x10+0+350 0x5+0+7 7x0+11+0 \
    centre:40 centre:33 $(random_regions part.ppm 6)
convert -size 1280x720 plasma:fractal -depth 8 screen.ppm
convert -size 1279x719 gradient:'#202020-#F0F0F0' -depth 8 odd.ppm
convert -size 1920x1080 plasma:red-blue -depth 8 wide.ppm
for image in screen.ppm odd.ppm wide.ppm; do
    counts "$image" centre:40 140x50+5+82 1100x560+170+140 90x100+60+590 $(random_regions "$image" 8)
done

echo "== pixels changed ($SECONDS s)"
for shift in "15,0,0" "16,0,0" "0,17,0" "0,0,-16" "9,9,9" "15,15,15" "16,16,16" "-1,0,0"; do
    IFS=, read -r r g b <<< "$shift"
    convert part.ppm -channel R -evaluate add $((r * 257)) -channel G -evaluate add $((g * 257)) \
        -channel B -evaluate add $((b * 257)) +channel -depth 8 "shifted.ppm"
    changed part.ppm shifted.ppm
    changed shifted.ppm part.ppm 0
done
changed screen.ppm wide.ppm
changed odd.ppm screen.ppm
"$probe" mask screen.ppm screen_mask.pgm colour '#D4AF37' 4
"$probe" mask cube.ppm cube_mask.pgm colour '#D4AF37' 4
changed screen_mask.pgm cube_mask.pgm
changed cube_mask.pgm probe_mask.pgm

echo "== the middle's mean grey ($SECONDS s)"
# Uniform pictures a grey quantum either side of 0.15 of the range, and
# their colours found by Rec. 709 luma as ImageMagick rounds it.
python3 - > greys <<'PY'
def grey(r, g, b):
    v = 0.212656 * (257.0 * r) + 0.715158 * (257.0 * g) + 0.072186 * (257.0 * b)
    return int(v + 0.5)
wanted = {9830, 9831, 9829, 9832}
found = {}
for r in range(256):
    for g in range(256):
        for b in range(256):
            q = grey(r, g, b)
            if q in wanted and q not in found:
                found[q] = "#%02X%02X%02X" % (r, g, b)
        if len(found) == len(wanted):
            break
    if len(found) == len(wanted):
        break
for q, colour in sorted(found.items()):
    print(colour)
PY
while read -r colour; do
    for size in 1280x720 1920x1080 1279x719; do
        convert -size "$size" "xc:$colour" -depth 8 "grey.ppm"
        dark grey.ppm
    done
done < greys
for image in screen.ppm odd.ppm wide.ppm cube.ppm; do dark "$image"; done
# A middle whose mean is 0.15 to the last digit: e2e_screen leaves it.
python3 - "$(sed -n 2p greys)" "$(sed -n 3p greys)" > exact.ppm <<'PY'
import sys
low, high = (bytes.fromhex(c[1:]) for c in sys.argv[1:3])
width, height = 1920, 1080
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height))
for y in range(height):
    row = bytearray(low * width)
    if 324 <= y < 756:
        for x in range(576, 1344, 4):
            row[3 * x:3 * x + 3] = high
    sys.stdout.buffer.write(row)
PY
before=$undecided
dark exact.ppm
same "a mean of 0.15 left to ImageMagick" 1 $((undecided - before))

echo "== screenshots ($SECONDS s)"
convert -size 1920x1080 plasma:fractal -depth 8 root.png
convert -size 1280x720 plasma:green-yellow -depth 8 window.png
# The window first: its program holds the display open, so that the server
# does not reset the root's picture when the program that set it ends.
display -geometry +37+51 -title e2e_screen_check window.png &
viewer=$!
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name e2e_screen_check 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not show"; exit 1; }
# (display ends with status 1 having drawn it)
display -window root root.png || true
# Both grabs of a still screen, ImageMagick's in the middle of two of
# e2e_screen's that are alike.
for target in root "$window"; do
    for _ in $(seq 1 50); do
        "$probe" grab "$target" before.ppm
        import -window "$target" import.png
        "$probe" grab "$target" grab.ppm
        cmp -s before.ppm grab.ppm && break
    done
    convert import.png -depth 8 import.ppm
    same_file "the screenshot of $target" import.ppm grab.ppm
    cp grab.ppm "grab_$target.ppm"
done
convert root.png -crop 400x300+1500+780 +repage -depth 8 corner.ppm
convert grab_root.ppm -crop 400x300+1500+780 +repage -depth 8 grab_corner.ppm
same_file "the root's picture shown beside the window" corner.ppm grab_corner.ppm

if [ ${#corpora[@]} -gt 0 ]; then
    echo "== the corpus ($SECONDS s)"
    script_regions=$(grep -ohE "[0-9]+x[0-9]+\+[0-9]+\+[0-9]+" "$here"/*.sh | sort -u)
    previous=""
    shots=0
    while IFS= read -r -d '' shot; do
        shots=$((shots + 1))
        convert "$shot" -depth 8 shot.ppm
        # Each measure in the middle, and 60 pairs of a region (the scripts'
        # or a random one) and a measure.
        pairs=()
        read -r width height < <(identify -format '%w %h\n' shot.ppm)
        regions=($(random_regions shot.ppm 10))
        for region in $script_regions; do
            IFS=x+ read -r _ _ x y <<< "$region"
            [ "$x" -lt "$width" ] && [ "$y" -lt "$height" ] && regions+=("$region")
        done
        for _ in $(seq 1 60); do
            pairs+=("${regions[RANDOM % ${#regions[@]}]}|${measures[RANDOM % ${#measures[@]}]}")
        done
        counts shot.ppm centre:40
        count_pairs shot.ppm "${pairs[@]}"
        dark shot.ppm
        "$probe" mask shot.ppm shot_mask.pgm colour '#D4AF37' 4
        convert shot.ppm -fill black -fuzz 4% +opaque '#D4AF37' -fill white -opaque '#D4AF37' -depth 8 pgm:im_mask.pgm
        same_file "the focus mask of $shot" im_mask.pgm shot_mask.pgm
        if [ -n "$previous" ]; then
            changed previous.ppm shot.ppm
            changed previous_mask.pgm shot_mask.pgm
        fi
        same "the QR code of $shot" "$(zbarimg --quiet --raw "$shot" 2>/dev/null || true)" \
            "$(zbarimg --quiet --raw shot.ppm 2>/dev/null || true)"
        cp shot.ppm previous.ppm
        cp shot_mask.pgm previous_mask.pgm
        previous=$shot
    done < <(find "${corpora[@]}" -name '*.png' -print0 | sort -z)
    echo "$shots screenshots"
fi

echo "$checks checks, $differences differences; $undecided means left to ImageMagick"
[ "$differences" -eq 0 ]
