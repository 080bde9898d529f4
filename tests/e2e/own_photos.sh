#!/usr/bin/env bash
# A player opens their own photos from the command line: a phone's portrait stored on its side with
# an EXIF orientation tag, and a HEIC. Each must lie on the board the right way up.
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT

# Six blocks of 120 pixels, each of its own colour, two across and three down as meant to be seen.
COLOURS=("200,40,40" "40,180,40" "40,40,200" "220,210,40" "30,30,30" "230,230,230")
blocks() {
    local args=() i
    for i in 0 1 2 3 4 5; do
        args+=(-fill "rgb(${COLOURS[$i]})" -draw "rectangle $((i % 2 * 120)),$((i / 2 * 120)) $((i % 2 * 120 + 119)),$((i / 2 * 120 + 119))")
    done
    /usr/bin/convert -size 240x360 xc:white "${args[@]}" "$1"
}
blocks "$WORK/upright.png"

# The phone's way: the pixels lie on their side (turned a quarter to the left), and an EXIF block
# right after the start of the JPEG says "turn a quarter to the right to view" (orientation 6).
/usr/bin/convert "$WORK/upright.png" -rotate -90 -quality 95 "$WORK/stored.jpg"
{
    head -c 2 "$WORK/stored.jpg"
    printf '\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
    tail -c +3 "$WORK/stored.jpg"
} >"$WORK/portrait.jpg"
# A HEIC of the same picture, made by libheif's own encoder (which takes only true-colour PNGs).
/usr/bin/convert "$WORK/upright.png" PNG24:"$WORK/upright24.png"
heif-enc -q 90 -o "$WORK/portrait.heic" "$WORK/upright24.png" >/dev/null

# Whether a screen pixel lies within 40 of a colour on every channel.
near() {
    local got r g b er eg eb
    got=$(pixel "$1" "$2" "$3")
    IFS=, read -r r g b <<<"$got"
    IFS=, read -r er eg eb <<<"$4"
    (( r > er - 40 && r < er + 40 && g > eg - 40 && g < eg + 40 && b > eb - 40 && b < eb + 40 ))
}
# The picture, 240 x 360 at the low level (4 x 6 cells of 60), is centred on the board, whose
# middle on a 1024 x 768 screen is (426, 361): the blocks' middles lie 120 apart from (366, 241).
upright_on_board() {
    local i
    for i in 0 1 2 3 4 5; do
        near "$1" $((366 + i % 2 * 120)) $((241 + i / 2 * 120)) "${COLOURS[$i]}" || return 1
    done
}
report() {
    local i
    for i in 0 1 2 3 4 5; do
        echo "block $i at ($((366 + i % 2 * 120)), $((241 + i / 2 * 120))): $(pixel "$1" $((366 + i % 2 * 120)) $((241 + i / 2 * 120))), expected ${COLOURS[$i]}" >&2
    done
}

start_xvfb
for photo in portrait.jpg portrait.heic; do
    start_game "$WORK/$photo"
    s=$(shot_until "${photo/./-}" upright_on_board) || { echo "$photo is not upright on the board" >&2; report "$s"; exit 1; }
    # Gone from the screen before the next starts, which shows the same blocks.
    kill_game
done
echo "both photos lie upright on the board"
