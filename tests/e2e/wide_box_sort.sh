#!/usr/bin/env bash
# On a 1920 x 1080 screen a player starts the 432-piece HIGH game of a catalog picture, drags the
# strip between the board and the box to the left to widen the box, spills the pieces over the
# wider box, sorts them by colour and shows the faint picture on the board; the screen is read
# after each step, and the width is found again in the settings.
export SCREEN_SIZE=1920x1080
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game

# The first thumbnail of the first theme tops the picture column (x 1473 .. 1612).
thumbnail_shown() {
    local got
    setup_page_shown "$1" || return 1
    got=$(pixel "$1" 1543 125)
    [[ "$got" != "0,120,120" && "$got" != "0,144,144" ]]
}
s=$(shot_until wide-setup thumbnail_shown) || { echo "no thumbnail at (1543, 125)" >&2; exit 1; }
click_at 1860 233                          # "Высокий": cells of 30, 24 x 18 pieces
pointer_to 1543 125
xdotool click --repeat 2 --delay 80 1

# The picture, 720 x 540, centred on the 1741 px board: x 514 .. 1233.
PICTURE=720x540+514+247
picture_shown() {
    game_page_shown "$1" && [[ $(colours_in "$1" "$PICTURE") -gt 1000 ]]
}
s=$(shot_until wide-cut picture_shown) || { echo "the picture was not cut" >&2; exit 1; }
expect_pixel "$s" 1800 500 "0,96,96"       # the empty box
[[ $(pixel "$s" 1100 500) != "0,96,96" ]] || { echo "no picture at (1100, 500)" >&2; exit 1; }

# The spacer (x 1745 .. 1747) dragged 746 px to the left: the box is 914 px wide and starts at
# x 1002; the board, 995 px wide, centres the picture at x 141 .. 860.
drag 1746 500 1000 500
WIDE_PICTURE=720x540+141+247
box_widened() {
    [[ $(pixel "$1" 1100 500) == "0,96,96" && $(colours_in "$1" "$WIDE_PICTURE") -gt 1000 ]]
}
s=$(shot_until wide-widened box_widened) || {
    echo "the box did not widen: $(pixel "$s" 1100 500) at (1100, 500)" >&2
    exit 1
}
expect_pixel "$s" 1005 300 "0,96,96"
SETTINGS="$XDG_DATA_HOME/qarvelo/settings.ini"
width_kept() { grep -q $'^Screen 0=1920x1080\r$' "$SETTINGS" && grep -q $'^Width 0=914\r$' "$SETTINGS"; }
wait_until width_kept || {
    echo "the settings do not hold the new width:" >&2
    cat "$SETTINGS" >&2
    exit 1
}

# The spill fills the whole wider box, its new left part as well.
key F3
BOX=910x938+1004+48
BOX_LEFT=250x938+1004+48
spill_shown() {
    [[ $(colours_in "$1" "$BOX_LEFT") -gt 1000 && $(colours_in "$1" "$WIDE_PICTURE") -le 3 ]]
}
spilled=$(shot_until wide-spilled spill_shown) || {
    echo "the spill left the box's left part with $(colours_in "$spilled" "$BOX_LEFT") colours" >&2
    exit 1
}

# Sorting moves the box's pieces and nothing on the board; sorting the sorted box changes nothing.
# The box is read once the game has handled the key and drawn all it does for it.
key F6
all_handled
sorted=$(shot wide-sorted)
n=$(changed_in "$spilled" "$sorted" "$BOX")
[[ $n -gt 10000 ]] || { echo "sorting changed only $n pixels of the box" >&2; exit 1; }
n=$(changed_in "$spilled" "$sorted" "$WIDE_PICTURE")
[[ $n -eq 0 ]] || { echo "sorting changed $n pixels of the board" >&2; exit 1; }
# The second sort is told to have been handled by the next step's faint picture.
key F6
# Bands run from the top: the hues come first, the greys last, so the box's top rows are more
# colourful than its bottom rows.
saturation() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace HSL -channel G -separate -format "%[fx:int(1000*mean)]" info:
}
top=$(saturation "$sorted" 900x120+1008+50) bottom=$(saturation "$sorted" 900x120+1008+860)
[[ $top -gt $bottom ]] || { echo "the top rows (saturation $top) are not more colourful than the bottom ($bottom)" >&2; exit 1; }

# "Фон" (on the command bar at x 727 .. 780) shows the picture faintly on the emptied board; the
# box stays as the first sort left it, which the second, handled before, did not change either.
click_at 754 1019
faint_shown() {
    [[ $(colours_in "$1" "$WIDE_PICTURE") -gt 200 ]]
}
s=$(shot_until wide-faint faint_shown) || { echo "no faint picture on the board" >&2; exit 1; }
n=$(changed_in "$sorted" "$s" "$BOX")
[[ $n -eq 0 ]] || { echo "sorting the sorted box again or the faint picture changed $n pixels of the box" >&2; exit 1; }

key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
