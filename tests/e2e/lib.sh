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

start_game() {
    QT_QPA_PLATFORM=xcb "$GAME" "$@" &
    GAME_PID=$!
    WINDOW=$(wait_window " Qarvelo" 100) || { echo "the game window did not appear" >&2; return 1; }
    sleep 0.5
}

# Prints the first visible window whose name matches PATTERN, waiting up to TRIES tenths of a
# second for it; fails when none shows.
wait_window() {
    local id
    for _ in $(seq "$2"); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

shot() {
    /usr/bin/import -window root "$OUT_DIR/$1.png"
    echo "$OUT_DIR/$1.png"
}

# Takes screenshot NAME again and again until the command that follows passes on it (given the
# screenshot's path last), for up to ten seconds: what the game draws after a click or a key may
# take longer on a slow or busy machine. Prints the last screenshot's path; fails if none passed.
shot_until() {
    local name=$1 s=""
    shift
    for _ in $(seq 40); do
        # SHOOTER names another way to take the screenshot (a Wayland session's own).
        if s=$("${SHOOTER:-shot}" "$name") && "$@" "$s" >/dev/null 2>&1; then
            echo "$s"
            return 0
        fi
        sleep 0.25
    done
    echo "$s"
    return 1
}

# Whether a screenshot of the setup page on a 1024 x 768 screen shows the first thumbnail of the
# first theme, which fills the top row of the picture column (x 577 .. 716).
thumbnail_shown() {
    local got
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

wait_game_exit() {
    for _ in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || { wait "$GAME_PID"; local rc=$?; GAME_PID=""; return $rc; }
        sleep 0.1
    done
    echo "the game did not end" >&2
    return 1
}

# Answers the game's question box with a key (Return for the default "Да", Escape for "Нет").
answer_question() {
    local box=""
    for _ in $(seq 50); do
        box=$(xdotool search --onlyvisible --name "^Qarvelo$" 2>/dev/null | grep -v "^$WINDOW$" | head -n1 || true)
        [[ -n "$box" ]] && break
        sleep 0.1
    done
    [[ -n "$box" ]] || { echo "no question box appeared" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$box")"
    pointer_to $((X + WIDTH / 2)) $((Y + 5))
    sleep 0.2
    xdotool key "$1"
}

# Presses at one screen point, drags in small steps to another, and releases there.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 steps=8 i
    pointer_to "$x0" "$y0"
    sleep 0.1
    xdotool mousedown 1
    for i in $(seq 1 $steps); do
        pointer_to $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.2
}

click_at() {
    pointer_to "$1" "$2"
    sleep 0.1
    xdotool click "${3:-1}"
    sleep 0.3
}

# Types a file name into the file dialog that has just opened and accepts it.
choose_file() {
    local box
    box=$(wait_window "$1" 50) || { echo "no dialog \"$1\" appeared" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$box")"
    pointer_to $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.3
    xdotool type --delay 5 "$2"
    xdotool key Return
    sleep 0.5
}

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
