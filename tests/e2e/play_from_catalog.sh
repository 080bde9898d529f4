#!/usr/bin/env bash
# A player starts a game from the shipped catalog by double-clicking a picture, cuts it, spills
# it, moves a few pieces and saves the game through the dialog.
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT

start_xvfb
start_game
sleep 1
s=$(shot setup-page)
# The first thumbnail of the first theme fills the top row of the picture column (x 577 .. 716).
expect_not_background() {
    local got
    got=$(pixel "$1" "$2" "$3")
    [[ "$got" != "0,120,120" && "$got" != "0,144,144" ]] || { echo "no thumbnail at ($2, $3): $got" >&2; return 1; }
}
expect_not_background "$s" 647 125

# Double click on the top picture: cut at the low level and shown assembled on the board.
xdotool mousemove --sync 647 125
xdotool click --repeat 2 --delay 80 1
sleep 1.5
s=$(shot cut)
expect_pixel "$s" 936 300 "0,96,96"       # the box is still empty
key F3
sleep 1.5
s=$(shot spilled)
# Move a few pieces from the box onto the board: a game in progress.
for y in 120 260 400 540; do
    drag 936 "$y" $((200 + y)) $((120 + y / 2))
done
shot in-progress >/dev/null

# Back to the setup page and save the game.
key F10
sleep 0.5
click_at 439 709                           # "Сохранить игру" (386, 9, 107 x 40 on the bar at y 680)
choose_file "Сохранить игру" "$WORK/mine"
for _ in $(seq 30); do [[ -s "$WORK/mine.puz" ]] && break; sleep 0.2; done
grep -q $'^Count=108\r$' "$WORK/mine.puz" || { echo "the saved game lacks its 108 pieces" >&2; head "$WORK/mine.puz" >&2; exit 1; }
grep -q $'^Spilled=1\r$' "$WORK/mine.puz"
key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
