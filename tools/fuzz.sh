#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for SECONDS (default 15),
# JOBS targets at a time (default 1), starting from the real files and every input that once
# crashed (fuzz/regressions). New interesting inputs go to a scratch corpus; a crash stops with
# the input saved in build/fuzz. FUZZ_TIMEOUT (default 10 s) is how long one input may take: raise
# it on a crowded machine, where a stalled process otherwise passes for a hang.
# Long run, as documented in README: tools/fuzz.sh 3600 4 (about 10 M runs per target).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
jobs="${2:-1}"
timeout="${FUZZ_TIMEOUT:-10}"
targets=(content scenario save_import command_line)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A seeds=(
  [content]="content/scenes content/templates tests/fixtures"
  [scenario]="tests/scenarios"
  [save_import]="fuzz/seeds/save_import"
  [command_line]="fuzz/seeds/command_line"
)
fuzz_one() {
  local target=$1
  mkdir -p "$work/$target"
  # shellcheck disable=SC2086
  build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=262144 -timeout="$timeout" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/crash-$target- \
    "$work/$target" "fuzz/regressions/$target" ${seeds[$target]} 2>"$work/$target.log" ||
    { tail -40 "$work/$target.log"; echo "fuzz: $target crashed"; return 1; }
  local runs
  runs=$(grep -m1 'stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}')
  echo "fuzz: $target: $runs runs in ${seconds} s, no crash"
}
failed=0
running=0
for target in "${targets[@]}"; do
  if ((jobs <= 1)); then
    fuzz_one "$target" || failed=1
    continue
  fi
  fuzz_one "$target" &
  if ((++running >= jobs)); then
    wait -n || failed=1
    ((running--))
  fi
done
while ((running > 0)); do
  wait -n || failed=1
  ((running--))
done
exit "$failed"
