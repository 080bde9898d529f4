#!/usr/bin/env bash
# The game starts into a borderless full-screen window and ends on Alt+X.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game
s=$(shot start)
expect_pixel "$s" 512 400 "0,128,128"
key alt+x
wait_game_exit
echo "1 passed, 0 failed"
