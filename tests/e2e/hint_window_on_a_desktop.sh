#!/usr/bin/env bash
# The hint window as a player meets it: on a bare X server, and under a window manager
# (openbox), where it must stay above the full-screen main window, start framed above the hint
# bar and go away and come back with the main window.
source "$(dirname "$0")/lib.sh"

# Starts a game from the first catalog picture and checks the hint button; waits until the hint
# window shows the picture.
open_hint() {
    pointer_to 647 125
    xdotool click --repeat 2 --delay 80 1
    # The picture cut on the game page (720 x 540, x 66 .. 785), as it lies under the hint window.
    picture_cut() { game_page_shown "$1" && [[ $(colours_in "$1" 720x540+66+91) -gt 1000 ]]; }
    BEFORE=$(shot_until "$1-before" picture_cut) || { echo "the double click did not cut the picture" >&2; return 1; }
    click_at 434 707                       # "Подсказка" (407, 7, 54 x 40 on the bar at y 680)
    HINT=$(window_of "$GAME_PID" "^Подсказка$") || { echo "the hint window did not appear" >&2; return 1; }
}

# The client area of a window as "x y width height".
client_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

expect_client() {
    local got
    got=$(client_of "$HINT")
    [[ "$got" == "$1" ]] || { echo "$2: the hint window's client is at $got, expected $1" >&2; return 1; }
}

mapped() {
    xwininfo -id "$1" | grep -q "Map State: IsViewable"
}

quit_game() {
    key alt+x
    answer_question Return
    wait_game_exit
}

# --- a bare X server: no frame, centred on the hint bar (768 - 32 - 100 = 636).
start_xvfb
start_game
open_hint bare
expect_client "442 636 140 100" "without a window manager"
quit_game

# --- openbox.
openbox >/dev/null 2>&1 &
OPENBOX_PID=$!
trap 'kill "$OPENBOX_PID" 2>/dev/null || true; cleanup' EXIT
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until wm_running || { echo "openbox did not start" >&2; exit 1; }
start_game
open_hint wm
# Client 140 x 100; the frame as the window manager reports it once it has framed the window:
# centred, its bottom on the hint bar.
framed() { xprop -id "$HINT" _NET_FRAME_EXTENTS | grep -q '= '; }
wait_until framed || { echo "openbox gave the hint window no frame" >&2; exit 1; }
read -r L R T B < <(xprop -id "$HINT" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
WANT="$((512 - (140 + L + R) / 2 + L)) $((768 - 32 - (100 + T + B) + T)) 140 100"
placed() { [[ "$(client_of "$HINT")" == "$WANT" ]]; }
wait_until placed || true
expect_client "$WANT" "under openbox"
xprop -id "$HINT" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$WINDOW")" \
    || { echo "the hint window does not belong to the main window" >&2; exit 1; }

# A pixel in the middle of the hint shows the picture, not the command bar beneath it.
read -r X Y W H < <(client_of "$HINT")
PX=$((X + W / 2)) PY=$((Y + H / 2))
hint_drawn() { [[ "$(pixel "$1" $PX $PY)" != "$(pixel "$BEFORE" $PX $PY)" ]]; }
s=$(shot_until wm-shown hint_drawn) || { echo "the hint window is not on top" >&2; exit 1; }
SHOWN=$(pixel "$s" $PX $PY)
# Still on top after a click on the board, once the game has handled it.
click_at 300 300
all_handled
expect_pixel "$(shot wm-after-click)" $PX $PY "$SHOWN"

# Minimising the game takes the hint window along; restoring brings both back.
click_at 965 21                            # the header's minimise button
unmapped() { ! mapped "$1"; }
wait_until unmapped "$WINDOW" || { echo "the main window did not minimise" >&2; exit 1; }
wait_until unmapped "$HINT" || { echo "the hint window stayed on the desktop" >&2; exit 1; }
xdotool windowactivate "$WINDOW"
wait_until mapped "$HINT" || { echo "the hint window did not come back" >&2; exit 1; }
hint_back() { expect_pixel "$1" $PX $PY "$SHOWN"; }
shot_until wm-restored hint_back >/dev/null || { echo "the hint window came back without its picture on top" >&2; exit 1; }

# Closed by the window manager it only hides, and the hint button follows: one click shows it.
shown() {
    xdotool search --onlyvisible --name "^Подсказка$" >/dev/null 2>&1
}
xdotool windowactivate --sync "$HINT" key alt+F4
hidden() { ! shown; }
wait_until hidden || { echo "the hint window did not close" >&2; exit 1; }
click_at 434 707
wait_until shown || { echo "the hint button did not follow the closed window" >&2; exit 1; }
quit_game
echo "1 passed, 0 failed"
