#!/usr/bin/env bash
# A player who uses the keyboard alone: Tab goes through the setup page and frames the button that
# has the keys, Space checks the middle level, an arrow picks a petal shape, Enter on "Загрузить"
# starts the game, Enter on "Рассыпать" spills it, and "Продолжить игру" takes it up again after F10.
# The pointer is only parked over the window, where the keys go; nothing is clicked.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
s=$(shot_until setup-page thumbnail_shown) || { echo "no thumbnail at (647, 125)" >&2; exit 1; }
# Before any key nothing is framed: the level buttons' corners show their dark outline.
expect_pixel "$s" 794 214 "0,40,40"

FRAME="0,255,255"
# framed NAME X Y: the button whose glyph's top-left corner lies at (X, Y) shows the focus frame,
# two pixels wide.
framed() {
    local s
    s=$(shot_until "$1" expect_pixel_quiet "$2" "$3" "$FRAME") || { echo "$1: no focus frame at ($2, $3): $(pixel "$s" "$2" "$3")" >&2; exit 1; }
    expect_pixel "$s" $(($2 + 1)) $(($3 + 1)) "$FRAME"
    echo "$s"
}
expect_pixel_quiet() { [[ $(pixel "$4" "$1" "$2") == "$3" ]]; }

# From the thumbnails: the four paging buttons, then the low level.
key Tab Tab Tab Tab Tab
framed low 794 214 >/dev/null
key Tab space                              # the middle level, checked
s=$(framed normal 868 214)
expect_pixel "$s" 794 214 "0,40,40"        # the low level lost the frame
key Tab Tab Right                          # the petal shapes: the second column's first, LOW3
key Tab
framed load 8 688 >/dev/null               # "Загрузить"
key Return

# The game page, with the picture cut on the board (at 720 x 540, centred: x 66 .. 785).
board_shows_picture() {
    game_page_shown "$1" && [[ $(colours_in "$1" 600x400+150+150) -gt 1000 ]]
}
s=$(shot_until game-page board_shows_picture) || { echo "no picture on the game page's board" >&2; exit 1; }
expect_pixel "$s" 0 688 "0,40,40"          # nothing framed on the new page
key Tab Tab
framed spill 103 686 >/dev/null           # "Рассыпать"
key Return
box_filled() {
    game_page_shown "$1" && [[ $(colours_in "$1" 160x600+855+50) -gt 1000 ]]
}
shot_until spilled box_filled >/dev/null || { echo "the box stays empty after Enter on Рассыпать" >&2; exit 1; }

key F10
shot_until setup-again setup_page_shown >/dev/null || { echo "F10 did not go back to the setup page" >&2; exit 1; }
key shift+Tab                              # back from where the keys were: "Сохранить игру"
framed save 386 689 >/dev/null
key shift+Tab shift+Tab
framed continue 114 688 >/dev/null        # "Продолжить игру"
key Return
shot_until continued box_filled >/dev/null || { echo "the game did not come back" >&2; exit 1; }

key alt+x
answer_question Return
wait_game_exit
SAVE="$XDG_DATA_HOME/qarvelo/autosave.puz"
[[ -f "$SAVE" ]] || { echo "no autosave after quitting" >&2; exit 1; }
grep -q $'^Level=1\r$' "$SAVE" || { echo "not played at the middle level" >&2; grep Level "$SAVE" >&2; exit 1; }
grep -q $'^Spilled=1\r$' "$SAVE"
# Every inner edge of the puzzle carries the third petal shape.
if grep -E $'^Petal (top|right|bottom|left)=' "$SAVE" | tr -d '\r' | cut -d= -f2 | grep -qvE '^(0|3|-3)$'; then
    echo "petals other than the third shape" >&2
    exit 1
fi
echo "1 passed, 0 failed"
