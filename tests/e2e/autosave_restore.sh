#!/usr/bin/env bash
# A player moves a few pieces, quits with Alt+X and "Да", starts again and continues the game
# with one click: the pieces lie where they were left. Then the game is killed a few seconds
# after a move, as in a crash, and the move is still there at the next start.
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT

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
    sleep 0.5
}

start_xvfb
start_game
click_at 313 706 # "Восстановить игру"
choose_file "Загрузить игру" "$WORK/game.puz"
drag "$box_x" "$(box_y 0)" "$(cell_x 0)" "$(cell_y 0)"   # red piece to its home
drag "$box_x" "$(box_y 1)" 600 520                      # blue piece somewhere on the board
key alt+x
answer_question Return
wait_game_exit

start_game
s=$(shot restarted)
# The setup page covers the board: the game waits behind "Продолжить игру".
[[ "$(pixel "$s" 600 520)" != "40,40,200" ]] || { echo "the game page shows at start" >&2; exit 1; }
continue_game
s=$(shot continued)
expect_pixel "$s" "$(cell_x 0)" "$(cell_y 0)" "200,40,40"
expect_pixel "$s" 600 520 "40,40,200"
expect_pixel "$s" "$box_x" 116 "0,96,96"   # where the red piece lay in the box
expect_pixel "$s" "$box_x" "$(box_y 3)" "200,40,40"   # the last piece is still in the box

# A move, the few seconds the game waits before it keeps a change, then the process dies
# without a word.
AUTOSAVE="$XDG_DATA_HOME/qarvelo/autosave.puz"
kept=$(cksum <"$AUTOSAVE")
drag "$box_x" "$(box_y 2)" "$(cell_x 0)" "$(cell_y 1)"   # green piece to its home
for _ in $(seq 100); do
    [[ "$(cksum <"$AUTOSAVE")" != "$kept" ]] && break
    sleep 0.1
done
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""

start_game
continue_game
s=$(shot after-crash)
expect_pixel "$s" "$(cell_x 0)" "$(cell_y 1)" "40,200,40"
expect_pixel "$s" "$(cell_x 0)" "$(cell_y 0)" "200,40,40"
expect_pixel "$s" 600 520 "40,40,200"
key alt+x
answer_question Return
wait_game_exit
[[ -f "$AUTOSAVE" ]] || { echo "no autosave after quitting" >&2; exit 1; }
echo "1 passed, 0 failed"
