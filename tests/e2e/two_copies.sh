#!/usr/bin/env bash
# Two copies of the game at once, each spilling a picture of its own, both quit with "Да": both
# games are kept. Then two starts, the second while the first still runs, bring back both: the
# game quit last first, and never the one the other running copy plays.
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
COPIES=()
trap 'for p in "${COPIES[@]}"; do kill "$p" 2>/dev/null || true; done; cleanup; rm -rf "$WORK"' EXIT

RED="200,40,40"
BLUE="40,40,200"
/usr/bin/convert -size 120x120 xc:"rgb($RED)" BMP3:"$WORK/red.bmp"
/usr/bin/convert -size 120x120 xc:"rgb($BLUE)" BMP3:"$WORK/blue.bmp"
DATA="$XDG_DATA_HOME/qarvelo"

# Starts a copy and waits until its own window shows what CONDITION (the first argument, a check
# of a screenshot) expects and has the keyboard; GAME_PID and WINDOW name that copy from then on. A
# copy's window drawn over another's is told by what it shows, not by the teal they share.
start_copy() {
    local condition=$1
    shift
    QT_QPA_PLATFORM=xcb "$GAME" "$@" &
    GAME_PID=$!
    COPIES+=("$GAME_PID")
    WINDOW=$(window_of "$GAME_PID" " Qarvelo") || { echo "the window of copy $GAME_PID did not appear" >&2; return 1; }
    shot_until "copy-$GAME_PID" "$condition" >/dev/null || { echo "copy $GAME_PID does not show what $condition expects" >&2; return 1; }
    wait_focus "$WINDOW" || { echo "copy $GAME_PID did not get the keyboard" >&2; return 1; }
}

# The board shows a picture of one colour, cut: its middle on a 1024 x 768 screen is (426, 361).
board_shows() { game_page_shown "$2" && expect_pixel "$2" 426 361 "$1"; }
board_red() { board_shows "$RED" "$1"; }
board_blue() { board_shows "$BLUE" "$1"; }

# The share of the box's pixels in a colour, as a number from 0 to 1.
box_share() {
    /usr/bin/convert "$1" -crop 168x620+852+46 +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format "%[fx:mean]" info:
}

# The box shows pieces of one colour and none of the other.
box_shows() {
    local s=$3
    awk -v a="$(box_share "$s" "$1")" -v b="$(box_share "$s" "$2")" 'BEGIN { exit !(a > 0.05 && b == 0) }'
}

quit_copy() {
    key alt+x
    answer_question Return
    wait_game_exit
}

# The copy on top quits, then the one below it, given the keyboard by a click on its empty board.
quit_both() {
    quit_copy
    GAME_PID=$1 WINDOW=$2
    click_at 200 300
    wait_focus "$WINDOW" || { echo "the copy left did not get the keyboard from a click" >&2; return 1; }
    quit_copy
}

# Two autosaves, which of them each copy took being the first writer's choice: one red, one blue.
both_kept() {
    [[ $(ls "$DATA" | grep -c '^autosave.*\.puz$') -eq 2 ]] \
        && [[ $(grep -l "red.bmp" "$DATA"/autosave*.puz | wc -l) -eq 1 ]] \
        && [[ $(grep -l "blue.bmp" "$DATA"/autosave*.puz | wc -l) -eq 1 ]]
}

continue_game() {
    # "Продолжить игру" on the setup page's command bar (114, 8, 126 x 40; the bar starts at y 680).
    click_at 177 708
    pointer_to 5 5
}

start_xvfb

# The red game, then the blue one in a second copy over it; each spills its picture into the box.
start_copy board_red "$WORK/red.bmp"
RED_PID=$GAME_PID RED_WINDOW=$WINDOW
key F3
shot_until red-spilled box_shows "$RED" "$BLUE" >/dev/null || { echo "the red copy shows no red pieces" >&2; exit 1; }
start_copy board_blue "$WORK/blue.bmp"
key F3
shot_until blue-spilled box_shows "$BLUE" "$RED" >/dev/null || { echo "the blue copy shows no blue pieces" >&2; exit 1; }

# The blue copy quits first, then the red one.
quit_both "$RED_PID" "$RED_WINDOW"
both_kept || { ls -la "$DATA" >&2; echo "a game was not kept" >&2; exit 1; }

# The first start brings back the game quit last, red; the second, while the first runs, blue.
start_copy setup_page_shown
FIRST_PID=$GAME_PID FIRST_WINDOW=$WINDOW
continue_game
shot_until first-start box_shows "$RED" "$BLUE" >/dev/null || { echo "the first start did not bring back the red game" >&2; exit 1; }
start_copy setup_page_shown
continue_game
shot_until second-start box_shows "$BLUE" "$RED" >/dev/null || { echo "the second start did not bring back the blue game" >&2; exit 1; }

quit_both "$FIRST_PID" "$FIRST_WINDOW"
# Both games are still there for later starts.
both_kept || { ls -la "$DATA" >&2; echo "a game was lost on quitting again" >&2; exit 1; }
echo "1 passed, 0 failed"
