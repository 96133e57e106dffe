#!/bin/sh
# A copy of the game's content with one fault must stop the start with a message and a
# failing status. Usage: broken-content.sh GRIYA CONTENT_DIR KIND
griya=$1 content=$2 kind=$3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
cp -r "$content" "$tmp/content"
case $kind in
  broken-scene) printf '{"objects": [' > "$tmp/content/scenes/Game.json" ;;
  missing-prefab) printf '{"objects": [{"prefab": "NoSuchPrefab"}]}' > "$tmp/content/scenes/Game.json" ;;
  cyclic-prefab)
    printf '{"name": "A", "children": [{"prefab": "LoopB"}]}' > "$tmp/content/LoopA.prefab.json"
    printf '{"name": "B", "children": [{"prefab": "LoopA"}]}' > "$tmp/content/LoopB.prefab.json" ;;
  fifo) rm "$tmp/content/scenes/Game.json" && mkfifo "$tmp/content/scenes/Game.json" ;;
  *) echo "unknown kind $kind"; exit 1 ;;
esac
"$griya" --headless --dev --frames 1200 --data "$tmp/data" --content "$tmp/content" >"$tmp/out" 2>&1
rc=$?
cat "$tmp/out"
[ $rc -ne 0 ] || { echo "griya exited 0 with a $kind"; exit 1; }
case $kind in
  cyclic-prefab) grep -q "contains itself" "$tmp/out" || { echo "no message naming the cycle"; exit 1; } ;;
  fifo) grep -q "not a regular file" "$tmp/out" || { echo "no message naming the FIFO"; exit 1; } ;;
  *) grep -q "scene 'Game' could not be built" "$tmp/out" || { echo "no message naming the scene"; exit 1; } ;;
esac
exit 0
