#!/bin/sh
# Runs the window frame benchmark under a virtual display: run-window-bench.sh BENCH [args]
exec "$(dirname "$0")/../../tests/window/run-under-xvfb.sh" "$@"
