#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for SECONDS (default 15),
# starting from the real files and every input that once crashed (fuzz/regressions). New
# interesting inputs go to a scratch corpus; a crash stops with the input saved in build/fuzz.
# Long run, as documented in README: tools/fuzz.sh 3600 (about 10 M runs per target).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A seeds=(
  [content]="content/scenes content/templates tests/fixtures"
  [scenario]="tests/scenarios"
  [save_import]="fuzz/seeds/save_import"
  [command_line]="fuzz/seeds/command_line"
)
for target in content scenario save_import command_line; do
  mkdir -p "$work/$target"
  # shellcheck disable=SC2086
  build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/crash-$target- \
    "$work/$target" "fuzz/regressions/$target" ${seeds[$target]} 2>"$work/$target.log" ||
    { tail -40 "$work/$target.log"; echo "fuzz: $target crashed"; exit 1; }
  runs=$(grep -m1 'stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}')
  echo "fuzz: $target: $runs runs in ${seconds} s, no crash"
done
