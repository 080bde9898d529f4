#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, or of a layer beside it: the
# layers are libraries that link only downwards, but a header-only include would slip past the
# linker. app -> windows -> controls, engine -> res -> toolkit.
# Usage: scripts/include-layers.sh [source folder]   (the test suite runs it as include.Layers)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

grep -rn --include='*.cpp' --include='*.h' '^[ \t]*#[ \t]*include[ \t]*"' toolkit res engine controls windows app |
    awk -F: '
        BEGIN { rank["toolkit"] = 0; rank["res"] = 1; rank["engine"] = 2; rank["controls"] = 2
                rank["windows"] = 3; rank["app"] = 4 }
        {
            line = $0; sub(/^[^:]*:[^:]*:/, "", line)
            split($1, path, "/"); from = path[1]
            if (!match(line, /"[a-z]+\//)) next
            to = substr(line, RSTART + 1, RLENGTH - 2)
            if (!(to in rank) || to == from) next
            if (rank[to] >= rank[from]) { print $1 " includes a header of " to ": " line; bad = 1 }
        }
        END {
            if (bad) exit 1
            print "Every include points down the layers"
        }'
