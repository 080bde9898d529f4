#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, or of a layer beside it: the
# layers are libraries that link only downwards, but a header-only include would slip past the
# linker. app -> windows -> controls, engine -> res -> toolkit.
# Usage: scripts/include-layers.sh [source folder]   (the test suite runs it as include.Layers)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

declare -A rank=([toolkit]=0 [res]=1 [engine]=2 [controls]=2 [windows]=3 [app]=4)
bad=0
while IFS=: read -r file _ line; do
    from=${file%%/*}
    to=$(sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([a-z]*\)\/.*/\1/p' <<<"$line")
    [[ -z $to || -z ${rank[$to]+x} || $to == "$from" ]] && continue
    if ((rank[$to] >= rank[$from])); then
        echo "$file includes a header of $to: $line"
        bad=1
    fi
done < <(grep -rn --include='*.cpp' --include='*.h' '^[ \t]*#[ \t]*include[ \t]*"' toolkit res engine controls windows app)
[[ $bad -eq 0 ]] && echo "Every include points down the layers"
exit $bad
