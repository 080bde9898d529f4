# Helpers for end-to-end tests: the real game under its own Xvfb, driven by xdotool.
set -euo pipefail

GAME="$1"
SCREEN_SIZE="${SCREEN_SIZE:-1024x768}"
OUT_DIR="${E2E_OUT_DIR:-$(dirname "$GAME")/e2e-shots}"
mkdir -p "$OUT_DIR"

start_xvfb() {
    # Xvfb picks a free display itself and writes its number once it listens (-displayfd): a number
    # chosen here from the lock files could be taken by another test run between the look and the
    # start.
    local numfile
    numfile=$(mktemp)
    # -noreset: by default the server resets whenever its last client leaves (the probe below, a
    # game that quits before the next starts), and a game connecting during that reset fails.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE}x24" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 300); do
        if DISPLAY_NUM=$(grep -m1 -x '[0-9]\+' "$numfile"); then
            rm -f "$numfile"
            export DISPLAY=":$DISPLAY_NUM"
            xdpyinfo >/dev/null 2>&1 && return 0
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$numfile"
    echo "Xvfb did not start" >&2
    return 1
}

# The game keeps the player's own files (autosave, records) under a home of the test's own.
E2E_HOME=$(mktemp -d)
export HOME="$E2E_HOME" XDG_DATA_HOME="$E2E_HOME/data" XDG_CONFIG_HOME="$E2E_HOME/config"

GAME_PID=""
cleanup() {
    [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
    [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$E2E_HOME"
}
trap cleanup EXIT

# How long a wait for what the game shows or does lasts before the test gives up, in seconds: long
# enough for a machine busy with other work (E2E_WAIT sets another).
WAIT_LIMIT="${E2E_WAIT:-30}"

# Runs the command that follows until it passes, for up to WAIT_LIMIT seconds; fails if it never
# does.
wait_until() {
    local end=$((SECONDS + WAIT_LIMIT))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# Starts the game with the given arguments and waits until its window is drawn over the whole
# screen and has the keyboard (the X server's input focus), so that the keys that follow reach it.
start_game() {
    QT_QPA_PLATFORM=xcb "$GAME" "$@" &
    GAME_PID=$!
    WINDOW=$(window_of "$GAME_PID" " Qarvelo") || { echo "the game window did not appear" >&2; return 1; }
    shot_until started window_drawn >/dev/null || { echo "the game window was not drawn" >&2; return 1; }
    wait_focus "$WINDOW" || { echo "the game window did not get the keyboard" >&2; return 1; }
}

# Prints the first visible window of process PID whose name matches PATTERN, waiting for it; fails
# when none shows.
window_of() {
    local id end=$((SECONDS + WAIT_LIMIT))
    while ((SECONDS < end)); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits until a window has the X server's input focus: a window just shown is given it only once
# the game has seen it mapped, and a key sent before goes to the window that had it.
has_focus() { [[ "$(xdotool getwindowfocus -f 2>/dev/null)" == "$1" ]]; }
wait_focus() { wait_until has_focus "$1"; }

shot() {
    /usr/bin/import -window root "$OUT_DIR/$1.png"
    echo "$OUT_DIR/$1.png"
}

# Takes screenshot NAME again and again until the command that follows passes on it (given the
# screenshot's path last), for up to WAIT_LIMIT seconds: what the game draws after a click or a key
# may take long on a slow or busy machine. Prints the last screenshot's path; fails if none passed.
shot_until() {
    local name=$1 s="" end=$((SECONDS + WAIT_LIMIT))
    shift
    while :; do
        # SHOOTER names another way to take the screenshot (a Wayland session's own).
        if s=$("${SHOOTER:-shot}" "$name") && "$@" "$s" >/dev/null 2>&1; then
            echo "$s"
            return 0
        fi
        ((SECONDS < end)) || break
        sleep 0.2
    done
    echo "$s"
    return 1
}

screen_width() { echo "${SCREEN_SIZE%x*}"; }
screen_height() { echo "${SCREEN_SIZE#*x}"; }

# Whether a screenshot shows the game's window drawn over the whole screen: the teal of its edges on
# all four sides. Before its first paint the screen shows the bare server's black and white.
# All in device pixels: one logical pixel is QT_SCALE_FACTOR of them.
window_drawn() {
    local w h d=${QT_SCALE_FACTOR:-1}
    w=$(screen_width) h=$(screen_height)
    expect_pixel "$1" $((100 * d)) "$d" "0,120,120" && expect_pixel "$1" "$d" $((h / 2)) "0,120,120" &&
        expect_pixel "$1" $((w - 2 * d)) $((h / 2)) "0,120,120" && expect_pixel "$1" $((w / 2)) $((h - 2 * d)) "0,120,120"
}

# The top of the command bar on the screen: 56 pixels above the hint bar, which is 32 high.
bar_top() { echo $(($(screen_height) - 88 * ${QT_SCALE_FACTOR:-1})); }

# Which page the window shows, told by three points of the command bar 20 px below its top (x 111,
# 243 and 600, in logical pixels): the setup page's buttons leave the bar bare there, the game page's buttons
# ("Рассыпать", "Перемешать ящик" and "Края") cover them with their teal face.
setup_page_shown() {
    local y x d=${QT_SCALE_FACTOR:-1}
    y=$(($(bar_top) + 20 * d))
    for x in 111 243 600; do
        expect_pixel "$1" $((x * d)) "$y" "0,96,96" || return 1
    done
}
game_page_shown() {
    local y x got d=${QT_SCALE_FACTOR:-1}
    y=$(($(bar_top) + 20 * d))
    for x in $((111 * d)) $((243 * d)) $((600 * d)); do
        got=$(pixel "$1" "$x" "$y")
        [[ $got =~ ^0,([0-9]+),([0-9]+)$ && ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" && ${BASH_REMATCH[1]} -gt 100 ]] || {
            echo "pixel ($x, $y) of $1 is $got, not a button's face" >&2
            return 1
        }
    done
}

# Whether a screenshot of the setup page on a 1024 x 768 screen shows the first thumbnail of the
# first theme, which fills the top row of the picture column (x 577 .. 716).
thumbnail_shown() {
    local got
    setup_page_shown "$1" || return 1
    got=$(pixel "$1" 647 125)
    [[ "$got" != "0,120,120" && "$got" != "0,144,144" ]]
}

# Prints the colour of a screen pixel as "r,g,b".
pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    if [[ "$got" != "$4" ]]; then
        echo "pixel ($2, $3) of $1 is $got, expected $4" >&2
        return 1
    fi
}

# How many pixels of a rectangle "WxH+X+Y" differ between two screenshots.
changed_in() {
    local a b
    a=$(mktemp --suffix=.png) b=$(mktemp --suffix=.png)
    /usr/bin/convert "$1" -crop "$3" +repage "$a"
    /usr/bin/convert "$2" -crop "$3" +repage "$b"
    /usr/bin/compare -metric AE "$a" "$b" null: 2>&1 || true
    rm -f "$a" "$b"
}

# How many colours a rectangle "WxH+X+Y" of a screenshot holds.
colours_in() {
    /usr/bin/convert "$1" -crop "$2" +repage -format "%k" info:
}

# Moves the pointer to a screen point and waits until it is there. xdotool's own wait (--sync)
# waits for a move, so for a pointer already at the point it only ends at its timeout, seconds
# later.
pointer_to() {
    [[ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" == "x:$1 y:$2" ]] && return 0
    xdotool mousemove --sync "$1" "$2"
}

key() {
    pointer_to 5 5 >/dev/null 2>&1 || true
    xdotool key "$@"
}

# Waits until the game has handled all the input sent to it so far. The pointer goes onto the quit
# button at the command bar's right end, whose look changes under the pointer: the game gets to
# that move only after everything sent before it. Then the pointer goes back to the corner. MOVER
# names another way to move the pointer (a Wayland session's own), as SHOOTER does for screenshots.
all_handled() {
    local x y area before d=${QT_SCALE_FACTOR:-1}
    x=$(($(screen_width) - 38 * d)) y=$(($(bar_top) + 26 * d))
    area="$((40 * d))x$((24 * d))+$((x - 20 * d))+$((y - 12 * d))"
    "${MOVER:-pointer_to}" 5 5
    before=$("${SHOOTER:-shot}" handled-before)
    "${MOVER:-pointer_to}" "$x" "$y"
    button_lit() { [[ $(changed_in "$before" "$1" "$area") -gt 100 ]]; }
    shot_until handled button_lit >/dev/null || { echo "the game did not get to a pointer move" >&2; return 1; }
    "${MOVER:-pointer_to}" 5 5
}

wait_game_exit() {
    local end=$((SECONDS + WAIT_LIMIT))
    while ((SECONDS < end)); do
        kill -0 "$GAME_PID" 2>/dev/null || { wait "$GAME_PID"; local rc=$?; GAME_PID=""; return $rc; }
        sleep 0.1
    done
    echo "the game did not end" >&2
    return 1
}

# Ends the game as a crash would and waits until its windows have left the screen.
kill_game() {
    kill "${1:--9}" "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    wait_until no_window_named "$GAME_PID" . || { echo "the killed game's window stays" >&2; return 1; }
    GAME_PID=""
}

# Answers the game's question box with a key (Return for the default "Да", Escape for "Нет"), once
# the box has the keyboard.
answer_question() {
    local box
    box=$(window_of "$GAME_PID" "^Qarvelo$") || { echo "no question box appeared" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$box")"
    pointer_to $((X + WIDTH / 2)) $((Y + 5))
    wait_focus "$box" || { echo "the question box did not get the keyboard" >&2; return 1; }
    xdotool key "$1"
}

# Presses at one screen point, drags in small steps to another, and releases there, at about a
# hand's pace, so that the game sees the moves between the press and the release one by one.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 steps=8 i
    pointer_to "$x0" "$y0"
    xdotool mousedown 1
    for i in $(seq 1 $steps); do
        pointer_to $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.03
    done
    xdotool mouseup 1
}

click_at() {
    pointer_to "$1" "$2"
    xdotool click "${3:-1}"
}

# Types the name of FILE into the file dialog NAME that has just opened, once it has the keyboard,
# accepts it and waits until the dialog has closed. FILE lies in the home folder, where the game's
# dialogs open while the player has none of their own: a whole path typed makes the dialog change
# folders as the slashes come, and on a busy machine it may clear the name typed after them.
choose_file() {
    local box
    [[ "$(dirname "$2")" == "$HOME" ]] || { echo "choose_file: $2 is not in the home folder $HOME" >&2; return 1; }
    box=$(window_of "$GAME_PID" "$1") || { echo "no dialog \"$1\" appeared" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$box")"
    pointer_to $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    wait_focus "$box" || { echo "the dialog \"$1\" did not get the keyboard" >&2; return 1; }
    xdotool type --delay 5 "$(basename "$2")"
    xdotool key Return
    wait_until no_window_named "$GAME_PID" "$1" || { echo "the dialog \"$1\" stays open: $(shot dialog-stays)" >&2; return 1; }
}
no_window_named() { [[ -z "$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null)" ]]; }

# Writes DIR/picture.bmp, 120 x 120 in four colours, and DIR/game.puz, a saved game of it at the
# low level (2 x 2 pieces: cells of 60, petal margins of 20) with all four pieces spilled into the
# box at known places: x 34, y 20 + 140 * index.
write_small_game() {
    local dir="$1"
    /usr/bin/convert -size 120x120 xc:'rgb(200,40,40)' -fill 'rgb(40,40,200)' -draw 'rectangle 60,0 119,59' \
        -fill 'rgb(40,200,40)' -draw 'rectangle 0,60 59,119' BMP3:"$dir/picture.bmp"
    {
        printf '[Game]\r\nImage=%s\r\nLevel=2\r\nSpilled=1\r\nCount=4\r\nLeft offset=0\r\nRight offset=0\r\n' "$dir/picture.bmp"
        local ids=("0 1 2 0" "0 0 3 -1" "-2 4 0 0" "-3 0 0 -4")   # top right bottom left
        local i t r b l
        for i in 0 1 2 3; do
            read -r t r b l <<<"${ids[$i]}"
            printf '[%d]\r\nParent=0\r\nPetal top=%d\r\nPetal right=%d\r\nPetal bottom=%d\r\nPetal left=%d\r\n' "$i" "$t" "$r" "$b" "$l"
            printf 'Left=34\r\nTop=%d\r\nOrientation=0\r\n' $((20 + 140 * i))
        done
    } >"$dir/game.puz"
}
