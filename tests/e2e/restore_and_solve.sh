#!/usr/bin/env bash
# A player restores a saved game through the dialog, drags every piece from the box to its home
# cell and sees the whole picture when the last one lands.
source "$(dirname "$0")/lib.sh"
# The game's files lie in the home folder, where the game's file dialogs open.
WORK="$HOME"

write_small_game "$WORK"

start_xvfb
start_game
# "Восстановить игру" on the command bar (button at 246, 6, 134 x 40; the bar starts at y 680).
click_at 313 706
choose_file "Загрузить игру" "$WORK/game.puz"
# The restored game: its four pieces in the box, red, blue, green and red from the top.
restored() {
    game_page_shown "$1" && expect_pixel "$1" 936 116 "200,40,40" && expect_pixel "$1" 936 256 "40,40,200" &&
        expect_pixel "$1" 936 396 "40,200,40"
}
shot_until restored restored >/dev/null || { echo "the saved game was not restored" >&2; exit 1; }

# At 1024 x 768 the box lies at x 852 .. 1019 and the board at x 4 .. 848, both from y 46.
# The board is 845 x 630: the grid's origin is (362, 255) on it, (366, 301) on the screen.
for i in 0 1 2 3; do
    row=$((i / 2)) col=$((i % 2))
    from_x=$((852 + 34 + 50)) from_y=$((46 + 20 + 140 * i + 50))
    to_x=$((366 + 60 * col + 30)) to_y=$((301 + 60 * row + 30))
    drag "$from_x" "$from_y" "$to_x" "$to_y"
    [[ $i -eq 1 ]] && shot half-done >/dev/null
done
# The whole picture shows again, each quarter in its colour, and the box is empty. Where the green
# piece's tab reached into the last red quarter (on their shared edge, x 60 of the picture) the
# picture's own red shows, not the tab or its raised edge.
solved() {
    expect_pixel "$1" $((366 + 30)) $((301 + 30)) "200,40,40" && expect_pixel "$1" $((366 + 90)) $((301 + 30)) "40,40,200" &&
        expect_pixel "$1" $((366 + 30)) $((301 + 90)) "40,200,40" && expect_pixel "$1" $((366 + 90)) $((301 + 90)) "200,40,40" &&
        expect_pixel "$1" $((366 + 60)) $((301 + 90)) "200,40,40" &&
        expect_pixel "$1" 936 300 "0,96,96"
}
s=$(shot_until solved solved) || { solved "$s"; echo "the whole picture did not show" >&2; exit 1; }
key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
