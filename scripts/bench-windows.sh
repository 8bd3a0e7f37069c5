#!/usr/bin/env bash
# kelpra.exe under Wine: start-up to window shown, and a command to the pane filled, against
# a bare CreateProcess with a pipe read of the same stand-in packer; prints the figures.
# A release build as scripts/build-windows.sh makes it, with the tests' programs, in
# build-windows-bench/ (the release tree itself needs no GoogleTest).
# Usage: scripts/bench-windows.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
scripts/install-deps.sh --windows --tests
build=build-windows-bench  # where its preset builds
cmake --preset windows-bench >/dev/null
cmake --build --preset windows-bench --target kelpra fake_upx window_latency_bench
source scripts/wine-env.sh

folder=$(mktemp -d)
xvfb=""
cleanup() {
  wine_env_stop
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
cp "$build/kelpra.exe" "$build/tests-bin/upx.exe" "$build/bench/window_latency_bench.exe" "$folder/"
# A display of our own, and the Wine server started afresh to serve it.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [[ -s "$folder/display" ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$folder/display")
wine_env_display "$build"
wine_env_run "Z:${folder//\//\\}\\window_latency_bench.exe" "Z:${folder//\//\\}" "$runs"
