#!/usr/bin/env bash
# Runs every end-to-end test (or those whose name matches PATTERN) RUNS times, round by round,
# while other work keeps every core busy: the unit and GUI tests of the same build, over and over,
# one process a core. Prints a table of test, runs, failures and the slowest run, and fails if any
# run failed; a failed run keeps its output and screenshots in build/e2e-steady/. Needs a build
# with the tests (./test makes one).
#   scripts/e2e-steady.sh 20
#   scripts/e2e-steady.sh 5 keyboard
set -euo pipefail

RUNS="${1:-20}"
PATTERN="${2:-.}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${QARVELO_BUILD_DIR:-$ROOT/build}"
GAME="$BUILD_DIR/qarvelo"
UNIT_TESTS="$BUILD_DIR/tests/qarvelo_tests"
OUT="$BUILD_DIR/e2e-steady"
[[ -x "$GAME" && -x "$UNIT_TESTS" ]] || { echo "no game with tests in $BUILD_DIR: run ./test first" >&2; exit 1; }

mapfile -t TESTS < <(ls "$ROOT"/tests/e2e/*.sh | xargs -n1 basename | sed 's/\.sh$//' | grep -vx 'lib' | grep -E -- "$PATTERN")
[[ ${#TESTS[@]} -gt 0 ]] || { echo "no end-to-end test matches $PATTERN" >&2; exit 1; }
rm -rf "$OUT"
mkdir -p "$OUT"

# The load: each core runs the unit and GUI tests again and again, each process in a data folder
# of its own. All of it goes when this script ends.
LOAD_HOME=$(mktemp -d)
load() {
    export XDG_DATA_HOME="$LOAD_HOME/$1" XDG_CONFIG_HOME="$LOAD_HOME/$1" QT_QPA_PLATFORM=offscreen
    while :; do "$UNIT_TESTS" --gtest_brief=1 >/dev/null 2>&1 || true; done
}
set -m
LOAD_PIDS=()
for core in $(seq "$(nproc)"); do
    load "$core" &
    LOAD_PIDS+=($!)
done
set +m
stop_load() {
    local pid
    for pid in "${LOAD_PIDS[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
    rm -rf "$LOAD_HOME"
}
trap stop_load EXIT

declare -A failures slowest
for name in "${TESTS[@]}"; do failures[$name]=0 slowest[$name]=0; done
for round in $(seq "$RUNS"); do
    for name in "${TESTS[@]}"; do
        shots="$OUT/$name-$round"
        start=$SECONDS
        if E2E_OUT_DIR="$shots" timeout 300 bash "$ROOT/tests/e2e/$name.sh" "$GAME" >"$shots.log" 2>&1; then
            rm -rf "$shots" "$shots.log"
            result=passed
        else
            failures[$name]=$((failures[$name] + 1))
            result="FAILED (see $shots.log)"
        fi
        took=$((SECONDS - start))
        ((took > slowest[$name])) && slowest[$name]=$took
        echo "round $round/$RUNS: $name $result in $took s"
    done
done

echo
printf '| %-26s | %4s | %8s | %11s |\n' test runs failures slowest
printf '|%s|%s|%s|%s|\n' "----------------------------" "------" "----------" "-------------"
total=0
for name in "${TESTS[@]}"; do
    printf '| %-26s | %4d | %8d | %9d s |\n' "$name" "$RUNS" "${failures[$name]}" "${slowest[$name]}"
    total=$((total + failures[$name]))
done
[[ $total -eq 0 ]]
