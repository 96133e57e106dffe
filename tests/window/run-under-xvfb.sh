#!/bin/sh
# Runs a command under a virtual X display (Mesa's software renderer draws into it), so the
# pictures do not depend on the desktop the tests happen to run on. Without xvfb-run it uses
# the current display if there is one; with neither it exits 77, which CTest counts as a skip.
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
fi
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$@"
fi
echo "skipped: xvfb-run is not installed and there is no display (scripts/setup installs xvfb)"
exit 77
