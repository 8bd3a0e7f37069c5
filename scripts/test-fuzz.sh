#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer into build-fuzz/, replays every
# crash ever found (fuzz/regressions/<target>/) and the seed corpus (fuzz/corpus/<target>/),
# then fuzzes the targets side by side for a bounded time. Fails on any crash; the crashing
# input is left in build-fuzz/crashes/<target>/: copy it to fuzz/regressions/<target>/
# with the fix.
# Usage: scripts/test-fuzz.sh [seconds]   (default 30; FUZZ_SECONDS too)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD  # absolute: a target may change its current directory
seconds=${1:-${FUZZ_SECONDS:-30}}
targets=(profile_text_fuzz profile_number_fuzz command_line_fuzz output_lines_fuzz terminal_output_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  # Replays: each file once, no mutation.
  replay=("$root"/fuzz/corpus/"$t"/*)
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then replay+=("$root"/fuzz/regressions/"$t"/*); fi
  echo "== $t: replaying ${#replay[@]} inputs"
  build-fuzz/fuzz/"$t" -runs=1 "${replay[@]}" >"build-fuzz/$t.replay.log" 2>&1 || {
    tail -n 40 "build-fuzz/$t.replay.log"
    echo "$t: a kept input fails again (log: build-fuzz/$t.replay.log)" >&2
    exit 1
  }
done

# All targets at once, sharing the cores; new finds go to the work corpus, the kept corpus
# is only read.
echo "== fuzzing ${targets[*]} for ${seconds} s"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$root/build-fuzz/crashes/$t" "$root/build-fuzz/corpus/$t"
  build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$root/build-fuzz/crashes/$t/" -print_final_stats=1 \
    "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$t: $(grep -E '^stat::number_of_executed_units' "build-fuzz/$t.log" | tr -s ' ')"
  else
    tail -n 40 "build-fuzz/$t.log"
    echo "$t: crash found; input kept in build-fuzz/crashes/$t/ (log: build-fuzz/$t.log)" >&2
    failed=1
  fi
done
((failed == 0))
echo "fuzzing: ${#targets[@]} targets, no crash"
