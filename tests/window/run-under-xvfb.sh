#!/bin/sh
# Runs a command under a virtual X display (Mesa's software renderer draws into it).
# Exit code 77 tells CTest the test was skipped when the display server is not installed.
if [ -n "$DISPLAY" ] && [ -z "$GRIYA_FORCE_XVFB" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (scripts/setup installs it)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
