#!/bin/sh
# --scene of a game scene goes through the start-up first, so the scene runs whole: the run
# reaches it, logs no error and ends as a success. A run that logs an error (here a walker
# spawner whose walker kind is not a walker) ends with a failing status and says so.
# Usage: scene-startup.sh GRIYA CONTENT_DIR
griya=$1 content=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$griya" --headless --scene Game --seconds 25 --data "$tmp/data" >"$tmp/out" 2>&1
rc=$?
cat "$tmp/out"
[ $rc -eq 0 ] || fail "--scene Game exited $rc"
grep -q "scene 'Game'" "$tmp/out" || fail "the run did not end in the gameplay scene"
if grep -q "^\[error\]" "$tmp/out"; then fail "errors were logged on the way to the gameplay scene"; fi

cp -r "$content" "$tmp/content"
cat >"$tmp/content/scenes/WalkerFault.json" <<'JSON'
{"objects": [
  {"name": "Ambient", "components": [{"type": "NPCPatrols", "MaxNPC": 1,
    "WalkPoints": {"path": "TitikJalan"}, "NPCParent": {"path": "Warga"},
    "NPCs": [{"NPC": {"prefab": "Popup_TextOnly"}, "TargetAnimations": []}]}],
   "children": [{"name": "TitikJalan", "children": [{"name": "Titik"}]}, {"name": "Warga"}]}
]}
JSON
"$griya" --headless --dev --scene WalkerFault --frames 30 --data "$tmp/data2" --content "$tmp/content" >"$tmp/out" 2>&1
rc=$?
cat "$tmp/out"
[ $rc -ne 0 ] || fail "a run that logged an error exited 0"
grep -q "logged during the run" "$tmp/out" || fail "no line saying errors were logged"
exit 0
