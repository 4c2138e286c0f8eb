#!/usr/bin/env bash
# Times RUNS unattended dralin runs started at once on the sample recording,
# all sharing one settings folder, against RUNS runs with a settings folder
# each, the mean of ROUNDS rounds taken in turn (a best round would hide the
# waits, which come and go with the runs' timing), and prints the ratio
# (goal: at most 1.5).
# Usage: bench/settings_bench.sh [BUILD_DIR] [RUNS] [ROUNDS]
#   (default: the plain build in build/, 20 runs, 10 rounds)
set -euo pipefail
. "$(dirname "$0")/bench-lib.sh"
bench_need "no dralin in $build" convert/dralin
runs=${2:-20}
rounds=${3:-10}

bench_scratch
mkdir "$data/out"

# at_once CONFIG_OF: RUNS conversions started together, run i storing its
# settings in the folder that `CONFIG_OF i` names; fails when any run fails.
at_once() {
  local config_of=$1 run pids=()
  rm -rf "$data/out"/* "$data"/config*
  for ((run = 0; run < runs; run++)); do
    mkdir -p "$("$config_of" "$run")"
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$("$config_of" "$run")" \
      "$build/convert/dralin" "/in:$top/samples/sample.ens" "/dec:$top/tests/data/reference/sample.dec" \
      "/out:$data/out/$run.txt" 2>/dev/null &
    pids+=($!)
  done
  for run in "${pids[@]}"; do
    wait "$run" || { echo "$bench_name: a dralin run failed" >&2; exit 1; }
  done
}
shared_folder() { echo "$data/config"; }
own_folder() { echo "$data/config$1"; }
shared() { at_once shared_folder; }
separate() { at_once own_folder; }

# timed COMMAND: adds the seconds COMMAND takes to seconds[COMMAND].
declare -A seconds=([shared]=0 [separate]=0)
timed() {
  local start
  start=$(now)
  "$1"
  seconds[$1]=$(echo "${seconds[$1]} $(elapsed "$start")" | awk '{print $1 + $2}')
}

separate
for ((round = 0; round < rounds; round++)); do
  timed separate
  timed shared
done
awk -v n="$runs" -v r="$rounds" -v s="${seconds[shared]}" -v o="${seconds[separate]}" \
  'BEGIN { printf "%d dralin runs at once: one settings folder %.3f s, a folder each %.3f s, ratio %.2f\n", n, s / r, o / r, s / o }'
