#!/usr/bin/env bash
# Fails when source files include each other in a circle, directly or through others. A file and
# its header count as one (toolkit/Errors.cpp and toolkit/Errors.h are "toolkit/Errors"), so
# Errors.cpp including Control.h while Control.cpp includes Errors.h is a circle.
# Usage: scripts/include-circles.sh [source folder]   (the test suite runs it as include.Circles)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

# Classes built to know each other count as one file: a window control owns its windowless
# children and routes the mouse to them, a child tells its window what changed, and the drag
# manager carries a drag from one control to another.
groups=(
    "toolkit/Control toolkit/GraphicControl toolkit/WinControl toolkit/DragManager"
)
declare -A group_of
for group in "${groups[@]}"; do
    for unit in $group; do
        group_of[$unit]=${group// /+}
    done
done

# "unit include folder" for every quoted include, and "unit unit" for every file.
raw=$(
    find main.cpp toolkit res engine controls windows app tools tests bench \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z |
    xargs -0 awk '
        FNR == 1 {
            unit = FILENAME; sub(/\.[^.\/]*$/, "", unit)
            dir = FILENAME; if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
            print unit, unit
        }
        /^[ \t]*#[ \t]*include[ \t]*"/ {
            match($0, /"[^"]*"/)
            print unit, substr($0, RSTART + 1, RLENGTH - 2), dir
        }'
)
edges=$(
    while read -r unit inc dir; do
        from=${group_of[$unit]:-$unit}
        if [[ -z $dir ]]; then echo "$from $from"; continue; fi
        # Quoted includes name a file from the source folder or from the including file's
        # folder; anything else (Qt, generated files) is not ours.
        if [[ -f $inc ]]; then target=$inc
        elif [[ -f $dir/$inc ]]; then target=$dir/$inc
            [[ $target == *..* ]] && target=$(realpath --relative-to=. "$target")
        else continue
        fi
        target=${target%.*}
        target=${group_of[$target]:-$target}
        if [[ $target != "$from" ]]; then echo "$from $target"; fi
    done <<<"$raw"
)
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null) || [[ -n $loops ]]; then
    echo "Include circles (each file includes the next one's header, the last the first's):"
    sed -e 's/^tsort: -: input contains a loop:$/circle:/' -e 's/^tsort: /  /' <<<"$loops"
    exit 1
fi
echo "No include circle among $(cut -d' ' -f1 <<<"$edges" | sort -u | wc -l) files and their headers"
