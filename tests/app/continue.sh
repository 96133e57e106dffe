#!/bin/sh
# Plays a headless game into a fresh data folder, then starts again: the second run must
# continue the saved game.
griya=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$griya" --headless --seconds 12 --data "$data" >/dev/null || exit 1
out=$("$griya" --headless --seconds 12 --data "$data") || exit 1
echo "$out"
echo "$out" | grep -q "saved game continued"
