#!/usr/bin/env bash
# The game installed into a staging folder (DESTDIR) and started from another working folder finds
# its catalog and clip in the installed layout, and opens a picture named on its command line.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$GAME")
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT

DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /usr >/dev/null
GAME="$WORK/stage/usr/bin/qarvelo"
[[ -x "$GAME" && ! -e "$WORK/stage/usr/bin/Data" ]] || { echo "unexpected install tree" >&2; exit 1; }
mkdir -p "$WORK/elsewhere"
cd "$WORK/elsewhere"

start_xvfb
start_game
# The first thumbnail of the first theme (x 577 .. 716) and the clip's first frame (top right).
catalog_and_clip_drawn() {
    local point got
    setup_page_shown "$1" || return 1
    for point in "647 125" "893 110"; do
        got=$(pixel "$1" $point)
        [[ "$got" != "0,120,120" && "$got" != "0,144,144" && "$got" != "0,128,128" ]] || {
            echo "nothing drawn at ($point): $got" >&2; return 1; }
    done
}
s=$(shot_until installed-setup-page catalog_and_clip_drawn) || { catalog_and_clip_drawn "$s"; exit 1; }
# No error box beside the main window (a missing clip or catalog would open one).
if xdotool search --onlyvisible --name "^Qarvelo$" >/dev/null 2>&1; then
    echo "an error box is open" >&2; exit 1
fi
key alt+x
answer_question Return
wait_game_exit

# A picture named relative to the working folder, with a space and Cyrillic in its name.
theme=$(ls "$WORK/stage/usr/share/qarvelo/Pict" | head -n1)
picture=$(ls "$WORK/stage/usr/share/qarvelo/Pict/$theme" | head -n1)
cp "$WORK/stage/usr/share/qarvelo/Pict/$theme/$picture" "моя картинка.bmp"
start_game "моя картинка.bmp"
# The game page: the picture on the board (720 x 540 at x 66 .. 785), the box still empty.
picture_cut() {
    game_page_shown "$1" && [[ $(colours_in "$1" 720x540+66+91) -gt 1000 ]] && expect_pixel "$1" 936 300 "0,96,96"
}
s=$(shot_until installed-picture picture_cut) || { picture_cut "$s"; echo "the picture was not cut on the game page" >&2; exit 1; }
key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
