#!/usr/bin/env bash
# A player starts a game from the shipped catalog by double-clicking a picture, cuts it, spills
# it, moves a few pieces (checking the board and the box on screen) and saves the game through the dialog.
source "$(dirname "$0")/lib.sh"
# The game's files lie in the home folder, where the game's file dialogs open.
WORK="$HOME"

start_xvfb
start_game
s=$(shot_until setup-page thumbnail_shown) || { echo "no thumbnail at (647, 125): $(pixel "$s" 647 125)" >&2; exit 1; }

PICTURE=720x540+66+91                      # the picture's place on the board, centred in it
BOX=164x626+853+47                         # the box inside its bevel

# Double click on the top picture: cut at the low level and shown assembled on the board.
pointer_to 647 125
xdotool click --repeat 2 --delay 80 1
# The picture column of the setup page lies inside PICTURE too: the game page must show.
picture_shown() {
    game_page_shown "$1" && [[ $(colours_in "$1" "$PICTURE") -gt 1000 ]]
}
s=$(shot_until cut picture_shown) || { echo "the double click did not cut the picture on the game page" >&2; exit 1; }
expect_pixel "$s" 936 300 "0,96,96"       # the box is still empty
n=$(colours_in "$s" "$BOX")
[[ $n -eq 1 ]] || { echo "the box holds $n colours before the spill" >&2; exit 1; }
n=$(colours_in "$s" "$PICTURE")
[[ $n -gt 1000 ]] || { echo "the assembled picture shows only $n colours" >&2; exit 1; }

# The spill empties the board down to its backdrop and marks and fills the box.
key F3
spill_shown() {
    [[ $(colours_in "$1" "$BOX") -gt 1000 && $(colours_in "$1" "$PICTURE") -le 3 ]]
}
spilled=$(shot_until spilled spill_shown) || true
n=$(colours_in "$spilled" "$PICTURE")
[[ $n -le 3 ]] || { echo "the board still shows $n colours after the spill" >&2; exit 1; }
expect_pixel "$spilled" 200 300 "0,96,96"
n=$(colours_in "$spilled" "$BOX")
[[ $n -gt 1000 ]] || { echo "the box shows only $n colours after the spill" >&2; exit 1; }

# Move a few pieces from the box onto the board: each leaves the box (which shows what lay under
# it) and shows up where it was dropped. The piece was held by its 60 px core and snaps at most
# half a cell away, so its core lands inside the 181 x 181 square around the drop point. The box is
# filled at random: a press where no piece's core lies moves nothing, so after a few seconds
# without a change the next point along is tried; and the piece taken may have shown no more than
# a sliver between the pieces above it, so the box may change by a few pixels, but never by none.
# A drop the game shows only after those seconds is still counted at the next try.
piece_moved() {
    [[ $(changed_in "$before" "$1" "$BOX") -ge 1 &&
        $(changed_in "$before" "$1" "181x181+$((x1 - 90))+$((y1 - 90))") -ge 2000 ]]
}
before=$spilled
for y in 120 260 400 540; do
    x1=$((200 + y)) y1=$((120 + y / 2))
    moved=""
    for x0 in 936 911 961 886 986; do
        drag "$x0" "$y" "$x1" "$y1"
        if after=$(WAIT_LIMIT=3 shot_until "drag-$y" piece_moved); then
            moved=1
            break
        fi
    done
    if [[ -z $moved ]]; then
        echo "no drag from the box at y $y to ($x1, $y1) moved a piece: $(changed_in "$before" "$after" "$BOX") pixels changed in the box," \
            "$(changed_in "$before" "$after" "181x181+$((x1 - 90))+$((y1 - 90))") on the board" >&2
        exit 1
    fi
    before=$after
done
shot in-progress >/dev/null

# Back to the setup page and save the game.
key F10
shot_until back-to-setup setup_page_shown >/dev/null || { echo "F10 did not go back to the setup page" >&2; exit 1; }
click_at 439 709                           # "Сохранить игру" (386, 9, 107 x 40 on the bar at y 680)
choose_file "Сохранить игру" "$WORK/mine"
# The game is written whole under its name at once (a temporary file renamed), so a file there is complete.
wait_until test -s "$WORK/mine.puz" || { echo "the game was not saved" >&2; exit 1; }
grep -q $'^Count=108\r$' "$WORK/mine.puz" || { echo "the saved game lacks its 108 pieces" >&2; head "$WORK/mine.puz" >&2; exit 1; }
grep -q $'^Spilled=1\r$' "$WORK/mine.puz"
key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
