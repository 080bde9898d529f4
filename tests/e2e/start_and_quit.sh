#!/usr/bin/env bash
# The game starts into its borderless full-screen window and ends on Alt+X once the player
# answers Yes to the quit question.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game
s=$(shot start)
# Header, command bar and hint bar at their heights: header 42, hint bar 32, command bar 56.
expect_pixel "$s" 512 745 "0,120,120"   # hint bar face
expect_pixel "$s" 600 700 "0,96,96"     # command bar
key alt+x
answer_question Return
wait_game_exit
echo "1 passed, 0 failed"
