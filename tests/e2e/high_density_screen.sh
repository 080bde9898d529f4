#!/usr/bin/env bash
# On a screen of high density (Qt's scale factor 2 on a 2048 x 1536 screen, logically 1024 x 768)
# the game fills the screen as on any other, and a photo started from the command line shows on the
# board with every device pixel of its own, not in blocks of two by two.
source "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT

# Noise: every pixel differs from the next, so a picture drawn at logical pixels shows pairs.
/usr/bin/convert -size 2400x1800 xc:gray +noise Random "$WORK/photo.png"

# The photo is fitted to 840 x 600 at the low level and centred on the board: its top-left at
# (6, 61). A row a sixth of a cell below the top of the fifth row of cells crosses the pieces
# away from their petals; along it, counts the pairs of device pixels that differ, and of all.
differing_pairs() {
    /usr/bin/convert "$1" -crop 1640x1+30+622 +repage -depth 8 txt:- | awk '
        NR > 1 { x = $1; sub(/,.*/, "", x); colour[x] = $3 }
        END { for (x = 0; x + 1 < 1640; x += 2) { n++; d += colour[x] != colour[x + 1] } print d, n }'
}

# The board shows the photo when most pairs differ; drawn at logical pixels none would.
photo_sharp() {
    local differ total
    read -r differ total <<<"$(differing_pairs "$1")"
    ((differ * 10 >= total * 7))
}

SCREEN_SIZE=2048x1536
start_xvfb
export QT_SCALE_FACTOR=2
start_game "$WORK/photo.png"
s=$(shot_until high-density photo_sharp) || {
    echo "the board does not show the photo at device resolution: $(differing_pairs "$s") pairs differ" >&2
    exit 1
}
# Header, command bar and hint bar where they lie at 1024 x 768, in device pixels.
expect_pixel "$s" 1024 1490 "0,120,120"   # hint bar face
expect_pixel "$s" 1600 1400 "0,96,96"     # command bar
key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
