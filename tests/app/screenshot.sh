#!/bin/sh
# Runs the game in its window under a virtual display for a few frames, writes a screenshot
# and checks it. Usage: screenshot.sh GRIYA PNG_CHECK OUT.png [griya options...]
griya=$1; check=$2; out=$3; shift 3
here=$(dirname "$0")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$here/../window/run-under-xvfb.sh" "$griya" --dev --data "$data" --screenshot "$out" --size 1280x720 "$@"
rc=$?
[ $rc -eq 77 ] && exit 77
[ $rc -eq 0 ] || { echo "griya exited with $rc"; exit 1; }
exec "$check" "$out"
