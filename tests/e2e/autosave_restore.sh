#!/usr/bin/env bash
# A player moves a few pieces, quits with Alt+X and "Да", starts again and continues the game
# with one click: the pieces lie where they were left. Then the game is killed a few seconds
# after a move, as in a crash, and the move is still there at the next start.
source "$(dirname "$0")/lib.sh"
# The game's files lie in the home folder, where the game's file dialogs open.
WORK="$HOME"

write_small_game "$WORK"

# At 1024 x 768 the box lies at x 852 .. 1019 and the board at x 4 .. 848, both from y 46; the
# grid's origin is (366, 301) on the screen. Piece i's core centre in the box, and a cell's centre:
box_x=$((852 + 34 + 50))
box_y() { echo $((46 + 20 + 140 * $1 + 50)); }
cell_x() { echo $((366 + 60 * $1 + 30)); }
cell_y() { echo $((301 + 60 * $1 + 30)); }
continue_game() {
    # "Продолжить игру" on the setup page's command bar (114, 8, 126 x 40; the bar starts at y 680).
    click_at 177 708
    pointer_to 5 5
}
# The restored game: its four pieces in the box, red, blue, green and red from the top.
restored() {
    game_page_shown "$1" && expect_pixel "$1" "$box_x" "$(box_y 0)" "200,40,40" &&
        expect_pixel "$1" "$box_x" "$(box_y 1)" "40,40,200" && expect_pixel "$1" "$box_x" "$(box_y 2)" "40,200,40"
}
# As left before quitting: red at home, blue on the board at (600, 520), green and red in the box.
as_left() {
    game_page_shown "$1" && expect_pixel "$1" "$(cell_x 0)" "$(cell_y 0)" "200,40,40" &&
        expect_pixel "$1" 600 520 "40,40,200" && expect_pixel "$1" "$box_x" 116 "0,96,96" &&
        expect_pixel "$1" "$box_x" "$(box_y 3)" "200,40,40"
}
# As left when the game was killed: the green piece at home below the red one as well.
as_killed() {
    as_left "$1" && expect_pixel "$1" "$(cell_x 0)" "$(cell_y 1)" "40,200,40"
}

start_xvfb
start_game
click_at 313 706 # "Восстановить игру"
choose_file "Загрузить игру" "$WORK/game.puz"
shot_until restored restored >/dev/null || { echo "the saved game was not restored" >&2; exit 1; }
drag "$box_x" "$(box_y 0)" "$(cell_x 0)" "$(cell_y 0)"   # red piece to its home
drag "$box_x" "$(box_y 1)" 600 520                      # blue piece somewhere on the board
key alt+x
answer_question Return
wait_game_exit

start_game
# The setup page covers the board: the game waits behind "Продолжить игру".
setup_page_shown "$(shot restarted)" || { echo "the setup page does not show at start" >&2; exit 1; }
continue_game
s=$(shot_until continued as_left) || { as_left "$s"; echo "the game did not come back as it was left" >&2; exit 1; }

# A move, the few seconds the game waits before it keeps a change, then the process dies
# without a word.
AUTOSAVE="$XDG_DATA_HOME/qarvelo/autosave.puz"
kept=$(cksum <"$AUTOSAVE")
drag "$box_x" "$(box_y 2)" "$(cell_x 0)" "$(cell_y 1)"   # green piece to its home
autosave_changed() { [[ "$(cksum <"$AUTOSAVE")" != "$kept" ]]; }
wait_until autosave_changed || { echo "the move was not kept within $WAIT_LIMIT s" >&2; exit 1; }
kill_game

start_game
continue_game
s=$(shot_until after-crash as_killed) || { as_killed "$s"; echo "the game did not come back as it was when killed" >&2; exit 1; }
key alt+x
answer_question Return
wait_game_exit
[[ -f "$AUTOSAVE" ]] || { echo "no autosave after quitting" >&2; exit 1; }
echo "1 passed, 0 failed"
