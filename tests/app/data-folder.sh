#!/bin/sh
# The data folder as a player meets it: a lost or damaged local save comes back from the
# cloud copy (and the game says so), and a second game on a folder in use is refused.
griya=$1
data=$(mktemp -d)
first=
trap 'if [ -n "$first" ]; then kill "$first" 2>/dev/null; wait "$first"; fi; chattr -i "$data/griya.db" 2>/dev/null; rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$griya" --headless --seconds 12 --data "$data" >/dev/null || fail "first run"

# The local store is gone: the cloud copy brings the game back.
rm -f "$data"/griya.db*
out=$("$griya" --headless --seconds 12 --data "$data") || fail "run without a local store"
echo "$out" | grep -q "saved game restored from the cloud copy" || fail "no restore message: $out"

# The local store is damaged: it is kept aside and the game comes back from the cloud copy.
printf 'this is not a saved game at all, only some damaged bytes' >"$data/griya.db"
rm -f "$data/griya.db-wal" "$data/griya.db-shm"
out=$("$griya" --headless --seconds 12 --data "$data") || fail "run over a damaged store"
echo "$out" | grep -q "damaged local save set aside" || fail "no damage message: $out"
ls "$data" | grep -q '^griya.db.damaged-' || fail "the damaged store was not kept"

# The store cannot be written (made immutable where the file system allows it, which holds
# for root too): the headless run says so and does not end as a success (what the player
# reads in the game is tested in the state tests).
if chattr +i "$data/griya.db" 2>/dev/null; then
    if out=$("$griya" --headless --seconds 30 --data "$data" 2>&1); then fail "a run whose saves failed ended as a success"; fi
    chattr -i "$data/griya.db"
    echo "$out" | grep -q "could not be saved" || fail "no failure line: $out"
fi

# The start-up cannot go on without the player (the snapshot folder cannot be made, so the
# sign-in fails and asks): a headless run stuck in the start-up scene does not end as a success.
stuck=$(mktemp -d)
echo "not a folder" >"$stuck/snapshots"
if out=$("$griya" --headless --seconds 31 --data "$stuck" 2>&1); then rm -rf "$stuck"; fail "a stuck start ended as a success"; fi
rm -rf "$stuck"
echo "$out" | grep -q "never reached the gameplay scene" || fail "no stuck line: $out"

# A game is running on the folder: a second start is refused and changes nothing.
"$griya" --headless --data "$data" >/dev/null 2>&1 &
first=$!
sleep 2
if err=$("$griya" --headless --frames 10 --data "$data" 2>&1); then fail "a second game started: $err"; fi
echo "$err" | grep -q "in use by another running game" || fail "unclear refusal: $err"
echo "refused: $err"
exit 0
