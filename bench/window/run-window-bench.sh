#!/bin/sh
# Runs a window benchmark (bench_window, bench_window_game) under a virtual display:
#   run-window-bench.sh BENCH [args]
exec "$(dirname "$0")/../../tests/window/run-under-xvfb.sh" "$@"
