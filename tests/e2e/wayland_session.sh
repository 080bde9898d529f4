#!/usr/bin/env bash
# The game as a native Wayland client under weston (headless, with its desktop shell and panel):
# it covers the whole output, header at the top and hint bar at the bottom, the hint window shows
# at its place above the hint bar, and minimising takes the hint window along. Weston's headless
# output has no input devices, so clicks and keys reach the game through a Qt plugin of the tests
# reading them from a pipe (tests/e2e/input/); the screen is read with weston-screenshooter.
source "$(dirname "$0")/lib.sh"
PLUGINS="$(dirname "$GAME")/tests/plugins"
[[ -e "$PLUGINS/generic/libqarvelo_scripted_input.so" ]] || { echo "no scripted input plugin in $PLUGINS" >&2; exit 1; }

WESTON_DIR=$(mktemp -d)
chmod 700 "$WESTON_DIR"
WESTON_PID=""
trap '[[ -n "$WESTON_PID" ]] && kill "$WESTON_PID" 2>/dev/null; cleanup; rm -rf "$WESTON_DIR"' EXIT
export XDG_RUNTIME_DIR="$WESTON_DIR" WAYLAND_DISPLAY="qarvelo-e2e-$$"
# --debug lets weston-screenshooter take screenshots; without pixman a headless weston hangs.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
    --debug --idle-time=0 >"$OUT_DIR/weston.log" 2>&1 &
WESTON_PID=$!
wait_until test -S "$WESTON_DIR/$WAYLAND_DISPLAY" || { echo "weston did not start" >&2; exit 1; }

# Takes a screenshot of the whole output; prints its path.
wl_shot() {
    local dir="$WESTON_DIR/shots" file
    mkdir -p "$dir"
    rm -f "$dir"/wayland-screenshot-*.png
    (cd "$dir" && weston-screenshooter >/dev/null 2>&1) || true
    file=$(ls "$dir"/wayland-screenshot-*.png 2>/dev/null | head -n1)
    [[ -n "$file" ]] || { echo "weston-screenshooter took no screenshot" >&2; return 1; }
    mv "$file" "$OUT_DIR/$1.png"
    echo "$OUT_DIR/$1.png"
}

# As shot_until in lib.sh, with weston's screenshots.
wl_shot_until() { SHOOTER=wl_shot shot_until "$@"; }

PIPE="$WESTON_DIR/input"
mkfifo "$PIPE"
# Held open here too, so that a write never waits for the game to open its end.
exec 3<>"$PIPE"
# Sends a command to the game; the plugin runs each in a turn of the game's event loop of its own.
send() {
    echo "$*" >&3
}
wl_move() { send move "$1" "$2"; }

WORK="$E2E_HOME/pictures"
mkdir -p "$WORK"
write_small_game "$WORK"
QT_QPA_PLATFORM=wayland QT_PLUGIN_PATH="$PLUGINS" QT_QPA_GENERIC_PLUGINS="qarvelo-scripted-input:$PIPE" \
    "$GAME" "$WORK/game.puz" 2>"$OUT_DIR/wayland-game.log" &
GAME_PID=$!

# Full screen: the header's teal from the very top row (where weston's panel would be) and the
# hint bar at the bottom, the command bar above it.
full_screen() {
    expect_pixel "$1" 100 1 "0,120,120" && expect_pixel "$1" 500 752 "0,120,120" &&
        expect_pixel "$1" 860 700 "0,96,96"
}
FULL=$(wl_shot_until wayland-game full_screen) || { full_screen "$FULL"; echo "the game does not cover the output" >&2; exit 1; }

# The hint window: its client 140 x 100 at (442, 636), as on a bare X server, inside a frame of
# 3 px with a 16 px caption, the frame's bottom on the hint bar. It shows the four-colour picture.
send click 434 707
hint_in_place() {
    expect_pixel "$1" 477 661 "200,40,40" && expect_pixel "$1" 547 661 "40,40,200" &&
        expect_pixel "$1" 477 711 "40,200,40" && expect_pixel "$1" 439 700 "255,255,255" &&
        expect_pixel "$1" 512 614 "255,255,255" && expect_pixel "$1" 512 738 "0,120,120"
}
HINT=$(wl_shot_until wayland-hint hint_in_place) || { hint_in_place "$HINT"; echo "the hint window is not in place" >&2; exit 1; }

# A click on the board leaves it on top.
send click 300 300
MOVER=wl_move SHOOTER=wl_shot all_handled
hint_in_place "$(wl_shot wayland-hint-after-click)" || { echo "the hint window went under the board" >&2; exit 1; }

# Its close box hides it, and the hint button follows: one click shows it again.
send click 573 624
gone() {
    expect_pixel "$1" 477 661 "$(pixel "$FULL" 477 661)"
}
wl_shot_until wayland-hint-closed gone >/dev/null || { echo "the close box did not hide the hint window" >&2; exit 1; }
send click 434 707
wl_shot_until wayland-hint-again hint_in_place >/dev/null || { echo "the hint window did not come back" >&2; exit 1; }

# Minimising the game takes the hint window along.
send click 965 21
minimised() {
    ! expect_pixel "$1" 100 1 "0,120,120" && ! expect_pixel "$1" 477 661 "200,40,40"
}
wl_shot_until wayland-minimised minimised >/dev/null || { echo "the game or its hint window stayed on the output" >&2; exit 1; }

# The quit question still comes and ends the game (weston shows no dialog without a seat).
send key Alt+X
send key Return
wait_game_exit
echo "1 passed, 0 failed"
