#!/bin/sh
# A copy of the game's content with one fault must stop the start (or, for a fault met only
# while the game runs, the run) with a message and a failing status.
# Usage: broken-content.sh GRIYA CONTENT_DIR KIND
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
  # Faults met only after the gameplay scene is built.
  broken-timers) sed -i 's/"durationDiDalamWc"/"durasiDiDalamWc"/' "$tmp/content/tenants/timers/Default.json" ;;
  # Every walker kind, so whichever the spawner draws first is the broken one.
  late-prefab) sed -i 's/"type": "NavMeshAgent",/"type": "NavMeshAgent", "kecepatan": 2,/' \
                 "$tmp"/content/world/ambient/Warga_*.prefab.json ;;
  short-build-list) printf '{"scenes": ["Boot"]}' > "$tmp/content/scenes/build.json" ;;
  *) echo "unknown kind $kind"; exit 1 ;;
esac
"$griya" --headless --dev --frames 1200 --data "$tmp/data" --content "$tmp/content" >"$tmp/out" 2>&1
rc=$?
cat "$tmp/out"
[ $rc -ne 0 ] || { echo "griya exited 0 with a $kind"; exit 1; }
case $kind in
  broken-timers|late-prefab|short-build-list) [ $rc -eq 1 ] || { echo "griya exited $rc, not 1, with a $kind"; exit 1; } ;;
esac
case $kind in
  cyclic-prefab) grep -q "contains itself" "$tmp/out" || { echo "no message naming the cycle"; exit 1; } ;;
  fifo) grep -q "not a regular file" "$tmp/out" || { echo "no message naming the FIFO"; exit 1; } ;;
  broken-timers) grep -q "content is broken: content/tenants/timers/Default.json 'Default': durasiDiDalamWc" "$tmp/out" ||
                   { echo "no message naming the timers file and field"; exit 1; } ;;
  late-prefab) grep -q "content is broken: content/world/ambient/Warga_[A-Za-z]*.prefab.json: .*unknown field 'kecepatan'" "$tmp/out" ||
                 { echo "no message naming the prefab and field"; exit 1; } ;;
  short-build-list) grep -q "content/scenes/build.json: field 'scenes': the scene of build index 1 is not in the build list" "$tmp/out" ||
                      { echo "no message naming the build list"; exit 1; } ;;
  *) grep -q "scene 'Game' could not be built" "$tmp/out" || { echo "no message naming the scene"; exit 1; } ;;
esac
exit 0
